#pragma once

#include "core/files/atomic_file.h"
#include "core/files/mapped_file.h"
#include "core/files/name_hash.h"
#include "core/picture/pixel_memory.h"
#include "core/files/text_store.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lantavue {

// An INI file read and written the way Windows' private-profile functions treat it:
// section and key names match without regard to ASCII case and the first occurrence
// counts; a written key replaces its line where it stands or follows the last key of
// its section; a new section goes at the end of the file. Every line the program does
// not write keeps its bytes, so hand edits and unknown entries survive a save.
//
// Text passed in and handed out is UTF-8. A file that is not valid UTF-8 is taken as
// Windows-1252; new text goes into it in that code page while it can, and otherwise
// the whole file is converted to UTF-8 so one file never mixes encodings. A file that
// begins with a UTF-16 byte-order mark (either order) is read as UTF-16 and saved as
// UTF-16LE with its mark, as Windows writes it.
//
// Opening finds only the section headers; a section's lines are split and its keys
// indexed when it is first used, so a large file costs little more than reading it.
// An IniFile serves one read, change and save: text it replaces or erases is only
// released with the object.
class IniFile {
public:
  // Reads the file at once; a missing or unreadable file reads as empty.
  explicit IniFile(std::string path);

  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;
  // The mapping of a file a save has replaced is let go of in the background, up to some tens
  // of megabytes (see mapped_file.h).
  ~IniFile();
  IniFile(IniFile&&) = default;
  IniFile& operator=(IniFile&&) = default;

  const std::string& path() const { return path_; }
  // Whether text handed out is the file's own bytes (UTF-8 both), not a decoded copy.
  bool textIsUtf8() const { return encoding_ != Encoding::Windows1252; }

  // The value trimmed of blanks, a surrounding pair of double quotes removed.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // The value by the integer rule of int_text.h; the fallback when missing or no number.
  std::int32_t readInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;
  // Nonzero is true; the fallback when missing or no number.
  bool readBool(std::string_view section, std::string_view key, bool fallback) const;
  // The section's key names in file order, each once.
  std::vector<std::string> keys(std::string_view section) const;
  // The lines of the section's first occurrence: no fewer than its keys, to make room ahead.
  std::size_t lineCount(std::string_view section) const;
  // Calls visit(name, value) for the section's keys as keys() lists them, each with the
  // value value() gives. The views last as long as the object while textIsUtf8(), and only
  // until the call returns otherwise.
  void visitKeys(std::string_view section,
                 const std::function<void(std::string_view, std::string_view)>& visit) const;

  // Section names may not be empty, have surrounding blanks or hold ']', CR or LF; key
  // names may not be empty, have surrounding blanks, begin with '[' or ';' or hold '=',
  // CR or LF (std::invalid_argument: callers encode such names). A value with surrounding
  // blanks or quotes is written quoted so it reads back as given; a value holding CR or
  // LF cannot be stored and throws LantavueError("Unable to write to <path>").
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  // Decimal, '-' when negative.
  void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
  // "1" or "0".
  void writeBool(std::string_view section, std::string_view key, bool value);
  // Removes the header and the key lines of every occurrence of the section; its
  // comments and other lines stay.
  void eraseSection(std::string_view section);

  class SectionWriter;
  // A name checked to stand as a key as it is, with what a list of keys needs of it, found in
  // one pass over its bytes.
  class KeyName {
  public:
    // Empty when the name cannot be a key as it stands (see writeString). Inline, so the caller
    // keeps the result in registers: handed back through memory, a long list's keys were
    // loaded whole before their parts' stores had landed, which stalled every one.
    static std::optional<KeyName> of(std::string_view name) {
      const auto blank = [](char c) { return c == ' ' || c == '\t'; };
      if (name.empty() || blank(name.front()) || blank(name.back()) || name.front() == '[' ||
          name.front() == ';')
        return std::nullopt;
      ByteBlock specials{};
      ByteBlock bytes{};
      FoldedNameHash hash(name.size());
      visitBlocks(name, [&](ByteBlock block) {
        specials |= matching<'=', '\r', '\n'>(block);
        bytes |= block;
        hash.add(block);
        return false;
      });
      if (anyByteSet(specials))
        return std::nullopt;
      return KeyName(name, hash.value(), !anyByteSet(bytes & 0x80));
    }
    std::string_view text() const { return text_; }
    bool isAscii() const { return ascii_; }

