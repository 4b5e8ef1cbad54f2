#include "core/app/settings_file.h"

#include "core/base/error.h"
#include "core/files/ini_file.h"

#include <algorithm>
#include <string_view>

namespace lantavue {

namespace {

constexpr std::string_view kSection = "Lantavue";
constexpr std::int32_t kMinInterval = 1;
constexpr std::int32_t kMaxInterval = 216000; // sixty hours

} // namespace

SettingsRead readSettings(const std::string& path) {
  const IniFile ini(path);
  SettingsRead read;
  SettingsValues& values = read.values;
  values.Interval = std::clamp(ini.readInteger(kSection, "Interval", values.Interval), kMinInterval,
                               kMaxInterval);
  values.Count = ini.readInteger(kSection, "Count", values.Count);
  values.Folder = ini.readString(kSection, "Folder", values.Folder);
  values.Ignore = ini.readBool(kSection, "Ignore", values.Ignore);
  values.Stretch = ini.readBool(kSection, "Stretch", values.Stretch);
  try {
    values.Background = stringToColour(ini.readString(kSection, "Background", "clAppWorkSpace"));
  } catch (const LantavueError& error) {
    read.backgroundError = error.what();
  }
  values.Swap = ini.readBool(kSection, "Swap", values.Swap);
  return read;
}

void writeSettings(const std::string& path, const SettingsValues& values) {
  IniFile ini(path);
  ini.writeInteger(kSection, "Interval", values.Interval);
  ini.writeString(kSection, "Folder", values.Folder);
  ini.writeInteger(kSection, "Count", values.Count);
  ini.writeBool(kSection, "Ignore", values.Ignore);
  ini.writeBool(kSection, "Stretch", values.Stretch);
  ini.writeString(kSection, "Background", colourToString(values.Background));
  ini.writeBool(kSection, "Swap", values.Swap);
  ini.save();
}

} // namespace lantavue
