#include "core/files/ini_file.h"

#include "core/files/atomic_file.h"
#include "core/files/byte_scan.h"
#include "core/base/error.h"
#include "core/files/int_text.h"
#include "core/files/mapped_file.h"
#include "core/files/name_hash.h"
#include "core/files/regular_file.h"
#include "core/files/side_task.h"
#include "core/files/text_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lantavue {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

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

bool equalFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && foldChar(a[i]) != foldChar(b[i]))
      return false;
  }
  return true;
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

std::string_view unquotedValue(std::string_view text) {
  std::string_view value = trim(text);
  if (isQuoted(value))
    value = value.substr(1, value.size() - 2);
  return value;
}

std::string_view valueBytes(std::string_view raw) {
  const std::string_view text = lineText(raw);
  return unquotedValue(text.substr(text.find('=') + 1));
}

// A line's key name and value, given where its first '=' is (npos when nowhere); the name is
// empty when the line is no key line of the section before it (a comment, a header, no name
// before '='). Always inlined: handed back through memory, the pair was read back before its
// stores had landed, which stalled a long list's read on every line.
[[gnu::always_inline]] inline std::pair<std::string_view, std::string_view>
keyAndValue(std::string_view raw, std::size_t equals) {
  const std::string_view text = lineText(raw);
  std::size_t first = 0;
  while (first < text.size() && isBlank(text[first]))
    ++first;
  if (first < text.size() && (text[first] == ';' || text[first] == '['))
    return {};
  if (equals >= text.size())
    return {};
  return {trim(text.substr(0, equals)), unquotedValue(text.substr(equals + 1))};
}

std::pair<std::string_view, std::string_view> keyAndValue(std::string_view raw) {
  return keyAndValue(raw, raw.find('='));
}

// The end of the line that starts at `pos` (past its line feed, or the text's end) and where
// its first '=' is (npos when it has none). The two are looked for together, a word at a time,
// so a long list's lines are each passed over once.
struct LineSpan {
  std::size_t end;
  std::size_t equals;
};

LineSpan findLine(std::string_view text, std::size_t pos) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  // The lowest flagged byte is always a true match, which is the only one used.
  const auto zeroBytes = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
  std::size_t equals = std::string_view::npos;
  std::size_t at = pos;
  for (; text.size() - at >= sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    const std::uint64_t feeds = zeroBytes(word ^ (kOnes * '\n'));
    const std::uint64_t signs =
        equals == std::string_view::npos ? zeroBytes(word ^ (kOnes * '=')) : 0;
    if ((feeds | signs) == 0)
      continue;
    const std::size_t feed =
        feeds ? static_cast<std::size_t>(std::countr_zero(feeds)) / 8 : sizeof(std::uint64_t);
    if (signs && static_cast<std::size_t>(std::countr_zero(signs)) / 8 < feed)
      equals = at + static_cast<std::size_t>(std::countr_zero(signs)) / 8;
    if (feeds)
      return {at + feed + 1, equals};
  }
  for (; at < text.size(); ++at) {
    if (text[at] == '\n')
      return {at + 1, equals};
    if (text[at] == '=' && equals == std::string_view::npos)
      equals = at;
  }
  return {text.size(), equals};
}

// Whether the line is a key line: what keyAndValue would give a name, without cutting out the
// name and value.
bool isKeyLine(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && isBlank(line[first]))
    ++first;
  if (first == line.size() || line[first] == ';' || line[first] == '[' || line[first] == '=')
    return false;
  return std::memchr(line.data() + first, '=', line.size() - first) != nullptr;
}

// Line feeds and signs of 64 bytes of a text, a bit each, the first byte's lowest; bytes past
// the text's end count as neither.
struct ChunkMasks {
  std::uint64_t feeds = 0;
  std::uint64_t signs = 0;
};

constexpr std::size_t kChunk = 64;

ChunkMasks chunkMasks(std::string_view text, std::size_t chunk) {
  char tail[kChunk];
  const char* bytes = text.data() + chunk;
  if (text.size() - chunk < kChunk) {
    std::memset(tail, 0, kChunk);
    std::memcpy(tail, bytes, text.size() - chunk);
    bytes = tail;
  }
  ChunkMasks masks;
  for (std::size_t block = 0; block < kChunk / sizeof(ByteBlock); ++block) {
    ByteBlock part;
    std::memcpy(&part, bytes + block * sizeof(ByteBlock), sizeof part);
    masks.feeds |= std::uint64_t{byteBits(matching<'\n'>(part))} << (16 * block);
    masks.signs |= std::uint64_t{byteBits(matching<'='>(part))} << (16 * block);
  }
  return masks;
}

// Carries each bit of `from`, which are all among those of `through`, up through the run of
// `through` bits it stands in to the bit past the run, and gives the bits reached; `in` comes
// in at the lowest bit, and what runs past the highest comes out. One addition does it.
bool carryUp(std::uint64_t through, std::uint64_t from, bool in, std::uint64_t& reached) {
  unsigned long long sum;
  const bool out = __builtin_uaddll_overflow(through, from, &sum);
  const bool more = __builtin_uaddll_overflow(sum, in, &sum);
  reached = sum;
  return out || more;
}

// Whether a line that starts with the byte can only be a key line once its whole text is
// looked at, or can be none: a table, as every line of a long section asks.
constexpr auto kNeedsLook = [] {
  std::array<bool, 256> table{};
  for (const char c : {' ', '\t', ';', '[', '='})
    table[static_cast<unsigned char>(c)] = true;
  return table;
}();

