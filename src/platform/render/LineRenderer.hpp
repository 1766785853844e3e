// LineRenderer: a straight line between two points (the joins of the line-matching boards), in
// world space or in its object's space, with a width and the tint of Graphic.
#pragma once

#include "platform/render/WorldRenderer.hpp"

namespace taman {

class LineRenderer : public WorldRenderer {
 public:
  static constexpr int positionCount = 2;

  Vector3 start;
  Vector3 end;
  float width = 0.1f;  // world units
  bool useWorldSpace = true;

  static void Describe(TypeBuilder<LineRenderer>& t);
  [[nodiscard]] std::string CheckConfiguration() const override;

  // Index 0 is the start, 1 the end; other indices are ignored (and read as the origin).
  void SetPosition(int index, Vector3 point) noexcept;
  [[nodiscard]] Vector3 GetPosition(int index) const noexcept;
  // The end points in world space, whichever space they are kept in.
  [[nodiscard]] Vector3 WorldStart() const;
  [[nodiscard]] Vector3 WorldEnd() const;
};

}  // namespace taman
