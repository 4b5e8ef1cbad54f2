// Opening what the command line named, through the same commands the user would run.
#include "app/command_line.h"
#include "form/file_name_text.h"
#include "form/main_window.h"
#include "form/picture_list.h"

#include <algorithm>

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
    openPictureFolder(path);
    if (target.kind != Kind::Picture)
      return;
    const auto& entries = ListBox1->entries().entries();
    const QString name = nameText(target.picture);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&name](const auto& entry) { return entry.text == name; });
    // The scan already shows the first picture; a picture that is not listed leaves it so.
    if (found != entries.end() && found != entries.begin()) {
      CurrentIndex = static_cast<std::int32_t>(found - entries.begin());
      ShowImage(CurrentIndex, QStringLiteral("commandline"));
    }
  });
}

} // namespace lantavue