// Calls visit(start, end) for each line of the text that is no key line (see isKeyLine), in
// order, `end` past its line feed or at the text's end. The text is taken 64 bytes at a time,
// as masks of its line feeds and signs and the first byte of each line that starts there. A
// line whose first byte is an ordinary one is a key line when a sign comes before its feed:
// adding the signs to the bits that are no feeds carries each sign up to the feed that ends
// its line, so one addition tells it for every line of the 64 bytes, and a chunk of key lines
// only, as nearly every one of a list is, costs a few steps. The few other lines are looked at
// one by one.
template <typename Visit> void visitOtherLines(std::string_view text, Visit visit) {
  const auto visitIfOther = [&](std::size_t start, std::size_t end) {
    if (!isBlank(text[start]) || !isKeyLine(text.substr(start, end - start)))
      visit(start, end);
  };
  std::size_t start = 0; // of the line that is open
  bool sign = false;     // whether it has a sign in the chunks before
  bool look = false;     // whether its first byte needs a look
  for (std::size_t chunk = 0; chunk < text.size(); chunk += kChunk) {
    const ChunkMasks masks = chunkMasks(text, chunk);
    std::uint64_t starts = masks.feeds << 1 | (start == chunk ? 1 : 0);
    if (text.size() - chunk < kChunk)
      starts &= (std::uint64_t{1} << (text.size() - chunk)) - 1;
    std::uint64_t looks = 0;
    for (std::uint64_t bits = starts; bits != 0; bits &= bits - 1) {
      const int at = std::countr_zero(bits);
      looks |= std::uint64_t{kNeedsLook[static_cast<unsigned char>(
                   text[chunk + static_cast<std::size_t>(at)])]}
               << at;
    }
    std::uint64_t signed_, looked;
    const bool signAfter = carryUp(~masks.feeds, masks.signs, sign, signed_);
    const bool lookAfter = carryUp(~masks.feeds, looks, look, looked);
    for (std::uint64_t others = masks.feeds & (~signed_ | looked); others != 0;
         others &= others - 1) {
      const int feed = std::countr_zero(others);
      const std::uint64_t before = masks.feeds & ((std::uint64_t{1} << feed) - 1);
      const std::size_t lineStart =
          before != 0 ? chunk + kChunk - static_cast<std::size_t>(std::countl_zero(before)) : start;
      visitIfOther(lineStart, chunk + static_cast<std::size_t>(feed) + 1);
    }
    if (masks.feeds != 0)
      start = chunk + kChunk - static_cast<std::size_t>(std::countl_zero(masks.feeds));
    sign = signAfter;
    look = lookAfter;
  }
  if (start < text.size() && (look || !sign))
    visitIfOther(start, text.size());
}

// The line that starts at `pos`, its terminator included, with its key name and value (the
// name empty when it is no key line).
struct ScannedLine {
  std::string_view bytes, name, value;
};

[[gnu::always_inline]] inline ScannedLine scanLine(std::string_view text, std::size_t pos) {
  const LineSpan span = findLine(text, pos);
  const std::string_view bytes = text.substr(pos, span.end - pos);
  const auto [name, value] = keyAndValue(
      bytes, span.equals == std::string_view::npos ? span.equals : span.equals - pos);
  return {bytes, name, value};
}

bool holdsLineBreak(std::string_view text) {
  return holdsAnyOf<'\r', '\n'>(text);
}

bool isValidSectionName(std::string_view name) {
  return !name.empty() && !hasSurroundingBlanks(name) && !holdsAnyOf<']', '\r', '\n'>(name);
}

void checkSectionName(std::string_view name) {
  if (!isValidSectionName(name))
    throw std::invalid_argument("INI section name cannot be stored as it stands");
}


// Whether reading would take the text's first bytes for a byte-order mark.
bool startsWithMark(std::string_view text) {
  return text.starts_with(kBom) || text.starts_with(kUtf16LeMark) || text.starts_with(kUtf16BeMark);
}

// The line feeds in the text, sixteen bytes at a time: each comparison gives all ones per line
// feed, taken from unsigned byte lanes (so each adds one, wrapping by definition) for up to 255
// blocks before the lanes are added up.
std::size_t countLineFeeds(std::string_view text) {
  using Bytes = std::uint8_t __attribute__((vector_size(16)));
  std::size_t count = 0;
  std::size_t pos = 0;
  while (text.size() - pos >= sizeof(Bytes)) {
    Bytes lanes{};
    const std::size_t blocks = std::min<std::size_t>((text.size() - pos) / sizeof(Bytes), 255);
    for (std::size_t block = 0; block < blocks; ++block, pos += sizeof(Bytes)) {
      Bytes bytes;
      std::memcpy(&bytes, text.data() + pos, sizeof bytes);
      lanes -= reinterpret_cast<Bytes>(bytes == '\n');
    }
    for (std::size_t lane = 0; lane < sizeof(Bytes); ++lane)
      count += static_cast<std::uint8_t>(lanes[lane]);
  }
  return count + static_cast<std::size_t>(std::count(text.begin() + pos, text.end(), '\n'));
}

// The start of the first header line (a '[' after nothing but blanks) from `from`, which
// starts a line. Only the brackets are searched for; a line with one that is no header is
// passed over whole, so no byte is looked at twice.
std::size_t findHeader(std::string_view content, std::size_t from) {
  while (from < content.size()) {
    const auto* bracket =
        static_cast<const char*>(std::memchr(content.data() + from, '[', content.size() - from));
    if (!bracket)
      return std::string_view::npos;
    std::size_t start = static_cast<std::size_t>(bracket - content.data());
    while (start > from && isBlank(content[start - 1]))
      --start;
    if (start == from || content[start - 1] == '\n')
      return start;
    const std::size_t newline =
        content.find('\n', static_cast<std::size_t>(bracket - content.data()));
    if (newline == std::string_view::npos)
      return std::string_view::npos;
    from = newline + 1;
  }
  return std::string_view::npos;
}

std::size_t lineEnd(std::string_view content, std::size_t start) {
  const std::size_t newline = content.find('\n', start);
  return newline == std::string_view::npos ? content.size() : newline + 1;
}

// The key name of the line that starts there.
std::string_view keyNameAt(std::string_view text, std::size_t start) {
  return keyBytes(text.substr(start, lineEnd(text, start) - start));
}

// Files from this size on are mapped rather than read: copying them would mostly cost fresh
// memory, which the kernel must clear page by page, and the copy. Their bytes are then the
// page cache's own and never written through; a file truncated meanwhile reads as zeros past
// its new end (see mapped_file.h).
constexpr std::size_t kMapFrom = std::size_t{1} << 20;

