#pragma once

#include <string>

namespace lantavue {

// Whether the volume that holds an absolute path is mounted and readable: the
// file-system query on the path's nearest existing ancestor reports a size.
bool volumeIsReady(const std::string& absolutePath);

// The mount point of the volume that holds an absolute path ("/" when unknown);
// messages about a volume name it.
std::string mountPointOf(const std::string& absolutePath);

// The message that asks for the volume at a mount point to be made ready.
std::string insertDiskMessage(const std::string& mountPoint);

} // namespace lantavue
