// OpenUrl: opens a web or mail link outside the app (the parents' pages, a review page). Only
// http, https and mailto links are handed to the desktop; anything else (file:, javascript:, a
// bare path) is refused with a log line, since the opener would act on it with the user's rights.
// An allowed link opens only once a parent has passed the scene's gate (ParentGate).
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class OpenUrl : public Component {
 public:
  static void Describe(TypeBuilder<OpenUrl>& t);

  void OpenURL(std::string url);

  // The engine's rule for links that leave the app (platform/OutsideLink.hpp).
  [[nodiscard]] static bool IsAllowed(std::string_view url) noexcept;
};

}  // namespace taman