  private:
    friend class SectionWriter;
    KeyName(std::string_view text, std::uint32_t hash, bool ascii)
        : text_(text), hash_(hash), ascii_(ascii) {}
    std::string_view text_;
    std::uint32_t hash_; // of the name as UTF-8 (and so as Windows-1252 while ASCII)
    bool ascii_;
  };

  // Erases the section, then writes it anew at the end of the file with the keys `write`
  // adds, in order; no keys leave no section. A long list costs one pass: its lines are
  // written into one block of text, with no line record or index entry kept per key.
  // `ahead` makes room ahead. When `write` throws, the section stays erased.
  struct Room {
    std::size_t keys = 0;
    std::size_t bytes = 0; // of the key lines, as written
  };
  void rewriteSection(std::string_view section, Room ahead,
                      const std::function<void(SectionWriter&)>& write);
  // rewriteSection, then save. A long section is written out as it is made, so the disk
  // works while the rest is made rather than after. When `write` throws, nothing is saved.
  void rewriteSectionAndSave(std::string_view section, Room ahead,
                             const std::function<void(SectionWriter&)>& write);

  // Writes the whole file atomically; throws LantavueError("Unable to write to <path>").
  void save() const;

private:
  friend class SectionWriter;
  enum class Encoding : std::uint8_t { Utf8, Windows1252, Utf16 };
  // Body: the lines after a header up to the next one, kept whole until the section is used.
  enum class LineKind : std::uint8_t { Other, Header, Key, Body };
  static constexpr std::uint32_t kNoLine = 0xFFFFFFFF;

  // One line's bytes as in the file, its terminator included, linked in file order.
  // Lines point into text that never moves: the file as read, or text added since.
  struct Line {
    std::string_view bytes;
    LineKind kind;
    std::uint32_t previous = kNoLine;
    std::uint32_t next = kNoLine;
  };
  using Lines = std::vector<Line>;

  // Lines by the name they hold (a key's, or a header's section name), ignoring ASCII case,
  // looked up as the file's own bytes. Open addressing over 32-bit hashes keeps a long list
  // to a few bytes per name with no allocation per name, and growing never hashes a name
  // again.
  class KeyIndex {
  public:
    using NameOf = std::string_view (*)(std::string_view line);
    explicit KeyIndex(NameOf nameOf);

    // kNoLine if absent.
    std::uint32_t find(std::string_view name, std::uint32_t hash, const Lines& lines) const;
    // False, and nothing added, when the name is there already.
    bool insert(std::string_view name, std::uint32_t hash, std::uint32_t line, const Lines& lines);
    void erase(std::string_view name, std::uint32_t hash, const Lines& lines);
    // Room for this many names in all without growing.
    void reserve(std::size_t names);
    // Asks for the memory where the name of that hash goes, ahead of find or insert.
    void prefetch(std::uint32_t hash) const;

  private:
    static constexpr std::uint32_t kErased = kNoLine - 1; // a slot probes go past
    struct Slot {
      std::uint32_t hash = 0;
      std::uint32_t line = kNoLine;
    };
    std::size_t slotOf(std::uint32_t hash, std::string_view name, const Lines& lines) const;
    void rehash(std::size_t slots);

    NameOf nameOf_;
    std::vector<Slot> slots_;
    std::size_t size_ = 0; // erased slots included, as they lengthen probes as much
  };

