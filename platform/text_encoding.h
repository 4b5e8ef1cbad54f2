#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lantavue {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// The character that starts at `pos` (pos < text.size()), moving `pos` past it; nullopt, with
// `pos` unmoved, where no strict UTF-8 character starts.
std::optional<char32_t> decodeUtf8At(std::string_view text, std::size_t& pos);

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined map to
// the C1 controls of the same value, as Windows itself converts them.
std::string windows1252ToUtf8(std::string_view text);

// UTF-8 text as Windows-1252 bytes, or nullopt when the text is not valid UTF-8 or
// holds a character the code page lacks.
std::optional<std::string> utf8ToWindows1252(std::string_view text);

} // namespace lantavue
