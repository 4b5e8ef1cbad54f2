#pragma once

#include "core/picture/bitmap.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace lantavue {

// Save picture as: the rules of its dialog and the save itself, for the window's command.

inline constexpr const char* kSaveFailedMessage =
    "Unable to save file. Destination may be read-only.";

// What the dialog is set to before it is shown.
struct SaveDialogSetup {
  std::string startFolder;      // the folder of the picture's file
  std::string defaultExtension; // the file's extension, dot included ("" if none)
  int fileType = 0;             // the picture type's number in the dialog; 0 keeps the last choice
  std::string fileName;         // the file's name without its extension, rotation marker kept
};
// For an entry whose file was not found: the picture folder, and the entry without its
// extension, which is proposed lowered.
SaveDialogSetup saveDialogSetup(const std::string& pictureFolder, std::string_view entry);
// For the file found for an entry: its own folder and its name as the disk spells it, so that
// confirming the proposal names that very file and the dialog asks before replacing it. The
// entry's rotation marker stays in front of the name.
SaveDialogSetup saveDialogSetupForFile(std::string_view foundPath, std::string_view entry);

// The name the dialog gives back for the one the user confirmed. A name counts as having an
// extension only when its suffix is a known file type's (`isKnownType`, asked with the suffix
// without its dot), as the Windows dialog counts registered types only; any other name takes
// the selected type's extension (`typeExtension`, dot included). So "IMG.2020" becomes
// "IMG.2020.jpg" and "St. Ives" "St. Ives.jpg", while "harbour.jpeg" and "harbour.PNG" stay.
std::string nameWithTypeExtension(std::string_view name, std::string_view typeExtension,
                                  const std::function<bool(std::string_view)>& isKnownType);

enum class SaveOutcome {
  Saved,
  NotAPictureName, // the name's extension is none of the four: nothing written, nothing said
  Failed,          // show kSaveFailedMessage; whatever was at the path is as it was
};

// Writes the picture to `path` in the format its extension names (.gif, .jpg, .png or .bmp, any
// letter case). The file is replaced atomically: written to a temporary file in the same folder,
// synced and renamed over the old one only once whole, keeping the old file's permission bits.
// An empty picture (0 x 0) is a failure and writes nothing.
SaveOutcome savePicture(const std::string& path, const Bitmap& bitmap);

} // namespace lantavue
