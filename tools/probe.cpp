// lantavue-probe: loads each file named on the command line exactly as the viewer does and
// prints one line per file, for conformance runs and bug reports:
//   path TAB ok TAB width TAB height TAB bitsPerPixel TAB sha256 of the RGB pixels
//   path TAB bad TAB TAB TAB TAB message
// Paths and messages are escaped (tools/probe_output.h), so every file takes one line.

#include "core/base/error.h"
#include "core/picture/bitmap.h"
#include "core/picture/codecs/picture_file.h"
#include "tools/probe_output.h"

#include <openssl/evp.h>

#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

struct FreeDigest {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Hashed a row at a time: a picture of 2^28 pixels never needs its 768 MB of RGB bytes at once.
std::string rgbHash(const lantavue::Bitmap& bitmap) {
  const std::unique_ptr<EVP_MD_CTX, FreeDigest> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
    throw std::bad_alloc();
  std::vector<std::uint8_t> row(static_cast<std::size_t>(bitmap.width()) * 3);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    lantavue::toRgb888Row(bitmap, y, row.data());
    EVP_DigestUpdate(context.get(), row.data(), row.size());
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

void printBad(const std::string& path, const char* message) {
  std::cout << lantavue::escapeProbeField(path) << "\tbad\t\t\t\t"
            << lantavue::escapeProbeField(message) << '\n';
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
      std::cout << lantavue::escapeProbeField(path) << "\tok\t" << bitmap.width() << '\t'
                << bitmap.height() << '\t' << bitmap.bitsPerPixel() << '\t' << rgbHash(bitmap)
                << '\n';
    } catch (const lantavue::LantavueError& e) {
      printBad(path, e.what());
    } catch (const std::bad_alloc&) {
      printBad(path, "Not enough memory");
    }
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
