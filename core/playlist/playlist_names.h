#pragma once

#include <string>
#include <string_view>

namespace lantavue {

// How a picture's name stands as a key of the playlist, and the folder as its value. The
// format has no quoting, so a name that cannot be a key as it is takes a quoted form of ours:
// in double quotes, with '%' and the bytes that would break the line or the key as %XX.
// Windows file names never contain '"', so a quoted key can only be one of ours.

// Whether the name can be its own key: nearly every name. A name that is not UTF-8 (Linux
// names are bytes) is quoted too, so the file's text stays UTF-8.
bool standsAsKey(std::string_view name);

// What the quoted form escapes beyond '%', '=', '"', CR and LF. A name whose key would match an
// earlier one's but for case escapes its capitals; should that still match (a quoted key keeps
// capitals), every letter.
enum class Escapes { Specials, Capitals, Letters };
std::string quotedName(std::string_view name, Escapes escapes);

// The name a key stands for: the key itself, or what its quoted form holds.
std::string nameOfKey(std::string_view key);
bool isQuotedKey(std::string_view key);

// A folder that is not UTF-8, or begins with a quote, takes the quoted form, quotes included in
// the value (reading strips one pair), so it can neither turn the file into another encoding nor
// be taken for a folder written in quotes. nameOfKey reads it back.
std::string folderValue(std::string_view folder);

} // namespace lantavue
