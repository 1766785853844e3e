/*
 * Decides whether a link may be handed to the desktop. The whole string is first screened for
 * spaces and control characters, then split at the first colon, and the part after it goes to the
 * check for its scheme. Any scheme but http, https and mailto is refused.
 */
#include "platform/OutsideLink.hpp"

namespace taman {
namespace {

bool IsAlpha(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
char Lower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `a` is lowered, so `b` must be given in lower case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != b[i]) return false;
  return true;
}

bool WebLinkAllowed(std::string_view rest) noexcept {
  if (rest.size() < 3 || rest[0] != '/' || rest[1] != '/') return false;
  // The host part ends at the first '/', '?' or '#': in "//a.org/x" the slash is at 7, giving 5
  // characters, "a.org". Without such a character the length is huge and substr cuts it to what
  // remains.
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  // Browsers read a backslash as a slash, other parsers do not: refused rather than guessed.
  return !authority.empty() && authority.find_first_of("@\\") == std::string_view::npos;
}

bool MailLinkAllowed(std::string_view rest) noexcept {
  const std::size_t query = rest.find('?');
  if (query == 0 || rest.empty()) return false;  // no address
  if (query == std::string_view::npos) return true;
  std::string_view headers = rest.substr(query + 1);
  while (!headers.empty()) {
    const std::size_t amp = headers.find('&');
    const std::string_view header = headers.substr(0, amp);
    // Names are compared without percent-decoding, so an encoded name is refused, as is the empty
    // one between two '&'.
    const std::string_view name = header.substr(0, header.find('='));
    if (!EqualsIgnoringCase(name, "subject") && !EqualsIgnoringCase(name, "body")) return false;
    if (amp == std::string_view::npos) break;
    headers.remove_prefix(amp + 1);
  }
  return true;
}

}  // namespace

bool IsAllowedOutsideLink(std::string_view url) noexcept {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
  // refused as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return false;
  const std::string_view scheme = url.substr(0, colon);
  for (char c : scheme)
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  const std::string_view rest = url.substr(colon + 1);
  if (EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https"))
    return WebLinkAllowed(rest);
  if (EqualsIgnoringCase(scheme, "mailto")) return MailLinkAllowed(rest);
  return false;
}

}  // namespace taman
