#include "core/files/ini_file.h"

#include "core/base/ascii_case.h"

#include "core/base/error.h"
#include "core/files/atomic_file.h"
#include "core/files/int_text.h"
#include "core/files/regular_file.h"
#include "core/files/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace lantavue {

namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::size_t npos = std::string_view::npos;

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

// Whether the text holds one of the bytes: a loop of comparisons, where find_first_of would
// search the bytes once for every byte of the text.
template <char... Bytes> bool holdsAnyOf(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return ((c == Bytes) || ...); });
}

bool isQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Whether reading would take the text's first bytes for a byte-order mark.
bool startsWithMark(std::string_view text) {
  return text.starts_with(kMark) || text.starts_with(kUtf16LeMark) ||
         text.starts_with(kUtf16BeMark);
}

// A line without its terminator: LF or CR LF, or a lone CR at the very end of the file.
std::string_view lineText(std::string_view line) {
  if (line.ends_with('\n'))
    line.remove_suffix(1);
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  return line;
}

// The line that starts at `pos`, its line feed included.
std::string_view lineAt(std::string_view text, std::size_t pos) {
  const std::size_t feed = text.find('\n', pos);
  return text.substr(pos, feed == npos ? npos : feed + 1 - pos);
}

template <typename Visit> void forEachLine(std::string_view text, Visit visit) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::string_view line = lineAt(text, pos);
    visit(line);
    pos += line.size();
  }
}

// Adds the bytes to the list, joined to the last entry when they follow it in memory, so
// lines that lie one after the other become one piece.
void appendRun(std::vector<std::string_view>& runs, std::string_view bytes) {
  if (bytes.empty())
    return;
  if (!runs.empty() && runs.back().data() + runs.back().size() == bytes.data())
    runs.back() = std::string_view(runs.back().data(), runs.back().size() + bytes.size());
  else
    runs.push_back(bytes);
}

// Where the next header line starts from `from`, which starts a line: a line whose first
// byte past blanks is '['. Only the brackets are searched for, and a line with one that is
// no header is passed over whole.
std::size_t findHeader(std::string_view text, std::size_t from) {
  for (;;) {
    const std::size_t bracket = text.find('[', from);
    if (bracket == npos)
      return npos;
    std::size_t start = bracket;
    while (start > from && isBlank(text[start - 1]))
      --start;
    if (start == from || text[start - 1] == '\n')
      return start;
    const std::size_t feed = text.find('\n', bracket);
    if (feed == npos)
      return npos;
    from = feed + 1;
  }
}

std::string_view headerName(std::string_view header) {
  std::string_view text = trim(lineText(header));
  text.remove_prefix(1);
  return trim(text.substr(0, text.find(']')));
}

// A line's key name and value; the name is empty when the line is no key line (a comment,
// no '=', nothing before it).
struct KeyLine {
  std::string_view name, value;
};

KeyLine keyLine(std::string_view line) {
  const std::string_view text = lineText(line);
  std::size_t first = 0;
  while (first < text.size() && isBlank(text[first]))
    ++first;
  if (first == text.size() || text[first] == ';' || text[first] == '[')
    return {};
  const std::size_t equals = text.find('=', first);
  if (equals == npos)
    return {};
  std::string_view value = trim(text.substr(equals + 1));
  if (isQuoted(value))
    value = value.substr(1, value.size() - 2);
  return {trim(text.substr(0, equals)), value};
}

// Quotes keep a value's blanks, and quotes of its own, that reading would strip.
std::string_view quoteFor(std::string_view value) {
  return hasSurroundingBlanks(value) || isQuoted(value) ? "\"" : "";
}

// The file's bytes, read at its size. Missing, unreadable and non-regular files read as empty.
std::string readWholeFile(const std::string& path) {
  const RegularFile file(path);
  std::string bytes(file.isOpen() ? file.size() : 0, '\0');
  std::size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t got = ::read(file.fd(), bytes.data() + size, bytes.size() - size);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return {};
    if (got == 0)
      break;
    size += static_cast<std::size_t>(got);
  }
  bytes.resize(size);
  return bytes;
}

} // namespace

std::size_t IniFile::NameIndex::slotOf(std::string_view name, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].number != kNone &&
         (slots_[i].hash != hash || !equalIgnoringAsciiCase(slots_[i].name, name)))
    i = (i + 1) & mask;
  return i;
}

