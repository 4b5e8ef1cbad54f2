#pragma once

// A window with entries put straight into its list, for the editing commands' tests.

#include "core/picture/bitmap.h"
#include "core/picture/codecs/bmp_writer.h"
#include "support/window_fixture.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QFile>

#include <vector>

namespace lantavue::test {

// A 24-bit picture whose pixels all differ, so that every turn and every lost pixel shows.
inline Bitmap distinctPicture(std::int32_t width, std::int32_t height) {
  Bitmap bitmap(width, height, PixelFormat::Bgr24);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(40 * x + 1);
      p[1] = static_cast<std::uint8_t>(40 * y + 1);
      p[2] = 200;
    }
  return bitmap;
}

inline QByteArray bmpBytes(const Bitmap& bitmap) {
  const std::vector<std::uint8_t> bytes = encodeBmp(bitmap);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

inline QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class EditWindowTest : public WindowTest {
protected:
  struct Entry {
    QString text;
    bool checked = true;
  };
  // The entries in the list, the picture folder set; nothing is shown or selected yet.
  void setList(const std::vector<Entry>& entries) {
    std::vector<PictureListModel::Entry> made;
    for (const Entry& e : entries)
      made.push_back({e.text, e.checked});
    form->ListBox1->entries().setEntries(std::move(made));
    form->PictureFolder = pictures.path();
  }
  // Shows an entry as a click in the list does, which also selects it.
  void show(std::int32_t index) {
    form->CurrentIndex = index;
    form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
  }
  QString entry(int row) const { return form->ListBox1->text(row); }
  bool checked(int row) const { return form->ListBox1->isChecked(row); }
  int selected() const { return form->ListBox1->itemIndex(); }
  const Bitmap& shown() const { return form->Image1->bitmap(); }
};

} // namespace lantavue::test
