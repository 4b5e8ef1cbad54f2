#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

namespace lantavue::test {

// A folder that lives as long as the test, with helpers to put files in it.
class TempFolder {
public:
  TempFolder();
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  QString write(const QString& name, const QByteArray& bytes) const;
  QString mkdir(const QString& name) const;

private:
  QTemporaryDir dir_;
};

// A small uncompressed 24-bit BMP of one colour (0xRRGGBB), for window tests.
QByteArray solidBmp(int width, int height, std::uint32_t rgb);

} // namespace lantavue::test