// FNV-1a over the name with ASCII letters folded.
std::uint32_t IniFile::NameIndex::hash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name)
    hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 16777619u;
  return hash;
}

std::uint32_t IniFile::NameIndex::find(std::string_view name, std::uint32_t hash) const {
  return slots_.empty() ? kNone : slots_[slotOf(name, hash)].number;
}

// At most three quarters full, so probes stay short and always reach a free slot.
std::uint32_t IniFile::NameIndex::insert(std::string_view name, std::uint32_t hash,
                                         std::uint32_t number) {
  if ((size_ + 1) * 4 > slots_.size() * 3) {
    const std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(16, 2 * slots_.size())));
    for (const Slot& slot : old) {
      if (slot.number != kNone)
        slots_[slotOf(slot.name, slot.hash)] = slot;
    }
  }
  Slot& slot = slots_[slotOf(name, hash)];
  if (slot.number == kNone) {
    slot = Slot{name, hash, number};
    ++size_;
  }
  return slot.number;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  std::string bytes = readWholeFile(path_);
  std::string_view text = bytes;
  if (text.starts_with(kUtf16LeMark) || text.starts_with(kUtf16BeMark)) {
    const ByteOrder order =
        text.starts_with(kUtf16LeMark) ? ByteOrder::LittleEndian : ByteOrder::BigEndian;
    text.remove_prefix(kUtf16LeMark.size());
    // A last byte that makes no unit is no text, and goes back as it came.
    if (text.size() % 2 != 0) {
      oddByte_ = text.back();
      text.remove_suffix(1);
    }
    encoding_ = Encoding::Utf16;
    parse(texts_.adopt(utf16ToUtf8(text, order)));
    return;
  }
  mark_ = text.starts_with(kMark);
  if (mark_)
    text.remove_prefix(kMark.size());
  // A mark that claims UTF-8 for text that is not is the file's own all the same: it stays.
  if (!isValidUtf8(text))
    encoding_ = Encoding::Windows1252;
  const std::size_t skipped = bytes.size() - text.size();
  parse(texts_.adopt(std::move(bytes)).substr(skipped));
}

// Finds the headers only; the lines after each stay one body until the section is used.
void IniFile::parse(std::string_view text) {
  blocks_.clear();
  sections_.clear();
  sectionNames_ = NameIndex();
  std::size_t header = findHeader(text, 0);
  blocks_.emplace_back(std::string_view(), text.substr(0, header));
  while (header != npos) {
    const std::string_view line = lineAt(text, header);
    const std::size_t body = header + line.size();
    header = findHeader(text, body);
    blocks_.emplace_back(line, text.substr(body, header == npos ? npos : header - body));
    const auto block = static_cast<std::uint32_t>(blocks_.size() - 1);
    const auto number = static_cast<std::uint32_t>(sections_.size());
    const std::uint32_t found = sectionNames_.insert(headerName(line), number);
    if (found == number)
      sections_.emplace_back().first = block;
    else
      sections_[found].more.push_back(block);
  }
}

void IniFile::split(Block& block) const {
  if (block.split)
    return;
  block.split = true;
  std::size_t keyLines = 0; // the lines up to the last key line
  forEachLine(block.body, [&](std::string_view line) {
    block.lines.push_back(line);
    if (!keyLine(line).name.empty())
      keyLines = block.lines.size();
  });
  block.tail.assign(block.lines.begin() + static_cast<std::ptrdiff_t>(keyLines), block.lines.end());
  block.lines.resize(keyLines);
  block.body = {};
}

// Names are matched in the file's own bytes; a name its code page cannot spell is absent.
IniFile::Section* IniFile::findSection(std::string_view section) const {
  std::string spelling;
  const std::optional<std::string_view> name = spell(section, spelling);
  const std::uint32_t number = name ? sectionNames_.find(*name) : kNone;
  if (number == kNone || sections_[number].first == kNone)
    return nullptr;
  Section& found = sections_[number];
  if (!found.indexed) {
    found.indexed = true;
    Block& block = blocks_[found.first];
    split(block);
    for (std::uint32_t line = 0; line < block.lines.size(); ++line) {
      const std::string_view key = keyLine(block.lines[line]).name;
      if (!key.empty() && found.index.insert(key, line) == line)
        found.keys.push_back(line);
    }
  }
  return &found;
}