// The file's bytes, once, at its size: mapped when large, else read straight into `memory` a
// piece at a time. `arrived` sees the bytes so far after each piece, to look at the new ones
// while they are still in the cache. Missing, unreadable and non-regular files read as empty.
std::string_view readWholeFile(const std::string& path, PixelMemory& memory,
                               std::optional<MappedFile>& mapping,
                               const std::function<void(std::string_view)>& arrived) {
  constexpr std::size_t kPiece = 1 << 20;
  const RegularFile file(path);
  if (!file.isOpen() || file.size() == 0)
    return {};
  const auto fileSize = static_cast<std::size_t>(file.size());
  if (fileSize >= kMapFrom && (mapping = MappedFile::map(file.fd(), fileSize))) {
    const std::string_view bytes = mapping->bytes();
    for (std::size_t size = 0; size < fileSize;) {
      size += std::min(kPiece, fileSize - size);
      arrived(bytes.substr(0, size));
    }
    return bytes;
  }
  // A file of a huge page or more is read into huge pages: a fault per 4 KiB page would cost
  // more than the read itself.
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  memory =
      fileSize >= kHugePage ? allocateHugePageMemory(fileSize) : allocatePixelMemory(fileSize);
  char* const data = reinterpret_cast<char*>(memory.get());
  std::size_t size = 0;
  while (size < fileSize) {
    const ssize_t got = ::read(file.fd(), data + size, std::min(kPiece, fileSize - size));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      if (got < 0)
        size = 0;
      break;
    }
    size += static_cast<std::size_t>(got);
    arrived(std::string_view(data, size));
  }
  return {data, size};
}

} // namespace

IniFile::KeyIndex::KeyIndex(NameOf nameOf) : nameOf_(nameOf) {}

std::uint32_t IniFile::KeyIndex::find(std::string_view name, std::uint32_t hash,
                                      const Lines& lines) const {
  return slots_.empty() ? kNoLine : slots_[slotOf(hash, name, lines)].line;
}

bool IniFile::KeyIndex::insert(std::string_view name, std::uint32_t hash, std::uint32_t line,
                               const Lines& lines) {
  reserve(size_ + 1);
  Slot& slot = slots_[slotOf(hash, name, lines)];
  if (slot.line != kNoLine)
    return false;
  slot = Slot{hash, line};
  ++size_;
  return true;
}

void IniFile::KeyIndex::erase(std::string_view name, std::uint32_t hash, const Lines& lines) {
  if (slots_.empty())
    return;
  if (Slot& slot = slots_[slotOf(hash, name, lines)]; slot.line != kNoLine)
    slot.line = kErased;
}

// The slot holding the name, or the free slot where it would go.
std::size_t IniFile::KeyIndex::slotOf(std::uint32_t hash, std::string_view name,
                                      const Lines& lines) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.line == kNoLine || (slot.line != kErased && slot.hash == hash &&
                                 equalFolded(nameOf_(lines[slot.line].bytes), name)))
      return i;
  }
}

void IniFile::KeyIndex::prefetch(std::uint32_t hash) const {
  if (!slots_.empty())
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
}

// At most three quarters full, so probes stay short and always reach a free slot.
void IniFile::KeyIndex::reserve(std::size_t names) {
  if (names * 4 <= slots_.size() * 3)
    return;
  std::size_t slots = std::max<std::size_t>(16, slots_.size());
  while (names * 4 > slots * 3)
    slots *= 2;
  rehash(slots);
}

void IniFile::KeyIndex::rehash(std::size_t slots) {
  const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots));
  const std::size_t mask = slots_.size() - 1;
  size_ = 0;
  for (const Slot& slot : old) {
    if (slot.line == kNoLine || slot.line == kErased)
      continue;
    ++size_;
    std::size_t i = slot.hash & mask;
    while (slots_[i].line != kNoLine)
      i = (i + 1) & mask;
    slots_[i] = slot;
  }
}


namespace {

IniFile::KeyName checkedKeyName(std::string_view name) {
  const std::optional<IniFile::KeyName> key = IniFile::KeyName::of(name);
  if (!key)
    throw std::invalid_argument("INI key name cannot be stored as it stands");
  return *key;
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  std::size_t validUtf8 = 0; // how much of the file is whole UTF-8 characters
  std::string_view text =
      readWholeFile(path_, file_, mapping_, [&validUtf8](std::string_view bytes) {
        validUtf8 += validUtf8Prefix(bytes.substr(validUtf8));
      });
  const std::size_t size = text.size();
  if (text.starts_with(kUtf16LeMark) || text.starts_with(kUtf16BeMark)) {
    const ByteOrder order =
        text.starts_with(kUtf16LeMark) ? ByteOrder::LittleEndian : ByteOrder::BigEndian;
    text = texts_.adopt(utf16ToUtf8(text.substr(kUtf16LeMark.size()), order));
    file_.reset();
    mapping_.reset();
    encoding_ = Encoding::Utf16;
  } else {
    bom_ = text.starts_with(kBom);
    if (bom_)
      text.remove_prefix(kBom.size());
    if (validUtf8 != size) {
      // The mark claims UTF-8; text that is not keeps its own code page and loses the mark.
      encoding_ = Encoding::Windows1252;
      bom_ = false;
    }
  }
  parse(text);
}

// Unmapping a file that is still there costs little and is done here; the last reference to
// one that a save replaced frees its pages, which the caller need not wait for. A file of tens
// of megabytes is let go of here all the same: in trials, freeing a 200 MB file's pages on
// another thread while this one went on to write the next such file made one round in three
// far slower, the two threads taking the system's page lists from each other.
IniFile::~IniFile() {
  constexpr std::size_t kReleasedBehindUpTo = std::size_t{32} << 20;
  if (mapping_ && replaced_ && mapping_->bytes().size() <= kReleasedBehindUpTo)
    releaseInBackground(std::move(*mapping_));
}

// Finds the headers only; the lines after each stay one Body until its section is used.
void IniFile::parse(std::string_view content) {
  std::vector<std::uint32_t> headers;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t header = findHeader(content, pos);
    const std::size_t end = header == std::string_view::npos ? content.size() : header;
    if (end > pos)
      link(last_, content.substr(pos, end - pos),
           headers.empty() ? LineKind::Other : LineKind::Body);
    if (header == std::string_view::npos)
      break;
    pos = lineEnd(content, header);
    headers.push_back(link(last_, content.substr(header, pos - header), LineKind::Header));
  }
  headerIndex_.reserve(headers.size());
  for (const std::uint32_t header : headers) {
    const std::string_view name = headerName(lines_[header].bytes);
    if (!headerIndex_.insert(name, foldedHash(name), header, lines_))
      repeatedHeaders_.push_back(header);
  }
}

