// OutsideLink: which links may leave the app for the desktop's opener. Both the component that
// asks and the front end that opens check with this one rule, so they cannot drift apart.
#pragma once

#include <string_view>

namespace taman {

// An http or https link with a host and no user information ("https://good@evil" names the host
// evil), or a mailto link with an address and no header but subject and body (an "attach" header
// would have a mail program attach a file of the user's). No spaces or control characters
// anywhere. Schemes and header names in any case.
[[nodiscard]] bool IsAllowedOutsideLink(std::string_view url) noexcept;

}  // namespace taman
