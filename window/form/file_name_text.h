#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace lantavue {

// On Linux a file name is bytes, which need not be UTF-8 (a Latin-1 name from an old disk).
// The window keeps names and paths as QString through a mapping that loses nothing: UTF-8
// where the bytes are valid, and each byte that starts no valid character as the lone
// surrogate U+DC00 + byte, which no valid UTF-8 yields. Every file operation and the
// playlist get the bytes back from it; the screen shows the text through shownName.
QString nameText(std::string_view bytes);
std::string nameBytes(const QString& text);

// The text for the screen: each byte kept as a surrogate shows as U+FFFD.
QString shownName(const QString& text);

// No file name is longer than 4,096 bytes, but a playlist may hold an entry of a gigabyte, and
// Qt's text layout freezes on such a text or crashes. The screen lays out at most this many
// characters of a name.
inline constexpr qsizetype kShownNameLimit = 4096;
// shownName of the text's first kShownNameLimit characters, with "…" after a cut.
QString shownNamePrefix(const QString& text);

// An entry as far as a file's path can reach: a path holds at most 4,096 bytes, so an entry
// longer than that names no file, and its first 4,097 characters tell so as well as the whole
// of it, without converting a gigabyte on every step.
QString entryAsFileName(const QString& entry);

} // namespace lantavue
