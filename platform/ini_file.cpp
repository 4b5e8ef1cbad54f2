#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/int_text.h"
#include "platform/regular_file.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lantavue {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

bool hasSurroundingBlanks(std::string_view text) {
  return !text.empty() && (isBlank(text.front()) || isBlank(text.back()));
}

bool isQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

char foldChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string fold(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    c = foldChar(c);
  return folded;
}

bool equalFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldChar(a[i]) != foldChar(b[i]))
      return false;
  }
  return true;
}

// FNV-1a over the folded bytes, then mixed so the low bits that pick a slot depend on
// every byte.
std::uint32_t foldedHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037u;
  for (char c : name) {
    hash ^= static_cast<std::uint8_t>(foldChar(c));
    hash *= 1099511628211u;
  }
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  return static_cast<std::uint32_t>(hash ^ (hash >> 33));
}

// A line without its terminator: LF or CR LF, or a lone CR at the very end of the file.
std::string_view lineText(std::string_view raw) {
  if (raw.ends_with('\n'))
    raw.remove_suffix(1);
  if (raw.ends_with('\r'))
    raw.remove_suffix(1);
  return raw;
}

std::string_view lineTerminator(std::string_view raw) {
  return raw.substr(lineText(raw).size());
}

std::string_view sectionName(std::string_view header) {
  header.remove_prefix(1);
  return trim(header.substr(0, header.find(']')));
}

// The key name's bytes, as they stand in the line.
std::string_view keyBytes(std::string_view raw) {
  const std::string_view text = lineText(raw);
  return trim(text.substr(0, text.find('=')));
}

std::string_view valueBytes(std::string_view raw) {
  const std::string_view text = lineText(raw);
  std::string_view value = trim(text.substr(text.find('=') + 1));
  if (isQuoted(value))
    value = value.substr(1, value.size() - 2);
  return value;
}

bool isLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// Plain loops rather than find_first_of, which searches its set once per character.
bool holdsLineBreak(std::string_view text) {
  return std::any_of(text.begin(), text.end(), isLineBreak);
}

bool isValidSectionName(std::string_view name) {
  return !name.empty() && !hasSurroundingBlanks(name) &&
         std::none_of(name.begin(), name.end(), [](char c) { return c == ']' || isLineBreak(c); });
}

bool isValidKeyName(std::string_view name) {
  return !name.empty() && !hasSurroundingBlanks(name) && name.front() != '[' &&
         name.front() != ';' &&
         std::none_of(name.begin(), name.end(), [](char c) { return c == '=' || isLineBreak(c); });
}

// Missing, unreadable and non-regular files all read as empty.
std::string readWholeFile(const std::string& path) {
  const int fd = RegularFile(path).release();
  if (fd < 0)
    return {};
  std::string content;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got == 0)
        break;
      if (got < 0) {
        content.clear();
        break;
      }
      content.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return content;
}

} // namespace

std::uint32_t IniFile::KeyIndex::find(std::string_view name, const Lines& lines) const {
  return slots_.empty() ? kNoLine : slots_[slotOf(foldedHash(name), name, lines)].line;
}

bool IniFile::KeyIndex::insert(std::string_view name, std::uint32_t line, const Lines& lines) {
  // At most three quarters full, so probes stay short and always reach a free slot.
  if ((size_ + 1) * 4 > slots_.size() * 3)
    grow();
  const std::uint32_t hash = foldedHash(name);
  Slot& slot = slots_[slotOf(hash, name, lines)];
  if (slot.line != kNoLine)
    return false;
  slot = Slot{hash, line};
  ++size_;
  return true;
}

// The slot holding the name, or the free slot where it would go.
std::size_t IniFile::KeyIndex::slotOf(std::uint32_t hash, std::string_view name,
                                      const Lines& lines) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.line == kNoLine ||
        (slot.hash == hash && equalFolded(keyBytes(lines[slot.line].bytes), name)))
      return i;
  }
}

void IniFile::KeyIndex::grow() {
  const std::vector<Slot> old =
      std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(16, slots_.size() * 2)));
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.line == kNoLine)
      continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].line != kNoLine)
      i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  std::string_view text = texts_.emplace_back(readWholeFile(path_));
  bom_ = text.starts_with(kBom);
  if (bom_)
    text.remove_prefix(kBom.size());
  if (!isValidUtf8(text)) {
    // The mark claims UTF-8; text that is not keeps its own code page and loses the mark.
    encoding_ = Encoding::Windows1252;
    bom_ = false;
  }
  parse(text);
}

