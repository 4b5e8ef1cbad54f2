// The save picture dialog's preview: the loader, and the widget that reads off the event loop.
#include "support/temp_folder.h"
#include "window/form/picture_preview.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lantavue::test {
namespace {

class PicturePreviewTest : public ::testing::Test {
protected:
  QString picture(const QString& name, int width, int height) const {
    return folder.write(name, solidBmp(width, height, 0x3366CC));
  }
  TempFolder folder;
};

TEST_F(PicturePreviewTest, LargePictureIsScaledDownToFit) {
  const QImage image = loadPreview(picture("wide.bmp", 600, 300), QSize(200, 200));
  EXPECT_EQ(image.size(), QSize(200, 100));
  EXPECT_EQ(image.pixel(100, 50), qRgb(0x33, 0x66, 0xCC));
}

TEST_F(PicturePreviewTest, SmallPictureKeepsItsSize) {
  EXPECT_EQ(loadPreview(picture("small.BMP", 50, 40), QSize(200, 200)).size(), QSize(50, 40));
}

TEST_F(PicturePreviewTest, AnythingButAReadablePictureGivesNothing) {
  const QByteArray whole = solidBmp(60, 40, 0x3366CC);
  const QString damaged[] = {
      folder.write("truncated.bmp", whole.left(whole.size() / 2)),
      folder.write("text.jpg", "not a picture at all"),
      folder.write("empty.png", {}),
      folder.write("picture.jpeg", whole), // not one of the four types
      folder.mkdir("folder.gif"),
      folder.file("missing.bmp"),
  };
  for (const QString& path : damaged)
    EXPECT_TRUE(loadPreview(path, QSize(200, 200)).isNull()) << path.toStdString();
}

// A pipe named like a picture would block a reader for ever; it is not read at all.
TEST_F(PicturePreviewTest, PipeIsNotRead) {
  const QString pipe = folder.file("pipe.jpg");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_TRUE(loadPreview(pipe, QSize(200, 200)).isNull());
}

// Only the file still highlighted when a read ends is shown; one highlighted before it and
// passed over is never shown.
TEST_F(PicturePreviewTest, ShowsTheFileStillHighlighted) {
  PicturePreview preview;
  QSignalSpy changed(&preview, &PicturePreview::previewChanged);
  const QString wanted = picture("wanted.bmp", 400, 400);
  preview.showFile(picture("passed.bmp", 300, 300));
  preview.showFile(folder.write("damaged.bmp", "BM"));
  preview.showFile(wanted);
  ASSERT_TRUE(changed.wait());
  EXPECT_EQ(changed.size(), 1);
  EXPECT_EQ(changed.front().front().toString(), wanted);
  EXPECT_EQ(preview.shownFile(), wanted);
  EXPECT_EQ(preview.pixmap().size(), QSize(200, 200));

  // A damaged file, or none highlighted, clears the preview.
  for (const QString& path : {folder.file("damaged.bmp"), QString()}) {
    preview.showFile(wanted);
    ASSERT_TRUE(changed.wait());
    preview.showFile(path);
    ASSERT_TRUE(changed.wait());
    EXPECT_TRUE(changed.back().front().toString().isEmpty());
    EXPECT_TRUE(preview.shownFile().isEmpty());
    EXPECT_TRUE(preview.pixmap().isNull());
  }
}

} // namespace
} // namespace lantavue::test
