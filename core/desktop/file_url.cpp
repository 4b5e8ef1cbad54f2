#include "core/desktop/file_url.h"

namespace lantavue {

namespace {

// The characters a URL's path segment takes as they are (RFC 3986's pchar without "%"), and "/".
bool standsAsItIs(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return true;
  return std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

void appendEscaped(std::string& url, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (standsAsItIs(c)) {
      url += byte;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
}

} // namespace

std::string fileUrl(std::string_view path, std::string_view workingFolder) {
  std::string url = "file://";
  if (path.empty() || path.front() != '/') {
    if (workingFolder.empty() || workingFolder.front() != '/')
      url += '/';
    appendEscaped(url, workingFolder);
    if (workingFolder.empty() || workingFolder.back() != '/')
      url += '/';
  }
  appendEscaped(url, path);
  return url;
}

} // namespace lantavue
