// lantavue-probe: loads each file named on the command line exactly as the viewer does and
// prints one line per file, for conformance runs and bug reports:
//   path TAB ok TAB width TAB height TAB bitsPerPixel TAB sha256 of the RGB pixels
//   path TAB bad TAB TAB TAB TAB message

#include "platform/bitmap.h"
#include "platform/codecs/picture_file.h"
#include "platform/error.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <iostream>
#include <new>
#include <string>

namespace {

std::string rgbHash(const lantavue::Bitmap& bitmap) {
  const std::vector<std::uint8_t> rgb = lantavue::toRgb888(bitmap);
  return QCryptographicHash::hash(QByteArrayView(rgb.data(), static_cast<qsizetype>(rgb.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

void printBad(const std::string& path, const char* message) {
  std::cout << path << "\tbad\t\t\t\t" << message << '\n';
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: lantavue-probe FILE...\n";
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    try {
      const lantavue::Bitmap bitmap =
          lantavue::readPictureFile(path, lantavue::pictureKindOf(path));
      std::cout << path << "\tok\t" << bitmap.width() << '\t' << bitmap.height() << '\t'
                << bitmap.bitsPerPixel() << '\t' << rgbHash(bitmap) << '\n';
    } catch (const lantavue::LantavueError& e) {
      printBad(path, e.what());
    } catch (const std::bad_alloc&) {
      printBad(path, "Not enough memory");
    }
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