void IniFile::parse(std::string_view content) {
  bool inSection = false;
  Section* counted = nullptr; // the first occurrence being read; null elsewhere
  std::size_t pos = 0;
  while (pos < content.size()) {
    const std::size_t newline = content.find('\n', pos);
    const std::size_t end = newline == std::string_view::npos ? content.size() : newline + 1;
    const std::string_view bytes = content.substr(pos, end - pos);
    pos = end;

    const std::string_view text = trim(lineText(bytes));
    LineKind kind = LineKind::Other;
    if (text.starts_with('['))
      kind = LineKind::Header;
    else if (inSection && !text.starts_with(';') && text.find('=') != std::string_view::npos &&
             !keyBytes(text).empty())
      kind = LineKind::Key;
    const std::uint32_t line = insertAfter(last_, bytes, kind);

    if (kind == LineKind::Header) {
      inSection = true;
      auto [entry, first] = sections_.try_emplace(fold(decode(sectionName(text))));
      entry->second.headers.push_back(line);
      counted = first ? &entry->second : nullptr;
      if (counted)
        counted->last = line;
    } else if (kind == LineKind::Key && counted) {
      if (counted->index.insert(keyBytes(text), line, lines_))
        counted->keys.push_back(line);
      counted->last = line;
    }
  }
}

std::string IniFile::decode(std::string_view bytes) const {
  return encoding_ == Encoding::Windows1252 ? windows1252ToUtf8(bytes) : std::string(bytes);
}

// Callers convert the file first when the text has no Windows-1252 form.
std::string IniFile::encode(std::string_view text) const {
  return encoding_ == Encoding::Windows1252 ? utf8ToWindows1252(text).value() : std::string(text);
}

std::string_view IniFile::store(std::string_view text) {
  constexpr std::size_t kBlockSize = 64 * 1024;
  if (texts_.back().capacity() - texts_.back().size() < text.size()) {
    texts_.emplace_back();
    texts_.back().reserve(std::max(kBlockSize, text.size()));
  }
  std::string& block = texts_.back();
  block += text;
  return std::string_view(block).substr(block.size() - text.size());
}

// The name is in the file's bytes already; the value is encoded here.
std::string_view IniFile::storeKeyLine(std::string_view name, std::string_view value,
                                       std::string_view terminator) {
  std::string bytes;
  bytes.reserve(name.size() + 1 + value.size() + terminator.size());
  bytes += name;
  bytes += '=';
  bytes += encode(value);
  bytes += terminator;
  return store(bytes);
}

void IniFile::convertToUtf8() {
  for (std::uint32_t line = first_; line != kNoLine; line = lines_[line].next)
    lines_[line].bytes = store(windows1252ToUtf8(lines_[line].bytes));
  encoding_ = Encoding::Utf8;
  // Key names changed their bytes, so every index is built anew.
  for (auto& [name, section] : sections_) {
    section.index = KeyIndex();
    for (const std::uint32_t line : section.keys)
      section.index.insert(keyBytes(lines_[line].bytes), line, lines_);
  }
}

// Links new bytes after a line, or first when `after` is kNoLine. A line that ended the
// file without a terminator gets one, as it no longer ends the file.
std::uint32_t IniFile::insertAfter(std::uint32_t after, std::string_view bytes, LineKind kind) {
  if (after != kNoLine && !lines_[after].bytes.ends_with('\n'))
    lines_[after].bytes = store(std::string(lines_[after].bytes) +
                                (lines_[after].bytes.ends_with('\r') ? "\n" : "\r\n"));
  const auto line = static_cast<std::uint32_t>(lines_.size());
  const std::uint32_t next = after == kNoLine ? first_ : lines_[after].next;
  lines_.push_back(Line{bytes, kind, after, next});
  (after == kNoLine ? first_ : lines_[after].next) = line;
  (next == kNoLine ? last_ : lines_[next].previous) = line;
  return line;
}

