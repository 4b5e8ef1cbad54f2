#pragma once

#include <string>
#include <vector>

namespace lantavue {

// The picture files of a folder as the list shows them: grouped by picture type in the order of
// the table of picture types (".jpg", ".bmp", ".gif", ".png", without regard to case), each
// group sorted as
// a folder's name index lists it: by name ignoring letter case (compared upper-cased,
// character by character), names equal that way in the order of their bytes. Only plain files
// count; hidden names (a leading ".") and folders are skipped. A folder that cannot be read gives
// nothing.
std::vector<std::string> listPictureFiles(const std::string& folder);

// True when the path names an existing folder.
bool folderExists(const std::string& path);

} // namespace lantavue
