/*
 * Supplies the circle's part of Collider2D::WorldShape() and describes its fields to the type
 * registry.
 */
#include "platform/physics/CircleCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "platform/FieldCodecs.hpp"

namespace taman {

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
  DescribeCommon(t);
  t.Field("radius", &CircleCollider2D::radius);
}
TAMAN_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::Form(Vector2 absScale, ColliderShape& shape) const {
  shape.kind = ColliderShape::Kind::Circle;
  // Radius -0.5 under scales 2 and 3 gives 1.5.
  shape.radius = std::fabs(radius) * std::max(absScale.x, absScale.y);
}

}  // namespace taman