  // Names of key lines in one block of text, by where their lines start, ignoring ASCII case:
  // open addressing over line starts, with no allocation per name. Probes look at a byte per
  // slot, seven bits of the name's hash, and only a match looks further, so a new name costs no
  // visit to the larger table of line starts, which outgrows the cache for a long list.
  class NameSet {
  public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;
    explicit NameSet(std::size_t namesAhead);
    // Where the line of the name starts in `text` (kAbsent when not added), and the slot that
    // holds it or where it would go.
    struct Probe {
      std::uint32_t start;
      std::size_t slot;
    };
    Probe probe(std::string_view text, std::string_view name, std::uint32_t hash) const;
    std::uint32_t find(std::string_view text, std::string_view name, std::uint32_t hash) const {
      return probe(text, name, hash).start;
    }
    // A name find did not find, whose line starts at `start` in `text`.
    void add(std::string_view text, std::uint32_t hash, std::uint32_t start);
    // The same, given the probe that did not find it, which no add has followed since.
    void add(std::string_view text, std::uint32_t hash, std::uint32_t start, const Probe& where);
    // Asks for the memory find looks at first, and add writes to when the name is new, ahead of
    // them.
    void prefetch(std::uint32_t hash) const {
      const std::size_t slot = hash & (table_.slots - 1);
      __builtin_prefetch(&table_.tags[slot]);
      __builtin_prefetch(&table_.starts[slot], 1);
    }
    std::size_t size() const { return names_; }

  private:
    struct Table {
      static constexpr std::size_t kHugeTable = std::size_t{1} << 20;
      explicit Table(std::size_t slotCount);
      PixelMemory memory;
      std::size_t slots;
      std::uint32_t* starts;
      std::uint8_t* tags; // 0 for a free slot
    };
    static std::size_t slotsFor(std::size_t names);
    static std::uint8_t tagOf(std::uint32_t hash);
    void grow(std::string_view text);
    void place(std::uint32_t hash, std::uint32_t start);

    Table table_;
    std::size_t names_ = 0;
  };

  struct Section {
    std::vector<std::uint32_t> headers; // every occurrence; the first is the one that counts
    bool split = false;                 // the fields below are only set once split
    std::uint32_t last = kNoLine;       // a new key goes after it: the last key line or header
    std::vector<std::uint32_t> keys;    // the first occurrence's counted key lines, in order
    KeyIndex index{&keyName};
  };

  void parse(std::string_view content);
  void split(Section& section) const;
  bool visitUnsplit(const Section& section,
                    const std::function<void(std::string_view, std::string_view)>& visit) const;
  void indexKeys(Section& section, const std::vector<std::uint32_t>& keyLines) const;
  std::string decode(std::string_view bytes) const;
  std::string encode(std::string_view text) const;
  void convertToUtf8();
  std::uint32_t link(std::uint32_t after, std::string_view bytes, LineKind kind) const;
  std::uint32_t insertAfter(std::uint32_t after, std::string_view bytes, LineKind kind);
  void unlink(std::uint32_t line);
  // Where a written key goes: its section, its name as the file spells it, and the line
  // holding it now (kNoLine when none).
  struct KeySpot {
    Section* section;
    std::string_view name;
    std::uint32_t hash;
    std::uint32_t line;
  };

  static std::string_view keyName(std::string_view line);
  static std::string_view headerName(std::string_view line);
  Section* sectionEntry(std::string_view section) const;
  void indexHeaders();
  Section* findSection(std::string_view section) const;
  std::uint32_t findKey(const Section& section, std::string_view key) const;
  KeySpot spotToWrite(std::string_view section, std::string_view key, std::string_view value,
                      std::string& spelling);
  void checkWritable(std::string_view section, std::string_view key, std::string_view value) const;
  void checkValue(std::string_view value) const;
  bool fitsCodePage(std::string_view section, std::string_view key, std::string_view value) const;
  std::uint32_t addHeader(std::string_view section);
  std::string_view valueQuote(std::string_view value) const;
  void addKey(const KeySpot& spot, std::string_view value);
  void dropKeyLines(std::uint32_t body);

  std::string path_;
  bool bom_ = false;
  Encoding encoding_ = Encoding::Utf8;
  std::vector<std::string_view> runs() const;
  // The bytes a UTF-8 file is saved as.
  std::vector<std::string_view> utf8Pieces() const;
  bool needsMark(std::string_view start) const;
  void writeFile() const;

