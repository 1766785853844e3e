// PropsMovement: scenery of the letter-collection scene that scrolls toward negative x with the
// game's drift speed and wraps: once it is left of x = -5 it re-enters at goToXpos.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class PropsMovement : public Component {
 public:
  static constexpr float kWrapX = -5;  // a prop strictly left of this re-enters

  static void Describe(TypeBuilder<PropsMovement>& t);

  float factor = 1;    // the prop's share of the drift speed (parallax)
  float goToXpos = 0;  // world x at which the prop re-enters

  void LateUpdate() override;
};

}  // namespace taman
