#include "shell/ActivityTilesFit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace taman {

namespace {

int RowsFor(int count, int columns) { return (count + columns - 1) / columns; }

Vector2 Used(const TileGridShape& g, int columns, int rows) {
  return {static_cast<float>(columns) * g.cell.x + static_cast<float>(columns - 1) * g.spacing.x,
          static_cast<float>(rows) * g.cell.y + static_cast<float>(rows - 1) * g.spacing.y};
}

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 0.01f;  // sharing an edge is not overlapping
  return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width &&
         a.y + kTouch < b.y + b.height && b.y + kTouch < a.y + a.height;
}

}  // namespace

Rect TileRectIn(const TileGridShape& g, Rect area, int columns, float scale, int count, int index) {
  // As the grid does it: the used block sits in the padded area by the alignment, and a short
  // last row starts at the left of the block.
  const int usedX = std::clamp(columns, 1, std::max(1, count));
  const Vector2 used = Used(g, usedX, RowsFor(count, columns));
  const Vector2 own{area.width / scale, area.height / scale};
  const float startX =
      g.padLeft + (own.x - used.x - g.padLeft - g.padRight) * HorizontalFraction(g.alignment);
  const float startY =
      g.padTop + (own.y - used.y - g.padTop - g.padBottom) * VerticalFractionFromTop(g.alignment);
  const int col = index % columns, row = index / columns;
  const float left = startX + (g.cell.x + g.spacing.x) * static_cast<float>(col);
  const float top = startY + (g.cell.y + g.spacing.y) * static_cast<float>(row);
  const float areaTop = area.y + area.height;
  return {area.x + left * scale, areaTop - (top + g.cell.y) * scale, g.cell.x * scale,
          g.cell.y * scale};
}

bool TilesFit(const TileGridShape& g, Rect area, const std::vector<Rect>& clear, int columns,
              float scale, int count) {
  if (columns < 1 || scale <= 0) return false;
  const Vector2 used = Used(g, std::min(columns, count), RowsFor(count, columns));
  constexpr float kSlack = 0.01f;
  if ((used.x + g.padLeft + g.padRight) * scale > area.width + kSlack ||
      (used.y + g.padTop + g.padBottom) * scale > area.height + kSlack)
    return false;
  for (int i = 0; i < count; ++i) {
    const Rect tile = TileRectIn(g, area, columns, scale, count, i);
    for (const Rect& c : clear)
      if (Overlap(tile, c)) return false;
  }
  return true;
}

TileFit FitTiles(const TileGridShape& g, Rect area, const std::vector<Rect>& clear, int count,
                 int preferredColumns, float minScale) {
  TileFit best;
  if (count < 1 || g.cell.x <= 0 || g.cell.y <= 0) return best;
  for (int columns = 1; columns <= count; ++columns) {
    const Vector2 used = Used(g, columns, RowsFor(count, columns));
    const float byWidth = area.width / (used.x + g.padLeft + g.padRight);
    // More columns only make the rows wider: none of them can do better.
    if (byWidth < minScale || byWidth < best.scale) break;
    float scale = std::min({1.0f, byWidth, area.height / (used.y + g.padTop + g.padBottom)});
    // Down in small steps until the tiles miss what must stay clear: a tile can clear the cat
    // at one scale and not at a slightly smaller one, so no halving search.
    const float step = scale / 256;
    bool fits = false;
    for (; scale >= minScale && scale + 1e-4f >= best.scale; scale -= step)
      if (TilesFit(g, area, clear, columns, scale, count)) {
        fits = true;
        break;
      }
    if (!fits) continue;
    const bool nearer =
        std::abs(columns - preferredColumns) < std::abs(best.columns - preferredColumns);
    if (best.columns == 0 || scale > best.scale + 1e-4f || nearer) best = {columns, scale};
  }
  return best;
}

}  // namespace taman
