// The save picture dialog's rule for a typed name with dots: only a known file type's suffix
// counts as an extension; any other name takes the selected type's.
#include "support/temp_folder.h"
#include "window/app/save_picture_dialog.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace lantavue::test {
namespace {

TEST(SavePictureDialog, KnowsTheDesktopsFileTypes) {
  for (const char* known : {"jpg", "jpeg", "PNG", "bmp", "txt"})
    EXPECT_TRUE(isKnownFileTypeSuffix(QString::fromUtf8(known))) << known;
  for (const char* unknown : {"2020", " Ives", "", "x9q7z"})
    EXPECT_FALSE(isKnownFileTypeSuffix(QString::fromUtf8(unknown))) << unknown;
}

TEST(SavePictureDialog, ANameWhoseSuffixIsNoFileTypeTakesTheSelectedTypesExtension) {
  TempFolder folder;
  struct Case {
    const char* typed;
    const char* suffix; // the selected type's
    const char* saved;
  };
  const Case cases[] = {
      {"IMG.2020", "jpg", "IMG.2020.jpg"},     {"St. Ives", "png", "St. Ives.png"},
      {"IMG.2020.jpg", "jpg", "IMG.2020.jpg"}, {"harbour.jpeg", "jpg", "harbour.jpeg"},
      {"harbour.PNG", "bmp", "harbour.PNG"},   {"pier", "gif", "pier.gif"},
  };
  for (const Case& c : cases) {
    SavePictureFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(folder.path());
    dialog.setDefaultSuffix(QString::fromUtf8(c.suffix));
    dialog.selectFile(QString::fromUtf8(c.typed));
    // As when the user has just typed the name: the dialog on screen, its editor focused.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(typed, nullptr);
    typed->setFocus();
    ASSERT_TRUE(typed->hasFocus());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
    ASSERT_EQ(dialog.selectedFiles().size(), 1) << c.typed;
    EXPECT_EQ(QDir::cleanPath(dialog.selectedFiles().front()), folder.file(c.saved)) << c.typed;
  }
}

} // namespace
} // namespace lantavue::test
