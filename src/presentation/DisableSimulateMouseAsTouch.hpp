// DisableSimulateMouseAsTouch: on its first frame turns off the input option that also delivers
// touches as mouse events, so from then on a tap arrives only as a touch.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class DisableSimulateMouseAsTouch : public Component {
 public:
  static void Describe(TypeBuilder<DisableSimulateMouseAsTouch>& t);
  void Start() override;
};

}  // namespace taman
