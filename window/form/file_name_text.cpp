#include "window/form/file_name_text.h"

#include "core/files/text_encoding.h"

#include <cstdint>

namespace lantavue {

namespace {

constexpr char16_t kByteEscape = 0xDC00;

bool isByteEscape(char16_t unit) {
  return unit >= kByteEscape + 0x80 && unit <= kByteEscape + 0xFF;
}

// The length of the valid UTF-8 character at the start of `text`, or 0: strict, as the rest
// of the program reads UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t validCharacterLength(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  }
  if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high)
    return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF)
      return 0;
  return length;
}

bool hasLoneSurrogate(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      ++i;
    else if (c.isSurrogate())
      return true;
  }
  return false;
}

} // namespace

QString nameText(std::string_view bytes) {
  // Nearly every name is UTF-8 and takes Qt's fast decoder.
  if (isValidUtf8(bytes))
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte < 0x80) {
      text += QChar(byte);
      ++i;
    } else if (const std::size_t length = validCharacterLength(bytes.substr(i))) {
      text += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length));
      i += length;
    } else {
      text += QChar(static_cast<char16_t>(kByteEscape + byte));
      ++i;
    }
  }
  return text;
}

std::string nameBytes(const QString& text) {
  if (!hasLoneSurrogate(text))
    return text.toStdString();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  qsizetype runStart = 0;
  const auto flushRun = [&](qsizetype end) {
    bytes += QStringView(text).sliced(runStart, end - runStart).toUtf8().toStdString();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (!c.isSurrogate())
      continue;
    flushRun(i);
    // A lone surrogate that stands for no byte cannot come from a name; it is written as
    // the replacement character, as Qt would.
    bytes += isByteEscape(c.unicode()) ? std::string(1, static_cast<char>(c.unicode() & 0xFF))
                                       : std::string("\xEF\xBF\xBD");
    runStart = i + 1;
  }
  flushRun(text.size());
  return bytes;
}

QString shownNamePrefix(const QString& text) {
  if (text.size() <= kShownNameLimit)
    return shownName(text);
  qsizetype cut = kShownNameLimit;
  if (text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate())
    --cut;
  return shownName(text.left(cut)) + QChar(0x2026);
}

QString entryAsFileName(const QString& entry) {
  constexpr qsizetype kLongestPath = 4096;
  return entry.size() > kLongestPath ? entry.left(kLongestPath + 1) : entry;
}

QString shownName(const QString& text) {
  if (!hasLoneSurrogate(text))
    return text;
  QString shown = text;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (shown[i].isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
      ++i;
    else if (shown[i].isSurrogate())
      shown[i] = QChar::ReplacementCharacter;
  }
  return shown;
}

} // namespace lantavue
