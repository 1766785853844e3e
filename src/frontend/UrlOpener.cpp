#include "frontend/UrlOpener.hpp"

#include <cctype>
#include <string_view>

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace taman {

bool UrlOpener::Allowed(const std::string& url) {
  // Schemes are case-insensitive ("HTTPS://" is a web link too).
  auto starts = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (!(starts("https://") || starts("http://") || starts("mailto:"))) return false;
  // Control characters have no place in a link and could confuse the opener.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  if (!Allowed(url)) return false;
  // Openers started earlier are reaped here without waiting, so none stays a zombie for long.
  static std::vector<pid_t> running;
  std::erase_if(running, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  std::string arg = url;
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) return false;
  running.push_back(pid);
  return true;
}

}  // namespace taman
