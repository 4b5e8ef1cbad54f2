// Opening what the command line named, through the same commands the user would run.
#include "core/app/command_line.h"
#include "window/form/file_name_text.h"
#include "window/form/main_window.h"

namespace lantavue {

void TForm1::openStartTarget(const StartTarget& target) {
  using Kind = StartTarget::Kind;
  if (target.kind == Kind::None)
    return;
  // The path given stands for the answer of the command's dialog.
  const QString path = nameText(target.path);
  guarded([this, &target, &path] {
    if (target.kind == Kind::Playlist) {
      openPlaylistFile(path);
      return;
    }
    // A picture that is not listed leaves the folder's first one shown.
    openPictureFolder(path, target.kind == Kind::Picture ? nameText(target.picture) : QString());
  });
}

} // namespace lantavue
