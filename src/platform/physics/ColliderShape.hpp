// ColliderShape: a 2D collider's geometry in world space, as the physics world mirrors it.
// Plain data, so the physics world, debug drawing and tests share one description.
#pragma once

#include "platform/Math.hpp"

namespace taman {

struct ColliderShape {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vector2 center;       // world position of the shape's centre (offset applied)
  float depth = 0;      // world z of the centre; nearer the camera (smaller) is found first
  float angle = 0;      // radians about z
  Vector2 halfExtents;  // Box: half width and height, scale applied
  float radius = 0;     // Circle: radius, scale applied

  // Same geometry, ignoring where it is.
  [[nodiscard]] bool SameForm(const ColliderShape& o) const noexcept {
    return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius;
  }
  [[nodiscard]] bool SamePlace(const ColliderShape& o) const noexcept {
    return center == o.center && angle == o.angle;
  }
};

}  // namespace taman
