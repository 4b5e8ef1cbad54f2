#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lantavue {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// The length of the longest start of the text made of whole, valid UTF-8 characters: the
// whole text when it is valid.
std::size_t validUtf8Prefix(std::string_view text);

// The character that starts at `pos` (pos < text.size()), moving `pos` past it; nullopt, with
// `pos` unmoved, where no strict UTF-8 character starts.
std::optional<char32_t> decodeUtf8At(std::string_view text, std::size_t& pos);

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined map to
// the C1 controls of the same value, as Windows itself converts them.
std::string windows1252ToUtf8(std::string_view text);

// UTF-8 text as Windows-1252 bytes, or nullopt when the text is not valid UTF-8 or
// holds a character the code page lacks.
std::optional<std::string> utf8ToWindows1252(std::string_view text);

// UTF-16 bytes (no byte-order mark) as UTF-8. A surrogate without its partner becomes the
// three bytes UTF-8 would give its code point, so utf8ToUtf16Le gives it back unchanged; an
// odd last byte becomes U+FFFD.
enum class ByteOrder : bool { LittleEndian, BigEndian };
std::string utf16ToUtf8(std::string_view bytes, ByteOrder order);

// UTF-8 text as UTF-16LE bytes, lone surrogates as utf16ToUtf8 gives them included; a byte
// that starts no character becomes U+FFFD.
std::string utf8ToUtf16Le(std::string_view text);

} // namespace lantavue
