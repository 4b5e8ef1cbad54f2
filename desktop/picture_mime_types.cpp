// Prints the MIME types of the pictures the viewer shows, for the desktop entry's MimeType key:
// "image/jpeg;image/bmp;...;" from the table of picture types, so the entry names what the
// program opens.
#include "core/picture/picture_types.h"

#include <cstdio>

int main() {
  for (const lantavue::PictureType& type : lantavue::kPictureTypes)
    std::printf("%.*s;", static_cast<int>(type.mimeType.size()), type.mimeType.data());
  return 0;
}