  // The bytes as read, in the core's large-buffer memory, or as mapped.
  PixelMemory file_;
  std::optional<MappedFile> mapping_;
  mutable bool replaced_ = false; // by a save: the file read is no longer at the path
  // Text decoded or written since.
  TextStore texts_;
  // Splitting a section on first use changes how the lines are held, not what the file
  // says, so reading may do it.
  mutable Lines lines_; // erased lines stay, unlinked
  mutable std::uint32_t first_ = kNoLine;
  mutable std::uint32_t last_ = kNoLine;
  // The first header of each section name, and the headers whose name came before, in file
  // order. A section's other state is made when it is first used.
  KeyIndex headerIndex_{&headerName};
  std::vector<std::uint32_t> repeatedHeaders_;
  mutable std::unordered_map<std::uint32_t, Section> sections_; // by first header line
  // The section used last, as lists of keys are written or read one key at a time.
  mutable std::string lastSectionName_;
  mutable Section* lastSection_ = nullptr;
};

// The keys of a section being written anew, as the lines they become, in one block of
// text, told apart by a NameSet. Names, values and the file's code page are handled as
// writeString does.
class IniFile::SectionWriter {
public:
  // A value checked and spelled once for the many keys that take it: the end of their lines.
  class Value {
  public:
    std::string_view text() const { return text_; }

  private:
    friend class SectionWriter;
    std::string text_;  // as given
    std::string tail_;  // '=', the value as the file spells it, CR LF
    Encoding encoding_ = Encoding::Utf8; // the tail's
  };
  // Throws as writeString does for the value, and converts the file as it would.
  Value value(std::string_view text);

  // Adds the key at the end unless the section holds it already. When it does, nothing
  // changes and the key's name as the section spells it comes back.
  std::optional<std::string> add(std::string_view key, std::string_view value);
  std::optional<std::string> add(const KeyName& key, const Value& value);
  // Asks for the memory that adding the key looks at, ahead of it.
  void prefetch(const KeyName& key) const { names_.prefetch(key.hash_); }
  // Sets the key's value where it stands, or adds it at the end.
  void write(std::string_view key, std::string_view value);

private:
  friend class IniFile;
  SectionWriter(IniFile& ini, std::string_view section, Room ahead);
  // Has the lines written out to the file as they come, for rewriteSectionAndSave.
  void saveAsItGoes() { flushAt_ = kFlushBytes; }

  // A key name as the file spells it, with its hash.
  struct Spelled {
    std::string_view bytes;
    std::uint32_t hash;
  };
  // add, given the name as the file spells it and the end of its line.
  std::optional<std::string> addLine(const Spelled& name, std::string_view tail);
  // The name's spelling in the file's code page, converting the file when it has none.
  Spelled spell(const KeyName& key, std::string& spelling);
  // The value's line end as the file spells it now, in `respelled` if its own is stale.
  std::string_view tailOf(const Value& value, Value& respelled);
  std::string_view nameAt(std::uint32_t start) const;
  std::string_view lineAt(std::uint32_t start) const;
  void append(const Spelled& name, std::string_view tail, const NameSet::Probe& where);
  void reindex();
  void applyChanged();
  void convertToUtf8();
  void flush();
  void settle();
  void commit();
  void save();

  IniFile& ini_;
  std::string section_;
  TextBuilder text_; // the key lines, in the file's code page
  NameSet names_;
  // Lines whose new value does not fit where the old one stood, by where they start.
  std::unordered_map<std::uint32_t, std::string> changed_;
  std::uint32_t header_ = kNoLine; // once added: at the first flush, else at commit
  std::string_view body_;          // the lines, once committed

  // Saving as it goes: the lines ahead of the section, its header and the first `flushed_`
  // bytes of its lines are in `out_`, until a change to those lines spoils it.
  static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
  static constexpr std::size_t kNever = ~std::size_t{0};
  std::size_t flushAt_ = kNever; // the text's size at which to write it out next
  std::size_t flushed_ = 0;
  std::size_t ahead_ = 0; // bytes of the file ahead of the lines
  std::optional<AtomicFileWriter> out_; // after text_, so it goes first, its writes waited for
  bool spoiled_ = false;
};

} // namespace lantavue
