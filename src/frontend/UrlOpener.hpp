// UrlOpener: opens a link in the desktop's browser through xdg-open, started with an argument
// vector (never a shell, so a link cannot run commands). Only http(s) and mailto links go out.
#pragma once

#include <string>

namespace taman {

class UrlOpener {
 public:
  // Starts the opener and does not wait for the browser; false when the link is refused or the
  // opener cannot be started.
  [[nodiscard]] static bool Open(const std::string& url);
  [[nodiscard]] static bool Allowed(const std::string& url);
};

}  // namespace taman