std::string_view IniFile::keyName(std::string_view line) {
  return keyBytes(line);
}

std::string_view IniFile::headerName(std::string_view line) {
  return sectionName(trim(lineText(line)));
}

// Indexes the headers anew from the lines, as after their bytes changed.
void IniFile::indexHeaders() {
  headerIndex_ = KeyIndex(&headerName);
  repeatedHeaders_.clear();
  // Only a header has a section name: cut from a blank line, it would start past the line's end.
  for (std::uint32_t line = first_; line != kNoLine; line = lines_[line].next) {
    if (lines_[line].kind != LineKind::Header)
      continue;
    const std::string_view name = headerName(lines_[line].bytes);
    if (!headerIndex_.insert(name, foldedHash(name), line, lines_))
      repeatedHeaders_.push_back(line);
  }
}

// Splits the bodies of every occurrence into lines and indexes the first one's keys.
void IniFile::split(Section& section) const {
  if (section.split)
    return;
  section.split = true;
  std::vector<std::uint32_t> keyLines; // the counted occurrence's, duplicates included
  for (const std::uint32_t header : section.headers) {
    const bool counted = header == section.headers.front();
    const std::uint32_t bodyLine = lines_[header].next;
    if (bodyLine == kNoLine || lines_[bodyLine].kind != LineKind::Body)
      continue;
    const std::string_view body = lines_[bodyLine].bytes;
    const auto lineCount = countLineFeeds(body);
    lines_.reserve(lines_.size() + lineCount + 1);
    if (counted)
      keyLines.reserve(lineCount + 1);
    std::uint32_t line = kNoLine;
    for (std::size_t pos = 0; pos < body.size();) {
      const ScannedLine scanned = scanLine(body, pos);
      const std::string_view bytes = scanned.bytes;
      const LineKind kind = scanned.name.empty() ? LineKind::Other : LineKind::Key;
      if (line == kNoLine) {
        line = bodyLine;
        lines_[line].bytes = bytes;
        lines_[line].kind = kind;
      } else {
        line = link(line, bytes, kind);
      }
      if (counted && kind == LineKind::Key)
        keyLines.push_back(line);
      pos += bytes.size();
    }
  }
  indexKeys(section, keyLines);
  section.last = keyLines.empty() ? section.headers.front() : keyLines.back();
}

