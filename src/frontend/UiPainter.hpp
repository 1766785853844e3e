// UiPainter: draws the screen canvases over the world, lowest sorting order first, each graphic
// (images, texts) over its rectangle in the canvas's draw order, tinted by its colour and by the
// state tint of the control it belongs to.
#pragma once

namespace taman {

class World;
struct PaintContext;

class UiPainter {
 public:
  static void Paint(World& world, PaintContext& ctx);
};

}  // namespace taman