std::uint32_t IniFile::findKey(const Section& section, std::string_view key,
                               std::uint32_t& hash) const {
  std::string spelling;
  const std::optional<std::string_view> name = spell(key, spelling);
  hash = name ? NameIndex::hash(*name) : 0;
  return name ? section.index.find(*name, hash) : kNone;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  const Section* found = findSection(section);
  std::uint32_t hash;
  const std::uint32_t line = found ? findKey(*found, key, hash) : kNone;
  if (line == kNone)
    return std::nullopt;
  return decode(keyLine(blocks_[found->first].lines[line]).value);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  return value(section, key).value_or(std::string(fallback));
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  const std::optional<std::string> text = value(section, key);
  return text ? readIniInteger(*text, fallback) : fallback;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> names;
  visitKeys(section,
            [&names](std::string_view name, std::string_view) { names.emplace_back(name); });
  return names;
}

void IniFile::visitKeys(
    std::string_view section,
    const std::function<void(std::string_view, std::string_view)>& visit) const {
  const Section* found = findSection(section);
  if (!found)
    return;
  const Block& block = blocks_[found->first];
  for (const std::uint32_t line : found->keys) {
    const KeyLine key = keyLine(block.lines[line]);
    if (encoding_ == Encoding::Windows1252)
      visit(decode(key.name), decode(key.value));
    else
      visit(key.name, key.value);
  }
}

bool IniFile::canBeKey(std::string_view name) {
  return !name.empty() && !hasSurroundingBlanks(name) && name.front() != '[' &&
         name.front() != ';' && !holdsAnyOf<'=', '\r', '\n'>(name);
}

// Checks what is to be written; text the file's code page cannot spell turns the file into
// UTF-8 first, which reads it anew from its converted text.
void IniFile::checkWritable(std::string_view section, std::string_view key,
                            std::string_view value) {
  if (section.empty() || hasSurroundingBlanks(section) || holdsAnyOf<']', '\r', '\n'>(section))
    throw std::invalid_argument("INI section name cannot be stored as it stands");
  if (!canBeKey(key))
    throw std::invalid_argument("INI key name cannot be stored as it stands");
  if (holdsAnyOf<'\r', '\n'>(value))
    throw LantavueError("Unable to write to " + path_);
  if (encoding_ != Encoding::Windows1252 ||
      (utf8ToWindows1252(section) && utf8ToWindows1252(key) && utf8ToWindows1252(value)))
    return;
  std::string text;
  for (const std::string_view piece : pieces())
    text += piece;
  encoding_ = Encoding::Utf8;
  parse(texts_.adopt(windows1252ToUtf8(text)));
}

// The section, made at the end of the file when it has none.
IniFile::Section& IniFile::sectionToWrite(std::string_view section) {
  if (Section* found = findSection(section))
    return *found;
  endLastLine();
  std::string spelling;
  const std::string_view header = texts_.keep({"[", spell(section, spelling).value(), "]\r\n"});
  blocks_.emplace_back(header, std::string_view(), true);
  const auto number = static_cast<std::uint32_t>(sections_.size());
  const std::uint32_t found = sectionNames_.insert(headerName(header), number);
  if (found == number)
    sections_.emplace_back();
  Section& made = sections_[found] = Section{};
  made.first = static_cast<std::uint32_t>(blocks_.size() - 1);
  made.indexed = true;
  return made;
}