void IniFile::unlink(std::uint32_t line) {
  const Line& gone = lines_[line];
  (gone.previous == kNoLine ? first_ : lines_[gone.previous].next) = gone.next;
  (gone.next == kNoLine ? last_ : lines_[gone.next].previous) = gone.previous;
}

const IniFile::Section* IniFile::findSection(std::string_view section) const {
  const auto entry = sections_.find(fold(section));
  return entry == sections_.end() ? nullptr : &entry->second;
}

// Names are matched in the file's own bytes; a name the code page cannot spell is absent.
std::uint32_t IniFile::findKey(const Section& section, std::string_view key) const {
  if (encoding_ == Encoding::Utf8)
    return section.index.find(key, lines_);
  const auto bytes = utf8ToWindows1252(key);
  return bytes ? section.index.find(*bytes, lines_) : kNoLine;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  const Section* found = findSection(section);
  const std::uint32_t line = found ? findKey(*found, key) : kNoLine;
  if (line == kNoLine)
    return std::nullopt;
  return decode(valueBytes(lines_[line].bytes));
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  return value(section, key).value_or(std::string(fallback));
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  const auto text = value(section, key);
  return text ? readIniInteger(*text, fallback) : fallback;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* found = findSection(section)) {
    names.reserve(found->keys.size());
    for (const std::uint32_t line : found->keys)
      names.push_back(decode(keyBytes(lines_[line].bytes)));
  }
  return names;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  if (!isValidSectionName(section) || !isValidKeyName(key))
    throw std::invalid_argument("INI section or key name cannot be stored as it stands");
  if (holdsLineBreak(value))
    throw LantavueError("Unable to write to " + path_);
  // Quotes keep blanks, and quotes of the value's own, that reading would strip.
  const std::string stored = hasSurroundingBlanks(value) || isQuoted(value)
                                 ? "\"" + std::string(value) + "\""
                                 : std::string(value);
  if (encoding_ == Encoding::Windows1252 &&
      !(utf8ToWindows1252(section) && utf8ToWindows1252(key) && utf8ToWindows1252(stored)))
    convertToUtf8();

  auto [entry, added] = sections_.try_emplace(fold(section));
  Section& target = entry->second;
  if (added) {
    target.last = insertAfter(last_, store("[" + encode(section) + "]\r\n"), LineKind::Header);
    target.headers.push_back(target.last);
  }
  if (const std::uint32_t line = findKey(target, key); line != kNoLine) {
    // The line keeps the key's spelling as found and its own terminator.
    const std::string_view old = lines_[line].bytes;
    lines_[line].bytes = storeKeyLine(keyBytes(old), stored, lineTerminator(old));
    return;
  }
  const std::string_view bytes = storeKeyLine(encode(key), stored, "\r\n");
  target.last = insertAfter(target.last, bytes, LineKind::Key);
  target.keys.push_back(target.last);
  target.index.insert(keyBytes(bytes), target.last, lines_);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(std::string_view section) {
  const auto entry = sections_.find(fold(section));
  if (entry == sections_.end())
    return;
  for (const std::uint32_t header : entry->second.headers) {
    std::uint32_t line = lines_[header].next;
    unlink(header);
    while (line != kNoLine && lines_[line].kind != LineKind::Header) {
      if (lines_[line].kind == LineKind::Key)
        unlink(line);
      line = lines_[line].next;
    }
  }
  sections_.erase(entry);
}

void IniFile::save() const {
  std::size_t size = kBom.size();
  for (std::uint32_t line = first_; line != kNoLine; line = lines_[line].next)
    size += lines_[line].bytes.size();
  std::string bytes;
  bytes.reserve(size);
  for (std::uint32_t line = first_; line != kNoLine; line = lines_[line].next)
    bytes += lines_[line].bytes;
  // Windows-1252 text whose bytes all happen to form UTF-8 (once the bytes that did not are
  // replaced or erased) would read back as other characters; it is saved as UTF-8 instead.
  if (encoding_ == Encoding::Windows1252 && isValidUtf8(bytes) &&
      std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }))
    bytes = windows1252ToUtf8(bytes);
  // A line that begins with the mark's bytes, and starts the file once the lines before it
  // are erased, would lose them to reading as the mark; a mark ahead of it keeps them.
  if (bom_ || bytes.starts_with(kBom))
    bytes.insert(0, kBom);
  writeFileAtomically(path_, bytes);
}

} // namespace lantavue
