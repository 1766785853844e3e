#include "shell/OpenUrl.hpp"

#include "platform/OutsideLink.hpp"
#include "platform/World.hpp"
#include "shell/ParentGate.hpp"

namespace taman {

void OpenUrl::Describe(TypeBuilder<OpenUrl>& t) { t.Operation("OpenURL", &OpenUrl::OpenURL); }
TAMAN_REGISTER_COMPONENT(OpenUrl);

namespace {

// The text written to the log: control characters shown as '?', so a hostile link cannot forge
// log lines.
std::string Printable(std::string_view url) {
  std::string out(url);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

bool OpenUrl::IsAllowed(std::string_view url) noexcept { return IsAllowedOutsideLink(url); }

void OpenUrl::OpenURL(std::string url) {
  World& w = world();
  if (!IsAllowed(url)) {
    w.log().Write("OpenURL: refused '" + Printable(url) +
                  "': only http, https and mailto links open outside the app");
    return;
  }
  // A link leaves the app only past the grown-ups' gate: a child must not land in a browser.
  const bool asked = ParentGate::Ask(w, [&w, url] {
    if (!w.OpenUrl(url)) w.log().Write("OpenURL: the desktop could not open '" + url + "'");
  });
  if (!asked)
    w.log().Write("OpenURL: '" + Printable(url) +
                  "' stays closed: the scene has no parents' gate to ask");
}

}  // namespace taman
