#include "core/edit/picture_names.h"

namespace lantavue {

std::string_view withoutMarker(std::string_view entry) {
  if (!entry.empty() && (entry.front() == '~' || entry.front() == '+' || entry.front() == '%'))
    entry.remove_prefix(1);
  return entry;
}

std::string_view nameExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
    return {};
  return name.substr(dot);
}

} // namespace lantavue
