// PropsMovement: scenery of the letter-collection scene that scrolls toward negative x with the
// game's drift speed and wraps. It leaves once it is wholly out of the view on the left (left of
// x = -5 where the view is narrower than that) and re-enters at goToXpos, or further right when
// the view reaches past that, so on a wide screen nothing pops in or out in sight.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class PropsMovement : public Component {
 public:
  static constexpr float kWrapX = -5;  // a prop strictly left of this re-enters
  // How far beyond an edge a prop wraps: more than a frame's drift, so that in the frame before
  // it jumps it is already wholly out of sight.
  static constexpr float kOutOfSight = 0.25f;

  static void Describe(TypeBuilder<PropsMovement>& t);

  float factor = 1;    // the prop's share of the drift speed (parallax)
  float goToXpos = 0;  // world x at which the prop re-enters

  void LateUpdate() override;

  // For the main camera as it is now: the x left of which the prop wraps, and where it re-enters.
  [[nodiscard]] float wrapX() const;
  [[nodiscard]] float reenterX() const;
  // Half the prop's drawn width (its picture's, scaled): how far past an edge it must be.
  [[nodiscard]] float halfWidth() const;
};

}  // namespace taman
