#include "shell/OpenUrl.hpp"

#include "platform/World.hpp"

namespace taman {

void OpenUrl::Describe(TypeBuilder<OpenUrl>& t) { t.Operation("OpenURL", &OpenUrl::OpenURL); }
TAMAN_REGISTER_COMPONENT(OpenUrl);

namespace {

bool IsAlpha(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
char Lower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != b[i]) return false;
  return true;
}

// The text written to the log: control characters shown as '?', so a hostile link cannot forge
// log lines.
std::string Printable(std::string_view url) {
  std::string out(url);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

bool OpenUrl::IsAllowed(std::string_view url) noexcept {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return false;
  const std::string_view scheme = url.substr(0, colon);
  for (char c : scheme)
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  const std::string_view rest = url.substr(colon + 1);
  if (EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https")) {
    if (rest.size() < 3 || rest[0] != '/' || rest[1] != '/') return false;
    const char first = rest[2];
    return first != '/' && first != '?' && first != '#';
  }
  if (EqualsIgnoringCase(scheme, "mailto")) return !rest.empty();
  return false;
}

void OpenUrl::OpenURL(std::string url) {
  World& w = world();
  if (!IsAllowed(url)) {
    w.log().Write("OpenURL: refused '" + Printable(url) +
                  "': only http, https and mailto links open outside the app");
    return;
  }
  if (!w.OpenUrl(url)) w.log().Write("OpenURL: the desktop could not open '" + url + "'");
}

}  // namespace taman
