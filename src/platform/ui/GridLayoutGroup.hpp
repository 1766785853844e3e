// GridLayoutGroup: places its object's active child rectangles in a grid of equal cells, filled
// from a start corner along rows (Horizontal) or columns (Vertical). The children's anchors, size
// and position are set by the grid. It lays out again whenever a setting, the set or order of
// active children, or its own size has changed, at the latest in the next layout pass (frame
// step 4 or before drawing); children it has placed may be moved freely until then.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/ui/TextAnchor.hpp"

namespace taman {

class RectTransform;

// Space kept free inside the grid's rectangle, in canvas units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const RectOffset&) const = default;
  static void Describe(FieldBuilder<RectOffset>& b) {
    b.Field("left", &RectOffset::left);
    b.Field("right", &RectOffset::right);
    b.Field("top", &RectOffset::top);
    b.Field("bottom", &RectOffset::bottom);
  }
};

class GridLayoutGroup : public Component {
 public:
  enum class Corner : int { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis : int { Horizontal, Vertical };
  enum class Constraint : int { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  static void Describe(TypeBuilder<GridLayoutGroup>& t);
  void SetCellSize(Vector2 size) { cellSize = size; }
  void SetCellSize(float x, float y) { cellSize = {x, y}; }

  // Lays out now when anything that decides the layout changed since the last time.
  void LayoutIfChanged();
  // Lays out now.
  void Layout();
  // Whether anything LayoutIfChanged looks at changed since the last layout (no allocation).
  [[nodiscard]] bool Changed() const;

 private:
  struct Snapshot {
    RectOffset padding;
    Vector2 cellSize, spacing, size;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 0;
    std::vector<const RectTransform*> children;
    std::vector<Vector2> pivots;
    bool operator==(const Snapshot&) const = default;
  };
  [[nodiscard]] std::vector<RectTransform*> LaidOutChildren() const;
  [[nodiscard]] Snapshot Take(const std::vector<RectTransform*>& children) const;

  Snapshot last_;
  bool laidOut_ = false;
};

}  // namespace taman
