#include "core/show/folder_scan.h"

#include "core/files/text_encoding.h"
#include "core/picture/picture_types.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cwctype>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>

namespace lantavue {

namespace {

// The group of a name: its picture type's place in the table, or -1.
int groupOf(std::string_view name) {
  const PictureType* type = pictureTypeOf(name);
  return type ? static_cast<int>(type - kPictureTypes.data()) : -1;
}

bool isPlainFile(DIR* dir, const dirent* entry) {
  if (entry->d_type == DT_REG)
    return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
    return false;
  // The listing did not say, or it is a link: ask for what it leads to.
  struct stat st {};
  return fstatat(dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  out += static_cast<char>((0xF00u >> length) | (c >> (6 * (length - 1))));
  for (int i = length - 2; i >= 0; --i)
    out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

// Unicode capitals whatever locale the program runs in: C.UTF-8 is built into the C library.
// Made for one scan and freed after it.
class UnicodeCapitals {
public:
  UnicodeCapitals() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}
  ~UnicodeCapitals() {
    if (utf8_)
      freelocale(utf8_);
  }
  UnicodeCapitals(const UnicodeCapitals&) = delete;
  UnicodeCapitals& operator=(const UnicodeCapitals&) = delete;

  char32_t of(char32_t c) const {
    return utf8_ ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8_)) : c;
  }

private:
  locale_t utf8_;
};

// What a folder's name index sorts by: the name upper-cased character by character (no
// natural sort of digits). A byte that is not part of a UTF-8 character stands for the
// Latin-1 character of its value. The key is held as UTF-8, whose byte order is the order of
// the characters, so keys compare as plain bytes.
std::string upperCaseKey(std::string_view name, const UnicodeCapitals& capitals) {
  std::string key;
  key.reserve(name.size());
  std::size_t pos = 0;
  while (pos < name.size()) {
    const auto byte = static_cast<unsigned char>(name[pos]);
    if (byte < 0x80) {
      key += static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
      ++pos;
      continue;
    }
    const std::optional<char32_t> c = decodeUtf8At(name, pos);
    if (!c)
      ++pos;
    appendUtf8(key, capitals.of(c.value_or(byte)));
  }
  return key;
}

// Names equal but for letter case follow in the order of their bytes, so the order is total.
void sortLikeANameIndex(std::vector<std::string>& names, const UnicodeCapitals& capitals) {
  struct Keyed {
    std::string key;
    std::string name;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names)
    keyed.push_back({upperCaseKey(name, capitals), std::move(name)});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : a.name < b.name;
  });
  for (std::size_t i = 0; i < names.size(); ++i)
    names[i] = std::move(keyed[i].name);
}

} // namespace

std::vector<std::string> listPictureFiles(const std::string& folder) {
  std::array<std::vector<std::string>, kPictureTypes.size()> groups;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name.empty() || name.front() == '.')
        continue;
      const int group = groupOf(name);
      if (group >= 0 && isPlainFile(dir, entry))
        groups[static_cast<std::size_t>(group)].emplace_back(name);
    }
    closedir(dir);
  }
  std::vector<std::string> names;
  std::size_t total = 0;
  for (const auto& g : groups)
    total += g.size();
  names.reserve(total);
  const UnicodeCapitals capitals;
  for (auto& g : groups) {
    sortLikeANameIndex(g, capitals);
    for (auto& name : g)
      names.push_back(std::move(name));
  }
  return names;
}

bool folderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace lantavue
