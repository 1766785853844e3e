// Fitting home's grid of tiles to its area when the tiles outnumber the room the scene gives
// them: the grid keeps its cells' shape and is drawn smaller as a whole, with the column count
// that lets it be largest while every tile stays inside the area and off what must stay clear
// (the cat, who takes the taps that land on him).
#pragma once

#include <vector>

#include "platform/Math.hpp"
#include "platform/ui/Rect.hpp"
#include "platform/ui/TextAnchor.hpp"

namespace taman {

// A grid filled row by row from the top-left, in its own units, with `padding` as left, right,
// top, bottom.
struct TileGridShape {
  Vector2 cell, spacing;
  float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct TileFit {
  int columns = 0;  // 0: nothing fits
  float scale = 0;  // canvas units per grid unit, at most 1
};

// Where tile `index` of `count` lies, in the area's units (y up), when the grid fills `area`
// drawn at `scale` with `columns` per row.
[[nodiscard]] Rect TileRectIn(const TileGridShape& grid, Rect area, int columns, float scale,
                              int count, int index);

// Whether `count` tiles laid out so all lie inside `area` and off every rectangle of `clear`.
[[nodiscard]] bool TilesFit(const TileGridShape& grid, Rect area, const std::vector<Rect>& clear,
                            int columns, float scale, int count);

// The largest scale (at most 1, at least `minScale`) and its column count at which `count` tiles
// fit; columns 0 when none does. Ties go to the column count nearest `preferredColumns`.
[[nodiscard]] TileFit FitTiles(const TileGridShape& grid, Rect area, const std::vector<Rect>& clear,
                               int count, int preferredColumns, float minScale);

}  // namespace taman
