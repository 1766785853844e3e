// Rect: an axis-aligned rectangle (x, y of its bottom-left corner, width, height), used for UI
// rectangles in canvas units and screen pixels and for camera viewports.
#pragma once

#include <algorithm>
#include <array>

#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  [[nodiscard]] constexpr Vector2 min() const noexcept { return {x, y}; }
  [[nodiscard]] constexpr Vector2 max() const noexcept { return {x + width, y + height}; }
  [[nodiscard]] constexpr Vector2 size() const noexcept { return {width, height}; }
  [[nodiscard]] constexpr Vector2 center() const noexcept {
    return {x + width * 0.5f, y + height * 0.5f};
  }
  // Edges count as inside, so a tap exactly on the border of a button still hits it.
  [[nodiscard]] constexpr bool Contains(Vector2 p) const noexcept {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;

  // The bounds of some points (e.g. four transformed corners).
  [[nodiscard]] static Rect Bounds(const std::array<Vector3, 4>& points) noexcept {
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (const Vector3& p : points) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // Scene files write a rect as {"x": .., "y": .., "width": .., "height": ..}.
  static void Describe(FieldBuilder<Rect>& b) {
    b.Field("x", &Rect::x);
    b.Field("y", &Rect::y);
    b.Field("width", &Rect::width);
    b.Field("height", &Rect::height);
  }
};

}  // namespace taman
