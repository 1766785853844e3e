/*
 * Finds a user folder by trying sources in order: the folder's own variable, the user-dirs.dirs
 * file, then a fallback name under the home folder. Find does the asking and opens the file, while
 * FromUserDirs only parses text. The environment arrives as a function, so the same search runs on
 * the process's variables or on supplied ones.
 */
#include "platform/UserFolder.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace taman {

namespace fs = std::filesystem;

namespace {

// An empty or relative value counts as unset, so the caller moves on to its next source.
std::optional<fs::path> Absolute(const std::optional<std::string>& value) {
  if (!value || value->empty() || (*value)[0] != '/') return std::nullopt;
  return fs::path(*value);
}

std::string_view TrimFront(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

std::optional<fs::path> UserFolder::FromUserDirs(std::string_view text, std::string_view kind,
                                                 const fs::path& home) {
  const std::string key = "XDG_" + std::string(kind) + "_DIR";
  std::optional<fs::path> found;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimFront(text.substr(at, end - at));
    at = end + 1;
    // Only a prefix test: XDG_DOCUMENTS_DIRS passes it for DOCUMENTS, then fails below because "S"
    // stands where "=" must be.
    if (line.substr(0, key.size()) != key) continue;
    line = TrimFront(line.substr(key.size()));
    if (line.empty() || line.front() != '=') continue;
    line = TrimFront(line.substr(1));
    if (line.empty() || line.front() != '"') continue;
    std::string value;
    bool closed = false;
    // Starts after the opening quote. A backslash keeps the next character as it is, so \" does
    // not close the value; text after the closing quote is ignored.
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    constexpr std::string_view kHome = "$HOME";
    // $HOME must be the whole value or end at a slash. $HOMES/x fails here and, not starting with
    // "/", is dropped by the next test too.
    if (value.rfind(kHome, 0) == 0 &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      if (home.empty()) continue;
      // Leading slashes must go: joining a path with an absolute one discards the left side, so
      // home / "/Music" would be just "/Music".
      std::string rest = value.substr(kHome.size());
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      found = rest.empty() ? home : home / rest;
    } else if (!value.empty() && value[0] == '/') {
      found = fs::path(value);
    }
    // The last usable line wins, as a shell sourcing the file would have it.
  }
  return found;
}

fs::path UserFolder::Find(std::string_view kind, std::string_view fallback,
                          const Environment& env) {
  const std::string var = "XDG_" + std::string(kind) + "_DIR";
  if (auto direct = Absolute(env(var.c_str()))) return *direct;
  const std::optional<fs::path> home = Absolute(env("HOME"));
  std::optional<fs::path> config = Absolute(env("XDG_CONFIG_HOME"));
  if (!config && home) config = *home / ".config";
  if (config) {
    std::ifstream in(*config / "user-dirs.dirs", std::ios::binary);
    if (in) {
      std::ostringstream text;
      text << in.rdbuf();
      // Without a home an empty path is passed: $HOME lines are skipped, but absolute ones still
      // count.
      if (auto listed = FromUserDirs(text.str(), kind, home ? *home : fs::path())) return *listed;
    }
  }
  if (home) return *home / std::string(fallback);
  return {};
}

fs::path UserFolder::Find(std::string_view kind, std::string_view fallback) {
  return Find(kind, fallback, [](const char* name) -> std::optional<std::string> {
    if (const char* v = std::getenv(name)) return std::string(v);
    return std::nullopt;
  });
}

}  // namespace taman
