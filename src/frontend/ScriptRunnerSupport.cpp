/*
 * Turns text into numbers and path steps, and objects, clips and numbers into text for the
 * runner's messages and log lines. The functions keep no state; a failed parse is told by the
 * return value, and its output must then not be used.
 */
#include "frontend/ScriptRunnerSupport.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/audio/AudioClip.hpp"

namespace taman::script {

// Built by appends: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string at -O2.
std::string Quote(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted += '"';
  quoted += s;
  quoted += '"';
  return quoted;
}

std::string Number(double v) {
  std::ostringstream o;
  // The stream's default of six significant digits applies: 0.1 reads "0.1", 1234567 reads
  // "1.23457e+06".
  o << v;
  return o.str();
}

bool ParseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole string must be used up, so "2x" is refused, as are the "inf" and "nan" that strtod
  // accepts.
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// "Menu/Choice[2]" gives the steps "Menu" and "Choice" with index 2. A bad index such as "[x]",
// "[]" or "[-1]" fails the whole path.
bool SplitPath(std::string_view path, std::vector<Step>& steps) {
  steps.clear();
  std::size_t at = 0;
  // The bound is inclusive, so an empty path, or the end after a final slash, still yields one
  // step with an empty name.
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(at, slash - at);
    Step s{part};
    if (part.ends_with(']')) {
      const std::size_t open = part.rfind('[');
      if (open == std::string_view::npos) return false;
      long k = 0;
      const std::string digits(part.substr(open + 1, part.size() - open - 2));
      char* end = nullptr;
      k = std::strtol(digits.c_str(), &end, 10);
      if (digits.empty() || *end != '\0' || k < 0) return false;
      s = {part.substr(0, open), static_cast<std::size_t>(k), true};
    }
    steps.push_back(s);
    at = slash + 1;
  }
  return true;
}

const SceneObject* FirstParentOf(const SceneObject& o, std::string_view name) {
  // An object's own children are all checked before any of them is entered, so a nearer match wins
  // within a branch.
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (o.child(i)->name() == name && Live(*o.child(i))) return &o;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (const SceneObject* hit = FirstParentOf(*o.child(i), name)) return hit;
  return nullptr;
}

std::string PathOf(const SceneObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

std::string ClipName(const AudioClip& clip) {
  const std::filesystem::path& file = clip.file();
  if (file.empty()) return clip.name();
  // Keeps the last folder and the file name: "sounds/ui/click.wav" becomes "ui/click.wav".
  return (file.parent_path().filename() / file.filename()).string();
}

}  // namespace taman::script
