/*
 * Places the active children of an object in rows and columns of equal cells. LayoutIfChanged
 * compares the settings, the size of the rectangle and the children with the snapshot of the last
 * layout, and calls Layout only on a difference. Layout takes a new snapshot, finds how many cells
 * a line holds and how many are used, and then gives each child its place. Anything new that
 * Layout comes to depend on must also go into Take and Changed, or a change to it will go
 * unnoticed.
 */
#include "platform/ui/GridLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {

// Layout does arithmetic on these numbers: odd ones start at the right, and 2 and above start at
// the bottom.
TAMAN_REGISTER_ENUM(GridLayoutGroup::Corner,
                    {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
TAMAN_REGISTER_ENUM(GridLayoutGroup::Axis, {{"Horizontal", 0}, {"Vertical", 1}});
TAMAN_REGISTER_ENUM(GridLayoutGroup::Constraint,
                    {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
  t.Field("padding", &GridLayoutGroup::padding);
  t.Field("cellSize", &GridLayoutGroup::cellSize);
  t.Field("spacing", &GridLayoutGroup::spacing);
  t.Field("startCorner", &GridLayoutGroup::startCorner);
  t.Field("startAxis", &GridLayoutGroup::startAxis);
  t.Field("childAlignment", &GridLayoutGroup::childAlignment);
  t.Field("constraint", &GridLayoutGroup::constraint);
  t.Field("constraintCount", &GridLayoutGroup::constraintCount);
  // The cast picks the overload that takes two floats.
  t.Operation("SetCellSize",
              static_cast<void (GridLayoutGroup::*)(float, float)>(&GridLayoutGroup::SetCellSize));
}
TAMAN_REGISTER_COMPONENT(GridLayoutGroup);

// The order of this list decides the cells: the child at index i takes the i-th one. Inactive
// children and those without a RectTransform leave no gap.
std::vector<RectTransform*> GridLayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  const SceneObject& o = object();
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    SceneObject* ch = o.child(i);
    if (!ch->activeInHierarchy() || ch->destroyed()) continue;
    if (auto* rt = ch->GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

bool GridLayoutGroup::Changed() const {
  if (!laidOut_ || last_.padding != padding || last_.cellSize != cellSize ||
      last_.spacing != spacing || last_.startCorner != startCorner ||
      last_.startAxis != startAxis || last_.childAlignment != childAlignment ||
      last_.constraint != constraint || last_.constraintCount != constraintCount)
    return true;
  const auto* own = GetComponent<RectTransform>();
  if ((own ? own->size() : Vector2{}) != last_.size) return true;
  // The children as LaidOutChildren lists them, compared in place.
  const SceneObject& o = object();
  std::size_t n = 0;
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const SceneObject* ch = o.child(i);
    // These tests must match LaidOutChildren; if they differed, the lists would not agree and the
    // grid could be laid out again on each pass.
    if (!ch->activeInHierarchy() || ch->destroyed()) continue;
    const auto* rt = ch->GetComponent<RectTransform>();
    if (!rt) continue;
    // The length is tested first, as it guards both lookups; children and pivots are filled in
    // pairs and share their index.
    if (n >= last_.children.size() || last_.children[n] != rt || last_.pivots[n] != rt->pivot())
      return true;
    ++n;
  }
  // Catches children gone from the end: five before and the same first four now leave n at 4.
  return n != last_.children.size();
}

GridLayoutGroup::Snapshot GridLayoutGroup::Take(const std::vector<RectTransform*>& children) const {
  Snapshot s;
  s.padding = padding;
  s.cellSize = cellSize;
  s.spacing = spacing;
  if (const auto* rt = GetComponent<RectTransform>()) s.size = rt->size();
  s.startCorner = startCorner;
  s.startAxis = startAxis;
  s.childAlignment = childAlignment;
  s.constraint = constraint;
  s.constraintCount = constraintCount;
  for (const RectTransform* c : children) {
    s.children.push_back(c);
    s.pivots.push_back(c->pivot());
  }
  return s;
}

void GridLayoutGroup::LayoutIfChanged() {
  if (Changed()) Layout();
}

void GridLayoutGroup::Layout() {
  const std::vector<RectTransform*> children = LaidOutChildren();
  // Stored before the return for an empty grid, so that a grid without children also counts as
  // laid out and is not tried again each pass.
  last_ = Take(children);
  laidOut_ = true;
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  const auto* own = GetComponent<RectTransform>();
  const Vector2 area = own ? own->size() : Vector2{};
  const float padH = static_cast<float>(padding.left + padding.right);
  const float padV = static_cast<float>(padding.top + padding.bottom);

  // How many cells fit, or as many as the constraint asks for.
  int cellsX = 1, cellsY = 1;
  // A count of zero or less becomes 1, since it is used as a divisor below.
  const int fixed = std::max(1, constraintCount);
  // Rounds up: 7 children in 3 columns give (7 + 3 - 1) / 3 = 3 rows.
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  // n cells have only n - 1 gaps between them, so one gap is added to the room before dividing:
  // 320 wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit
  // from losing a cell to rounding, and at least one cell is returned.
  auto fit = [](float avail, float cell, float gap) {
    const float step = cell + gap;
    return step > 0 ? std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / step))) : 1;
  };
  switch (constraint) {
    case Constraint::FixedColumnCount:
      cellsX = fixed;
      cellsY = ceilDiv(count, cellsX);
      break;
    case Constraint::FixedRowCount:
      cellsY = fixed;
      cellsX = ceilDiv(count, cellsY);
      break;
    case Constraint::Flexible:
      cellsX = fit(area.x - padH, cellSize.x, spacing.x);
      cellsY = fit(area.y - padV, cellSize.y, spacing.y);
      break;
  }

  const int corner = static_cast<int>(startCorner);
  const bool flipX = corner % 2 == 1, flipY = corner / 2 == 1;
  int perLine, usedX, usedY;
  if (startAxis == Axis::Horizontal) {
    perLine = cellsX;
    // Only filled cells count, so that alignment moves the visible block: with room for 4 columns
    // and 2 children, 2 are used. The upper bound is at least 1, because an empty grid has already
    // returned.
    usedX = std::clamp(cellsX, 1, count);
    usedY = std::clamp(cellsY, 1, ceilDiv(count, perLine));
  } else {
    perLine = cellsY;
    usedY = std::clamp(cellsY, 1, count);
    usedX = std::clamp(cellsX, 1, ceilDiv(count, perLine));
  }
  const Vector2 used{
      static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x,
      static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y};
  // Offsets from the top-left corner of the grid's rectangle; spare room follows the alignment.
  const float startX = static_cast<float>(padding.left) +
                       (area.x - used.x - padH) * HorizontalFraction(childAlignment);
  // With a height of 300, 210 used and 20 of padding, 70 is spare; a fraction of 0.5 starts the
  // block 35 below the top padding. If the cells need more than there is, the spare room is
  // negative and the block can start above the padding.
  const float startY = static_cast<float>(padding.top) +
                       (area.y - used.y - padV) * VerticalFractionFromTop(childAlignment);

  for (int i = 0; i < count; ++i) {
    int col, row;
    if (startAxis == Axis::Horizontal) {
      // With 3 cells a line, the child at index 4 lands in column 1 of row 1; the vertical axis
      // swaps the two.
      col = i % perLine;
      row = i / perLine;
    } else {
      col = i / perLine;
      row = i % perLine;
    }
    // Mirrors within the used columns, not those that would fit, so the block keeps the place
    // alignment gave it: of 3 used columns, 0 becomes 2.
    if (flipX) col = usedX - 1 - col;
    if (flipY) row = usedY - 1 - row;
    RectTransform* rt = children[static_cast<std::size_t>(i)];
    // The position given is that of the pivot, so the cell's corner is moved in by the pivot's
    // share: a 100 x 100 cell at left 110, top 0 with a central pivot goes to (160, -50).
    const Vector2 p = rt->pivot();
    const float left = startX + (cellSize.x + spacing.x) * static_cast<float>(col);
    const float top = startY + (cellSize.y + spacing.y) * static_cast<float>(row);
    // Anchored at the grid's top-left corner; y grows upward, so cells go down from it.
    rt->SetPlacement({0, 1}, {0, 1}, {left + cellSize.x * p.x, -top - cellSize.y * (1 - p.y)},
                     cellSize);
  }
}

}  // namespace taman
