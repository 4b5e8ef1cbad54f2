#pragma once

#include "support/scratch_folder.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace lantavue::test {

// The scratch folder with Qt's strings, for the window tests.
class TempFolder {
public:
  QString path() const { return QString::fromStdString(folder_.path()); }
  QString file(const QString& name) const {
    return QString::fromStdString(folder_.file(name.toStdString()));
  }
  QString write(const QString& name, const QByteArray& bytes) const {
    return QString::fromStdString(
        folder_.write(name.toStdString(), std::string_view(bytes.constData(), bytes.size())));
  }
  QString mkdir(const QString& name) const {
    return QString::fromStdString(folder_.mkdir(name.toStdString()));
  }

private:
  ScratchFolder folder_;
};

// A small uncompressed 24-bit BMP of one colour (0xRRGGBB), for window tests.
QByteArray solidBmp(int width, int height, std::uint32_t rgb);

} // namespace lantavue::test
