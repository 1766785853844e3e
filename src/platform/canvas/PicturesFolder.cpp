/*
 * Works out one folder path by trying sources in order and stopping at the first that gives an
 * absolute path. The overload without arguments wraps the process environment in a function and
 * hands it to the other, which reads the variables and the config file and passes the file's text
 * to the parser. Nothing is created or checked on disk.
 */
#include "platform/canvas/PicturesFolder.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace taman {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> Absolute(const std::optional<std::string>& value) {
  if (!value || value->empty() || (*value)[0] != '/') return std::nullopt;
  return fs::path(*value);
}

}  // namespace

// The key must open the line after blanks and be followed by an equals sign, so a line starting
// with # is passed over.
std::optional<fs::path> PicturesFolder::FromUserDirs(std::string_view text, const fs::path& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR";
  std::optional<fs::path> found;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Moved on before the checks below, since each `continue` relies on it to reach the next line.
    at = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() != '=') continue;
    line.remove_prefix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() != '"') continue;
    // A shell-quoted value: backslash escapes the next character.
    std::string value;
    bool closed = false;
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
    // An unclosed quote drops this line but keeps an earlier find.
    if (!closed) continue;
    constexpr std::string_view kHome = "$HOME";
    if (value.rfind(kHome, 0) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      if (home.empty()) continue;
      // Leading slashes must go, because joining an absolute path would replace `home`:
      // "$HOME//Art" with /home/u gives /home/u/Art.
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

fs::path PicturesFolder::Find(const Environment& env) {
  if (auto direct = Absolute(env("XDG_PICTURES_DIR"))) return *direct;
  const std::optional<fs::path> home = Absolute(env("HOME"));
  std::optional<fs::path> config = Absolute(env("XDG_CONFIG_HOME"));
  if (!config && home) config = *home / ".config";
  if (config) {
    std::ifstream in(*config / "user-dirs.dirs", std::ios::binary);
    if (in) {
      std::ostringstream text;
      text << in.rdbuf();
      // Without a home, lines based on $HOME are skipped, but absolute ones still count.
      if (auto listed = FromUserDirs(text.str(), home ? *home : fs::path())) return *listed;
    }
  }
  if (home) return *home / "Pictures";
  return {};
}

fs::path PicturesFolder::Find() {
  return Find([](const char* name) -> std::optional<std::string> {
    if (const char* v = std::getenv(name)) return std::string(v);
    return std::nullopt;
  });
}

}  // namespace taman
