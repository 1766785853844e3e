// DevLog: the developer log, one text a line. Tests and scripts read the lines; the front end
// prints each as it is written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace taman {

class DevLog {
 public:
  void Write(std::string line) {
    if (sink_) sink_(line);
    lines_.push_back(std::move(line));
  }
  [[nodiscard]] const std::vector<std::string>& lines() const noexcept { return lines_; }
  [[nodiscard]] bool Contains(std::string_view line) const {
    for (const auto& l : lines_)
      if (l == line) return true;
    return false;
  }
  void Clear() { lines_.clear(); }
  // Receives every line as it is written (e.g. printed as "log: TEXT").
  void SetSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> sink_;
};

}  // namespace taman