// After the section's last key line, or its header when it has none.
void IniFile::appendKey(Section& section, std::string_view key, std::string_view value,
                        std::uint32_t hash) {
  Block& block = blocks_[section.first];
  std::string_view& before = block.lines.empty() ? block.header : block.lines.back();
  before = endLine(before);
  std::string keySpelling, valueSpelling;
  const std::string_view name = spell(key, keySpelling).value();
  const std::string_view quote = quoteFor(value);
  const std::string_view line =
      texts_.keep({name, "=", quote, spell(value, valueSpelling).value(), quote, "\r\n"});
  const auto number = static_cast<std::uint32_t>(block.lines.size());
  block.lines.push_back(line);
  section.keys.push_back(number);
  section.index.insert(line.substr(0, name.size()), hash, number);
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  checkWritable(section, key, value);
  Section& target = sectionToWrite(section);
  std::uint32_t hash;
  const std::uint32_t line = findKey(target, key, hash);
  if (line == kNone)
    return appendKey(target, key, value, hash);
  // The line keeps the key's spelling as found and its own terminator.
  std::string_view& old = blocks_[target.first].lines[line];
  std::string spelling;
  const std::string_view quote = quoteFor(value);
  old = texts_.keep({keyLine(old).name, "=", quote, spell(value, spelling).value(), quote,
                     old.substr(lineText(old).size())});
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

std::optional<std::string> IniFile::addKey(std::string_view section, std::string_view key,
                                           std::string_view value) {
  checkWritable(section, key, value);
  Section& target = sectionToWrite(section);
  std::uint32_t hash;
  const std::uint32_t line = findKey(target, key, hash);
  if (line != kNone)
    return decode(keyLine(blocks_[target.first].lines[line]).name);
  appendKey(target, key, value, hash);
  return std::nullopt;
}

// Each occurrence keeps only its lines that are no keys, each run of them one piece.
void IniFile::eraseSection(std::string_view section) {
  std::string spelling;
  const std::optional<std::string_view> name = spell(section, spelling);
  const std::uint32_t number = name ? sectionNames_.find(*name) : kNone;
  if (number == kNone || sections_[number].first == kNone)
    return;
  Section& erased = sections_[number];
  erased.more.insert(erased.more.begin(), erased.first);
  for (const std::uint32_t at : erased.more) {
    Block& block = blocks_[at];
    std::vector<std::string_view> kept;
    const auto keep = [&kept](std::string_view line) {
      if (keyLine(line).name.empty())
        appendRun(kept, line);
    };
    forEachLine(block.body, keep);
    std::for_each(block.lines.begin(), block.lines.end(), keep);
    std::for_each(block.tail.begin(), block.tail.end(), keep);
    block = Block({}, {}, true);
    block.lines = std::move(kept);
  }
  erased = Section{};
}

// Gives the last line of the file its terminator, as it is about to end the file no longer.
void IniFile::endLastLine() {
  for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
    for (std::string_view* last :
         {block->tail.empty() ? nullptr : &block->tail.back(),
          block->lines.empty() ? nullptr : &block->lines.back(), &block->body, &block->header}) {
      if (last && !last->empty()) {
        *last = endLine(*last);
        return;
      }
    }
  }
}

std::string_view IniFile::endLine(std::string_view line) {
  if (line.ends_with('\n'))
    return line;
  return texts_.keep({line, line.ends_with('\r') ? "\n" : "\r\n"});
}

std::string IniFile::decode(std::string_view bytes) const {
  return encoding_ == Encoding::Windows1252 ? windows1252ToUtf8(bytes) : std::string(bytes);
}

// The text in the file's code page, spelled in `spelling` where that is not UTF-8; nullopt
// when the code page has no form for it.
std::optional<std::string_view> IniFile::spell(std::string_view text, std::string& spelling) const {
  if (encoding_ != Encoding::Windows1252)
    return text;
  std::optional<std::string> bytes = utf8ToWindows1252(text);
  if (!bytes)
    return std::nullopt;
  spelling = std::move(*bytes);
  return spelling;
}

// The text as it stands, as runs of bytes that lie one after the other in memory, so the
// file's own text is written from where it was read and only what changed is apart.
std::vector<std::string_view> IniFile::pieces() const {
  std::vector<std::string_view> runs;
  for (const Block& block : blocks_) {
    appendRun(runs, block.header);
    appendRun(runs, block.body);
    for (const std::string_view line : block.lines)
      appendRun(runs, line);
    for (const std::string_view line : block.tail)
      appendRun(runs, line);
  }
  return runs;
}

// A line that begins with the bytes of a mark, and comes to start the file once the lines
// before it are erased, would be read as the mark; a UTF-8 mark ahead of it keeps it a line.
void IniFile::save() const {
  std::vector<std::string_view> text = pieces();
  if (encoding_ == Encoding::Utf8) {
    if (mark_ || (!text.empty() && startsWithMark(text.front())))
      text.insert(text.begin(), kMark);
    return writeFileAtomically(path_, text);
  }
  std::string bytes;
  for (const std::string_view piece : text)
    bytes += piece;
  if (encoding_ == Encoding::Utf16)
    return writeFileAtomically(path_, std::string(kUtf16LeMark) + utf8ToUtf16Le(bytes) + oddByte_);
  // Windows-1252 text whose bytes all happen to form UTF-8 (once the bytes that did not are
  // replaced or erased) would read back as other characters; it is saved as UTF-8 instead.
  if (isValidUtf8(bytes) &&
      std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }))
    bytes = windows1252ToUtf8(bytes);
  if (mark_ || startsWithMark(bytes))
    bytes.insert(0, kMark);
  writeFileAtomically(path_, bytes);
}

} // namespace lantavue
