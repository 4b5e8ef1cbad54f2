#pragma once

#include <string>
#include <string_view>

namespace lantavue::bench {

// A fresh folder under the system's temporary folder ($TMPDIR or /tmp), removed with everything
// in it when the object goes. Benchmark inputs are made here at start-up, never kept.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const;

private:
  std::string path_;
};

} // namespace lantavue::bench
