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
// Windows reads a string into a buffer of 2,048 characters, its terminator included.
constexpr std::size_t kMaxStringCharacters = 2047;

// The first characters of UTF-8 text, whole: a byte that does not continue a character
// starts one.
std::string firstCharacters(std::string text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == count) {
      text.resize(i);
      break;
    }
  }
  return text;
}

} // namespace

SettingsRead readSettings(const std::string& path) {
  const IniFile ini(path);
  SettingsRead read;
  SettingsValues& values = read.values;
  values.Interval = std::clamp(ini.readInteger(kSection, "Interval", values.Interval), kMinInterval,
                               kMaxInterval);
  values.Count = ini.readInteger(kSection, "Count", values.Count);
  values.Folder =
      firstCharacters(ini.readString(kSection, "Folder", values.Folder), kMaxStringCharacters);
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
