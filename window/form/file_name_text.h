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

} // namespace lantavue
