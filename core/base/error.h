#pragma once

#include <stdexcept>
#include <string>

namespace lantavue {

// Every failure the program reports carries its user-facing text as the message;
// the window's error guard shows it as it stands.
class LantavueError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

} // namespace lantavue
