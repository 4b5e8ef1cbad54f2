// Opening what the command line named, through the same commands the user would run.
#include "app/command_line.h"
#include "form/main_window.h"
#include "app/preset_dialogs.h"
#include "form/picture_list.h"

#include <algorithm>

namespace lantavue {

void TForm1::openStartTarget(const StartTarget& target) {
  using Kind = StartTarget::Kind;
  if (target.kind == Kind::None)
    return;
  const QString path = QString::fromStdString(target.path);
  // The commands ask their dialogs first; the path given answers that one question.
  const bool isPlaylist = target.kind == Kind::Playlist;
  dialogs_ = std::make_unique<PresetDialogs>(std::move(dialogs_),
                                             isPlaylist ? std::nullopt : std::optional(path),
                                             isPlaylist ? std::optional(path) : std::nullopt);
  guarded([this, &target] {
    if (target.kind == Kind::Playlist) {
      OpenPlaylist1Click();
      return;
    }
    btnFolderClick();
    if (target.kind != Kind::Picture)
      return;
    const auto& entries = ListBox1->entries().entries();
    const QString name = QString::fromStdString(target.picture);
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
