/*
 * Supplies the box's part of Collider2D::WorldShape() and describes its fields to the type
 * registry.
 */
#include "platform/physics/BoxCollider2D.hpp"

#include <cmath>

#include "platform/FieldCodecs.hpp"

namespace taman {

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  DescribeCommon(t);
  t.Field("size", &BoxCollider2D::size);
}
TAMAN_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::Form(Vector2 absScale, ColliderShape& shape) const {
  shape.kind = ColliderShape::Kind::Box;
  // Size -2 under scale 3 gives a half extent of 3, never a negative one.
  shape.halfExtents = {std::fabs(size.x) * absScale.x * 0.5f,
                       std::fabs(size.y) * absScale.y * 0.5f};
}

}  // namespace taman
