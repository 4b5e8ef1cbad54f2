#include "tools/probe_output.h"

#include "core/files/text_encoding.h"

namespace lantavue {

std::string escapeProbeField(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[pos]);
    // The backslash is doubled so that a name holding the two characters \t stays distinct from
    // one holding a tab.
    if (byte == '\\' || byte == '\t' || byte == '\n' || byte == '\r') {
      out += '\\';
      out += byte == '\\' ? '\\' : byte == '\t' ? 't' : byte == '\n' ? 'n' : 'r';
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    // Control bytes are valid one-byte UTF-8, so they are ruled out before decoding; 0x1B goes on
    // to become \x1b.
    if (byte >= 0x20 && byte != 0x7F && decodeUtf8At(bytes, pos)) {
      out.append(bytes.substr(start, pos - start));
      continue;
    }
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
    ++pos;
  }
  return out;
}

} // namespace lantavue