// Indexes the key lines in order, the first of each name counting. A run of names is hashed
// and its slots asked for before any is inserted, so the cache misses of a long list overlap
// rather than follow one another.
void IniFile::indexKeys(Section& section, const std::vector<std::uint32_t>& keyLines) const {
  constexpr std::size_t kRun = 16;
  section.keys.clear();
  section.index = KeyIndex(&keyName);
  section.index.reserve(keyLines.size());
  std::array<std::string_view, kRun> names;
  std::array<std::uint32_t, kRun> hashes;
  for (std::size_t start = 0; start < keyLines.size(); start += kRun) {
    const std::size_t count = std::min(kRun, keyLines.size() - start);
    for (std::size_t i = 0; i < count; ++i) {
      names[i] = keyBytes(lines_[keyLines[start + i]].bytes);
      hashes[i] = foldedHash(names[i]);
      section.index.prefetch(hashes[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t line = keyLines[start + i];
      if (section.index.insert(names[i], hashes[i], line, lines_))
        section.keys.push_back(line);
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

void IniFile::convertToUtf8() {
  for (std::uint32_t line = first_; line != kNoLine; line = lines_[line].next)
    lines_[line].bytes = texts_.keep({windows1252ToUtf8(lines_[line].bytes)});
  encoding_ = Encoding::Utf8;
  // Names changed their bytes, so every index is made anew.
  indexHeaders();
  for (auto& [header, section] : sections_) {
    const std::vector<std::uint32_t> keyLines = section.keys;
    indexKeys(section, keyLines);
  }
}

// Links bytes after a line, or first when `after` is kNoLine.
std::uint32_t IniFile::link(std::uint32_t after, std::string_view bytes, LineKind kind) const {
  const auto line = static_cast<std::uint32_t>(lines_.size());
  const std::uint32_t next = after == kNoLine ? first_ : lines_[after].next;
  lines_.push_back(Line{bytes, kind, after, next});
  (after == kNoLine ? first_ : lines_[after].next) = line;
  (next == kNoLine ? last_ : lines_[next].previous) = line;
  return line;
}

// Links new bytes after a line. A line that ended the file without a terminator gets one,
// as it no longer ends the file.
std::uint32_t IniFile::insertAfter(std::uint32_t after, std::string_view bytes, LineKind kind) {
  if (after != kNoLine && !lines_[after].bytes.ends_with('\n'))
    lines_[after].bytes =
        texts_.keep({lines_[after].bytes, lines_[after].bytes.ends_with('\r') ? "\n" : "\r\n"});
  return link(after, bytes, kind);
}

void IniFile::unlink(std::uint32_t line) {
  const Line& gone = lines_[line];
  (gone.previous == kNoLine ? first_ : lines_[gone.previous].next) = gone.next;
  (gone.next == kNoLine ? last_ : lines_[gone.next].previous) = gone.previous;
}

// The section as it stands, or null when the file has none of that name.
IniFile::Section* IniFile::sectionEntry(std::string_view section) const {
  if (lastSection_ && equalFolded(section, lastSectionName_))
    return lastSection_;
  std::optional<std::string> spelled;
  if (encoding_ == Encoding::Windows1252 && !(spelled = utf8ToWindows1252(section)))
    return nullptr;
  const std::string_view name = spelled ? std::string_view(*spelled) : section;
  const std::uint32_t first = headerIndex_.find(name, foldedHash(name), lines_);
  if (first == kNoLine)
    return nullptr;
  auto [entry, added] = sections_.try_emplace(first);
  if (added) {
    entry->second.headers.push_back(first);
    for (const std::uint32_t header : repeatedHeaders_) {
      if (equalFolded(headerName(lines_[header].bytes), name))
        entry->second.headers.push_back(header);
    }
  }
  lastSectionName_ = section;
  lastSection_ = &entry->second;
  return lastSection_;
}

// The section, split and indexed; null when the file has none of that name.
IniFile::Section* IniFile::findSection(std::string_view section) const {
  Section* found = sectionEntry(section);
  if (found)
    split(*found);
  return found;
}

// Names are matched in the file's own bytes; a name the code page cannot spell is absent.
std::uint32_t IniFile::findKey(const Section& section, std::string_view key) const {
  if (encoding_ != Encoding::Windows1252)
    return section.index.find(key, foldedHash(key), lines_);
  const auto bytes = utf8ToWindows1252(key);
  return bytes ? section.index.find(*bytes, foldedHash(*bytes), lines_) : kNoLine;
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
  visitKeys(section,
            [&names](std::string_view name, std::string_view) { names.emplace_back(name); });
  return names;
}

std::size_t IniFile::lineCount(std::string_view section) const {
  const Section* found = sectionEntry(section);
  if (!found)
    return 0;
  std::size_t count = 0;
  for (std::uint32_t line = lines_[found->headers.front()].next;
       line != kNoLine && lines_[line].kind != LineKind::Header; line = lines_[line].next) {
    const std::string_view bytes = lines_[line].bytes;
    count += lines_[line].kind == LineKind::Body ? countLineFeeds(bytes) + 1 : 1;
  }
  return count;
}

void IniFile::visitKeys(
    std::string_view section,
    const std::function<void(std::string_view, std::string_view)>& visit) const {
  const Section* found = sectionEntry(section);
  if (!found || (!found->split && visitUnsplit(*found, visit)))
    return;
  found = findSection(section);
  for (const std::uint32_t line : found->keys) {
    const auto [name, value] = keyAndValue(lines_[line].bytes);
    if (encoding_ == Encoding::Windows1252)
      visit(decode(name), decode(value));
    else
      visit(name, value);
  }
}

namespace {

// A key line of a section's text, hashed for a NameSet.
struct ScannedKey {
  std::string_view name, value;
  std::uint32_t hash, start;
};

// Calls take(key) for the key lines in [from, to) of the text; `to` ends a line.
template <typename Take>
void scanKeys(std::string_view text, std::size_t from, std::size_t to, Take take) {
  for (std::size_t pos = from; pos < to;) {
    const ScannedLine line = scanLine(text, pos);
    if (!line.name.empty())
      take(ScannedKey{line.name, line.value, foldedHash(line.name),
                      static_cast<std::uint32_t>(pos)});
    pos += line.bytes.size();
  }
}

// Where a long text is cut for a second thread to scan the part after: at a line's end, a
// little past the middle, as the first part is also looked up and visited while it is
// scanned. The text's end when it is too short to be worth a thread.
std::size_t sideScanFrom(std::string_view text) {
  constexpr std::size_t kWorthASecondThread = 256 << 10;
  if (text.size() < kWorthASecondThread)
    return text.size();
  const std::size_t lineFeed = text.find('\n', text.size() * 9 / 20);
  return lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
}

} // namespace

// Visits the keys of a section not split yet straight from its text, so a list that is only
// read never becomes lines. False when the text is too long for the NameSet's line starts.
// A long text's second part is scanned and hashed on a second thread while the first is.
bool IniFile::visitUnsplit(
    const Section& section,
    const std::function<void(std::string_view, std::string_view)>& visit) const {
  const std::uint32_t bodyLine = lines_[section.headers.front()].next;
  if (bodyLine == kNoLine || lines_[bodyLine].kind != LineKind::Body)
    return true;
  const std::string_view body = lines_[bodyLine].bytes;
  if (body.size() >= NameSet::kAbsent)
    return false;
  NameSet names(body.size() / 32); // lines of a usual length; it grows
  // A run of names is hashed and their memory asked for before any is looked up.
  constexpr std::size_t kRun = 16;
  const auto visitRun = [&](std::span<const ScannedKey> run) {
    for (const ScannedKey& key : run)
      names.prefetch(key.hash);
    for (const ScannedKey& key : run) {
      const NameSet::Probe where = names.probe(body, key.name, key.hash);
      if (where.start != NameSet::kAbsent)
        continue;
      names.add(body, key.hash, key.start, where);
      if (encoding_ == Encoding::Windows1252)
        visit(decode(key.name), decode(key.value));
      else
        visit(key.name, key.value);
    }
  };

  const std::size_t cut = sideScanFrom(body);
  std::vector<ScannedKey> later;
  std::optional<SideTask> sideScan;
  if (cut < body.size())
    sideScan.emplace([&] {
      // Filled where the caller's thread does not write: its stack, next to `later`, would
      // share cache lines with every key.
      std::vector<ScannedKey> keys;
      keys.reserve((body.size() - cut) / 32);
      scanKeys(body, cut, body.size(), [&](const ScannedKey& key) { keys.push_back(key); });
      later = std::move(keys);
    });

  std::array<ScannedKey, kRun> run;
  std::size_t count = 0;
  scanKeys(body, 0, cut, [&](const ScannedKey& key) {
    run[count++] = key;
    if (count == kRun) {
      visitRun(run);
      count = 0;
    }
  });
  visitRun(std::span(run).first(count));
  if (sideScan) {
    sideScan->finish();
    for (std::size_t start = 0; start < later.size(); start += kRun)
      visitRun(std::span(later).subspan(start, std::min(kRun, later.size() - start)));
  }
  return true;
}

// Checks what is to be written and finds where it goes, making the section when missing.
// The name is spelled in `spelling` when the file's code page differs from UTF-8.
IniFile::KeySpot IniFile::spotToWrite(std::string_view section, std::string_view key,
                                      std::string_view value, std::string& spelling) {
  checkWritable(section, key, value);
  if (!fitsCodePage(section, key, value))
    convertToUtf8();

  Section* target = findSection(section);
  if (!target) {
    addHeader(section);
    target = findSection(section);
  }
  const std::string_view name =
      encoding_ == Encoding::Windows1252 ? std::string_view(spelling = encode(key)) : key;
  const std::uint32_t hash = foldedHash(name);
  return {target, name, hash, target->index.find(name, hash, lines_)};
}

void IniFile::checkWritable(std::string_view section, std::string_view key,
                            std::string_view value) const {
  checkSectionName(section);
  checkedKeyName(key);
  checkValue(value);
}

void IniFile::checkValue(std::string_view value) const {
  if (holdsLineBreak(value))
    throw LantavueError("Unable to write to " + path_);
}

// Whether the file's code page can spell them all; UTF-8 spells everything.
bool IniFile::fitsCodePage(std::string_view section, std::string_view key,
                           std::string_view value) const {
  return encoding_ != Encoding::Windows1252 ||
         (utf8ToWindows1252(section) && utf8ToWindows1252(key) && utf8ToWindows1252(value));
}

// A new section's header at the end of the file, indexed.
std::uint32_t IniFile::addHeader(std::string_view section) {
  const std::uint32_t header =
      insertAfter(last_, texts_.keep({"[", encode(section), "]\r\n"}), LineKind::Header);
  const std::string_view name = headerName(lines_[header].bytes);
  headerIndex_.insert(name, foldedHash(name), header, lines_);
  return header;
}

// The quote that goes around the value: quotes keep blanks, and quotes of the value's own,
// that reading would strip.
std::string_view IniFile::valueQuote(std::string_view value) const {
  return hasSurroundingBlanks(value) || isQuoted(value) ? "\"" : "";
}

void IniFile::addKey(const KeySpot& spot, std::string_view value) {
  Section& section = *spot.section;
  const std::string_view quote = valueQuote(value);
  const std::string_view bytes = texts_.keep({spot.name, "=", quote, encode(value), quote, "\r\n"});
  section.last = insertAfter(section.last, bytes, LineKind::Key);
  section.keys.push_back(section.last);
  section.index.insert(keyBytes(bytes), spot.hash, section.last, lines_);
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  std::string spelling;
  const KeySpot spot = spotToWrite(section, key, value, spelling);
  if (spot.line == kNoLine)
    return addKey(spot, value);
  // The line keeps the key's spelling as found and its own terminator.
  const std::string_view old = lines_[spot.line].bytes;
  const std::string_view quote = valueQuote(value);
  lines_[spot.line].bytes =
      texts_.keep({keyBytes(old), "=", quote, encode(value), quote, lineTerminator(old)});
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(std::string_view section) {
  const Section* found = sectionEntry(section);
  if (!found)
    return;
  for (const std::uint32_t header : found->headers) {
    std::uint32_t line = lines_[header].next;
    unlink(header);
    if (line != kNoLine && lines_[line].kind == LineKind::Body) {
      dropKeyLines(line);
      continue;
    }
    while (line != kNoLine && lines_[line].kind != LineKind::Header) {
      if (lines_[line].kind == LineKind::Key)
        unlink(line);
      line = lines_[line].next;
    }
  }
  const std::string_view name = headerName(lines_[found->headers.front()].bytes);
  headerIndex_.erase(name, foldedHash(name), lines_);
  std::erase_if(repeatedHeaders_, [&](std::uint32_t header) {
    return std::find(found->headers.begin(), found->headers.end(), header) != found->headers.end();
  });
  sections_.erase(found->headers.front());
  lastSection_ = nullptr;
}

// Leaves of a body not yet split only its lines that are no keys, each run of them one line,
// with no index built for a section that is going.
void IniFile::dropKeyLines(std::uint32_t body) {
  const std::string_view bytes = lines_[body].bytes;
  std::uint32_t after = lines_[body].previous;
  unlink(body);
  std::size_t runStart = std::string_view::npos;
  std::size_t runEnd = std::string_view::npos;
  const auto keepRun = [&] {
    if (runStart != std::string_view::npos)
      after = link(after, bytes.substr(runStart, runEnd - runStart), LineKind::Other);
  };
  visitOtherLines(bytes, [&](std::size_t start, std::size_t end) {
    if (start != runEnd) {
      keepRun();
      runStart = start;
    }
    runEnd = end;
  });
  keepRun();
}

// The table is sized once for the names ahead: growing step by step would place every name
// of a long list again and again.
IniFile::NameSet::NameSet(std::size_t namesAhead) : table_(slotsFor(namesAhead)) {}

// The line starts, then the tags, in one block: a long list's table is a few megabytes, which
// huge pages back with a fault or two rather than hundreds. Only the tags need clearing.
IniFile::NameSet::Table::Table(std::size_t slotCount)
    : memory(slotCount * (sizeof(std::uint32_t) + 1) >= kHugeTable
                 ? allocateHugePageMemory(slotCount * (sizeof(std::uint32_t) + 1))
                 : allocatePixelMemory(slotCount * (sizeof(std::uint32_t) + 1))),
      slots(slotCount), starts(reinterpret_cast<std::uint32_t*>(memory.get())),
      tags(memory.get() + slotCount * sizeof(std::uint32_t)) {
  std::memset(tags, 0, slots);
}

// At most three quarters full, so probes stay short and always reach a free slot.
std::size_t IniFile::NameSet::slotsFor(std::size_t names) {
  return std::bit_ceil(names + names / 3 + 16);
}

// Never 0, which marks a free slot.
std::uint8_t IniFile::NameSet::tagOf(std::uint32_t hash) {
  return static_cast<std::uint8_t>(0x80 | (hash >> 25));
}

IniFile::NameSet::Probe IniFile::NameSet::probe(std::string_view text, std::string_view name,
                                                std::uint32_t hash) const {
  const std::size_t mask = table_.slots - 1;
  const std::uint8_t tag = tagOf(hash);
  std::size_t i = hash & mask;
  for (; table_.tags[i] != 0; i = (i + 1) & mask) {
    if (table_.tags[i] == tag && equalFolded(keyNameAt(text, table_.starts[i]), name))
      return {table_.starts[i], i};
  }
  return {kAbsent, i};
}

void IniFile::NameSet::add(std::string_view text, std::uint32_t hash, std::uint32_t start) {
  if (++names_ * 4 > table_.slots * 3)
    grow(text);
  place(hash, start);
}

void IniFile::NameSet::add(std::string_view text, std::uint32_t hash, std::uint32_t start,
                           const Probe& where) {
  // At most three quarters full, past which the table is made larger and the probe is stale.
  if (++names_ * 4 > table_.slots * 3) {
    grow(text);
    return place(hash, start);
  }
  table_.tags[where.slot] = tagOf(hash);
  table_.starts[where.slot] = start;
}

// Makes the table larger, for the names counted.
void IniFile::NameSet::grow(std::string_view text) {
  // Hashes are not kept, to keep the table small, so the names are hashed again.
  const Table old = std::exchange(table_, Table(slotsFor(names_ * 2)));
  for (std::size_t i = 0; i < old.slots; ++i) {
    if (old.tags[i] != 0)
      place(foldedHash(keyNameAt(text, old.starts[i])), old.starts[i]);
  }
}

void IniFile::NameSet::place(std::uint32_t hash, std::uint32_t start) {
  const std::size_t mask = table_.slots - 1;
  std::size_t at = hash & mask;
  while (table_.tags[at] != 0)
    at = (at + 1) & mask;
  table_.tags[at] = tagOf(hash);
  table_.starts[at] = start;
}

void IniFile::rewriteSection(std::string_view section, Room ahead,
                             const std::function<void(SectionWriter&)>& write) {
  eraseSection(section);
  SectionWriter writer(*this, section, ahead);
  write(writer);
  writer.commit();
}

void IniFile::rewriteSectionAndSave(std::string_view section, Room ahead,
                                    const std::function<void(SectionWriter&)>& write) {
  eraseSection(section);
  SectionWriter writer(*this, section, ahead);
  writer.saveAsItGoes();
  write(writer);
  writer.commit();
  writer.save();
}

IniFile::SectionWriter::SectionWriter(IniFile& ini, std::string_view section, Room ahead)
    : ini_(ini), section_(section), names_(ahead.keys) {
  checkSectionName(section);
  // Growing a long list's text as it comes would copy it over and over into fresh memory.
  text_.reserve(ahead.bytes);
}

IniFile::SectionWriter::Value IniFile::SectionWriter::value(std::string_view text) {
  ini_.checkValue(text);
  if (!ini_.fitsCodePage(section_, "", text))
    convertToUtf8();
  Value value;
  value.text_ = text;
  const std::string_view quote = ini_.valueQuote(text);
  const std::string encoded = ini_.encode(text);
  for (const std::string_view part :
       {std::string_view("="), quote, std::string_view(encoded), quote, std::string_view("\r\n")})
    value.tail_.append(part);
  value.encoding_ = ini_.encoding_;
  return value;
}

std::optional<std::string> IniFile::SectionWriter::add(std::string_view key,
                                                       std::string_view value) {
  const KeyName name = checkedKeyName(key);
  return add(name, this->value(value));
}

// A long list's keys nearly all take the first branch, flattened: there the calls each key
// made cost more than the work they did. ASCII is spelled alike in both code pages.
[[gnu::flatten]] std::optional<std::string>
IniFile::SectionWriter::add(const KeyName& key, const Value& value) {
  if (key.isAscii() && value.encoding_ == ini_.encoding_)
    return addLine({key.text(), key.hash_}, value.tail_);
  std::string spelling;
  const Spelled name = spell(key, spelling); // first: it may turn the file UTF-8
  Value respelled;
  return addLine(name, tailOf(value, respelled));
}

std::optional<std::string> IniFile::SectionWriter::addLine(const Spelled& name,
                                                           std::string_view tail) {
  const NameSet::Probe probe = names_.probe(text_.text(), name.bytes, name.hash);
  if (probe.start != NameSet::kAbsent)
    return ini_.decode(nameAt(probe.start));
  append(name, tail, probe);
  return std::nullopt;
}

void IniFile::SectionWriter::write(std::string_view key, std::string_view value) {
  const KeyName checked = checkedKeyName(key);
  Value line = this->value(value);
  std::string spelling;
  const Spelled name = spell(checked, spelling);
  const NameSet::Probe probe = names_.probe(text_.text(), name.bytes, name.hash);
  const std::uint32_t start = probe.start;
  if (start == NameSet::kAbsent)
    return append(name, tailOf(line, line), probe);
  // The line keeps the key's spelling as found; a value of the old one's length goes in place.
  line.tail_.insert(0, nameAt(start));
  if (line.tail_.size() == lineAt(start).size()) {
    changed_.erase(start);
    settle();
    std::memcpy(text_.data() + start, line.tail_.data(), line.tail_.size());
    spoiled_ |= start < flushed_;
  } else {
    changed_[start] = std::move(line.tail_);
  }
}

// The section's name was checked once, on the way in. ASCII is spelled alike in both code pages.
IniFile::SectionWriter::Spelled IniFile::SectionWriter::spell(const KeyName& key,
                                                              std::string& spelling) {
  if (ini_.encoding_ != Encoding::Windows1252 || key.isAscii())
    return {key.text(), key.hash_};
  if (!ini_.fitsCodePage(section_, key.text(), "")) {
    convertToUtf8();
    return {key.text(), key.hash_};
  }
  spelling = ini_.encode(key.text());
  return {spelling, foldedHash(spelling)};
}

// A value spelled before the file turned UTF-8 is spelled again.
std::string_view IniFile::SectionWriter::tailOf(const Value& value, Value& respelled) {
  if (value.encoding_ == ini_.encoding_)
    return value.tail_;
  respelled = this->value(value.text_);
  return respelled.tail_;
}

std::string_view IniFile::SectionWriter::nameAt(std::uint32_t start) const {
  return keyNameAt(text_.text(), start);
}

std::string_view IniFile::SectionWriter::lineAt(std::uint32_t start) const {
  return text_.text().substr(start, lineEnd(text_.text(), start) - start);
}

// Line starts are 32 bits, so a section is refused past 4 GiB rather than misread.
void IniFile::SectionWriter::append(const Spelled& name, std::string_view tail,
                                    const NameSet::Probe& where) {
  const std::size_t size = name.bytes.size() + tail.size();
  if (text_.size() + size >= NameSet::kAbsent)
    throw LantavueError("Unable to write to " + ini_.path_);
  names_.add(text_.text(), name.hash, static_cast<std::uint32_t>(text_.size()), where);
  if (text_.size() + size > text_.capacity()) [[unlikely]]
    settle(); // growing moves the lines
  char* const out = text_.extend(size);
  copyBytes(out, name.bytes.data(), name.bytes.size());
  copyBytes(out + name.bytes.size(), tail.data(), tail.size());
  if (text_.size() >= flushAt_) [[unlikely]]
    flush();
}

// Indexes the lines anew, as after their bytes moved or changed; they are distinct.
void IniFile::SectionWriter::reindex() {
  names_ = NameSet(names_.size());
  for (std::size_t start = 0; start < text_.size(); start = lineEnd(text_.text(), start)) {
    const auto at = static_cast<std::uint32_t>(start);
    names_.add(text_.text(), foldedHash(nameAt(at)), at);
  }
}

// Puts the lines whose length changed into the text.
void IniFile::SectionWriter::applyChanged() {
  if (changed_.empty())
    return;
  settle();
  TextBuilder text;
  text.reserve(text_.size());
  for (std::size_t start = 0; start < text_.size(); start = lineEnd(text_.text(), start)) {
    const auto found = changed_.find(static_cast<std::uint32_t>(start));
    text.append(found != changed_.end() ? std::string_view(found->second)
                                        : lineAt(static_cast<std::uint32_t>(start)));
  }
  text_ = std::move(text);
  changed_.clear();
  reindex();
}

void IniFile::SectionWriter::convertToUtf8() {
  settle();
  applyChanged();
  ini_.convertToUtf8();
  const std::string converted = windows1252ToUtf8(text_.text());
  text_ = TextBuilder();
  text_.append(converted);
  reindex();
}

// Writes out the lines made since the last time, after the lines ahead of the section and
// its header the first time, on the writing thread while the list goes on. Each write ends at
// a multiple of kFlushBytes in the file, so the system's cache holds the file in large pages,
// which a later read maps a few at a time. Only a UTF-8 file is saved as its lines stand;
// others wait to be saved whole.
[[gnu::noinline]] void IniFile::SectionWriter::flush() {
  std::vector<std::string_view> pieces;
  if (!out_) {
    if (ini_.encoding_ != Encoding::Utf8) {
      flushAt_ = kNever;
      return;
    }
    out_.emplace(ini_.path_);
    header_ = ini_.addHeader(section_);
    pieces = ini_.utf8Pieces();
    for (const std::string_view piece : pieces)
      ahead_ += piece.size();
  }
  const std::size_t end = (ahead_ + text_.size()) / kFlushBytes * kFlushBytes - ahead_;
  pieces.push_back(text_.text().substr(flushed_, end - flushed_));
  out_->appendBehind(pieces);
  flushed_ = end;
  flushAt_ = end + kFlushBytes;
}

// Waits until the lines being written out are, before they move or change.
void IniFile::SectionWriter::settle() {
  if (out_)
    out_->settle();
}

// The header and the lines at the end of the file, the lines as one body.
void IniFile::SectionWriter::commit() {
  if (names_.size() == 0)
    return;
  // Lines written out already that change length leave the file written so far behind.
  spoiled_ |= flushed_ > 0 && !changed_.empty();
  applyChanged();
  if (header_ == kNoLine)
    header_ = ini_.addHeader(section_);
  body_ = ini_.texts_.adopt(std::move(text_));
  ini_.link(header_, body_, LineKind::Body);
}

// Saves the committed file: what has not been written out yet, or all of it.
void IniFile::SectionWriter::save() {
  if (!out_ || spoiled_) {
    out_.reset();
    return ini_.save();
  }
  out_->append(body_.substr(flushed_));
  out_->commit();
  ini_.replaced_ = true;
}

// The lines as they stand, as runs of bytes that lie one after the other in memory, so the
// file's own text is written from where it was read and only what changed is apart.
std::vector<std::string_view> IniFile::runs() const {
  std::vector<std::string_view> runs;
  for (std::uint32_t line = first_; line != kNoLine; line = lines_[line].next) {
    const std::string_view bytes = lines_[line].bytes;
    if (!runs.empty() && runs.back().data() + runs.back().size() == bytes.data())
      runs.back() = std::string_view(runs.back().data(), runs.back().size() + bytes.size());
    else if (!bytes.empty())
      runs.push_back(bytes);
  }
  return runs;
}

// A line that begins with the bytes of a mark, and starts the file once the lines before it
// are erased, would be read as the mark; a UTF-8 mark ahead of it keeps it a line.
bool IniFile::needsMark(std::string_view start) const {
  return bom_ || startsWithMark(start);
}

std::vector<std::string_view> IniFile::utf8Pieces() const {
  std::vector<std::string_view> pieces = runs();
  if (needsMark(pieces.empty() ? std::string_view() : pieces.front()))
    pieces.insert(pieces.begin(), kBom);
  return pieces;
}

void IniFile::save() const {
  writeFile();
  replaced_ = true;
}

void IniFile::writeFile() const {
  if (encoding_ == Encoding::Utf8)
    return writeFileAtomically(path_, utf8Pieces());
  std::size_t size = 0;
  for (std::uint32_t line = first_; line != kNoLine; line = lines_[line].next)
    size += lines_[line].bytes.size();
  // The text as it stands, in the file's code page, after room for a mark.
  const PixelMemory memory = allocatePixelMemory(kBom.size() + size);
  char* out = reinterpret_cast<char*>(memory.get());
  std::memcpy(out, kBom.data(), kBom.size());
  out += kBom.size();
  std::string_view text(out, size);
  for (std::uint32_t line = first_; line != kNoLine; line = lines_[line].next) {
    std::memcpy(out, lines_[line].bytes.data(), lines_[line].bytes.size());
    out += lines_[line].bytes.size();
  }
  if (encoding_ == Encoding::Utf16)
    return writeFileAtomically(path_, std::string(kUtf16LeMark) + utf8ToUtf16Le(text));
  // Windows-1252 text whose bytes all happen to form UTF-8 (once the bytes that did not are
  // replaced or erased) would read back as other characters; it is saved as UTF-8 instead.
  std::string converted;
  if (encoding_ == Encoding::Windows1252 && isValidUtf8(text) &&
      std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })) {
    converted = std::string(kBom) + windows1252ToUtf8(text);
    text = std::string_view(converted).substr(kBom.size());
  }
  if (needsMark(text))
    text = std::string_view(text.data() - kBom.size(), text.size() + kBom.size());
  writeFileAtomically(path_, text);
}

} // namespace lantavue
