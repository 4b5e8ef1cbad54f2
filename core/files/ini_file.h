#pragma once

#include "core/files/text_store.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
  // Calls visit(name, value) for the section's keys as keys() lists them, each with the
  // value value() gives. The views last as long as the object while textIsUtf8(), and only
  // until the call returns otherwise.
  void visitKeys(std::string_view section,
                 const std::function<void(std::string_view, std::string_view)>& visit) const;

  // Whether the name can be a key as it stands: not empty, no surrounding blanks, not
  // beginning with '[' or ';', holding no '=', CR or LF.
  static bool canBeKey(std::string_view name);
  // Section names may not be empty, have surrounding blanks or hold ']', CR or LF; key
  // names must pass canBeKey (std::invalid_argument: callers encode such names). A value
  // with surrounding blanks or quotes is written quoted so it reads back as given; a value
  // holding CR or LF cannot be stored and throws LantavueError("Unable to write to <path>").
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  // Decimal, '-' when negative.
  void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
  // "1" or "0".
  void writeBool(std::string_view section, std::string_view key, bool value);
  // Adds the key at the end of its section, as writeString does, unless the section holds it
  // already; then nothing changes and the key's name as the section spells it comes back.
  std::optional<std::string> addKey(std::string_view section, std::string_view key,
                                    std::string_view value);
  // Removes the header and the key lines of every occurrence of the section; its
  // comments and other lines stay.
  void eraseSection(std::string_view section);

  // Writes the whole file atomically; throws LantavueError("Unable to write to <path>").
  void save() const;

private:
  enum class Encoding : std::uint8_t { Utf8, Windows1252, Utf16 };
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // Names without regard to ASCII case, each with a number: open addressing over views of
  // the names where they stand in the text, which never moves.
  class NameIndex {
  public:
    static std::uint32_t hash(std::string_view name);
    std::uint32_t find(std::string_view name, std::uint32_t hash) const; // kNone when absent
    std::uint32_t find(std::string_view name) const { return find(name, hash(name)); }
    // Adds the name with the number unless it is there; gives the number it has.
    std::uint32_t insert(std::string_view name, std::uint32_t hash, std::uint32_t number);
    std::uint32_t insert(std::string_view name, std::uint32_t number) {
      return insert(name, hash(name), number);
    }

  private:
    struct Slot {
      std::string_view name;
      std::uint32_t hash = 0;
      std::uint32_t number = kNone;
    };
    std::size_t slotOf(std::string_view name, std::uint32_t hash) const;
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
  };

  // A header line and the lines up to the next one, each with its terminator; the lines
  // before the first header make a block without one. Its lines stay one body until used.
  struct Block {
    Block(std::string_view header, std::string_view body, bool split = false)
        : header(header), body(body), split(split) {}
    std::string_view header; // empty once erased
    std::string_view body;   // while not split
    bool split = false;
    std::vector<std::string_view> lines; // once split: up to its last key line
    std::vector<std::string_view> tail;  // the lines after that
  };
  // Every block of one name, the first of which counts, and its keys once indexed.
  struct Section {
    std::uint32_t first = kNone; // kNone once erased
    std::vector<std::uint32_t> more;
    bool indexed = false;
    std::vector<std::uint32_t> keys; // the counted key lines of the first block, in order
    NameIndex index;                 // key names to their lines
  };

  void parse(std::string_view text);
  void split(Block& block) const;
  Section* findSection(std::string_view section) const; // split and indexed, or null
  // The key's line; `hash` is that of its name as the file spells it.
  std::uint32_t findKey(const Section& section, std::string_view key, std::uint32_t& hash) const;
  Section& sectionToWrite(std::string_view section);
  void checkWritable(std::string_view section, std::string_view key, std::string_view value);
  void appendKey(Section& section, std::string_view key, std::string_view value,
                 std::uint32_t hash);
  void endLastLine();
  std::string_view endLine(std::string_view line);
  std::string decode(std::string_view bytes) const;
  std::optional<std::string_view> spell(std::string_view text, std::string& spelling) const;
  std::vector<std::string_view> pieces() const;

  std::string path_;
  Encoding encoding_ = Encoding::Utf8;
  bool mark_ = false;       // a UTF-8 byte-order mark before the text
  std::string oddByte_;     // a UTF-16 file's last byte that makes no unit, kept as it is
  mutable TextStore texts_; // the file as read, and every line made since
  // Splitting and indexing a section on first use changes how the lines are held, not what
  // the file says, so reading may do it.
  mutable std::vector<Block> blocks_;
  mutable std::vector<Section> sections_;
  NameIndex sectionNames_; // to sections_
};

} // namespace lantavue
