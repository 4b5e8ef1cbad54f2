#pragma once

#include <ctime>
#include <string>
#include <unordered_map>

namespace lantavue {

// The path of a name in a folder; the root folder "/" takes no second slash.
std::string joinPath(const std::string& folder, const std::string& name);

// Finds the file an entry names. List entries and playlists come from systems whose
// names compare without case, so a name that is not there as written is looked for
// among the folder's names without regard to case. The folder's names are indexed
// once and reused while the folder is unchanged, so passing over many missing
// entries does not read a large folder again for each.
class FileLookup {
public:
  // The path of the plain file named, or empty when there is none.
  std::string find(const std::string& folder, const std::string& name);

private:
  const std::string* caseInsensitiveMatch(const std::string& folder, const std::string& name);

  std::string indexedFolder_;
  timespec indexedTime_{};
  std::unordered_map<std::string, std::string> byLoweredName_;
};

} // namespace lantavue
