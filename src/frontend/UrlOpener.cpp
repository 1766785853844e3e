#include "frontend/UrlOpener.hpp"

#include "platform/OutsideLink.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace taman {

bool UrlOpener::Allowed(const std::string& url) { return IsAllowedOutsideLink(url); }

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
