// WorldPainter: draws the world as the cameras see it, each camera in depth order clearing its
// viewport and drawing the render list (vector pictures, world texts, lines, particles) in the
// engine's draw order.
#pragma once

namespace taman {

class World;
class Camera;
struct PaintContext;

class WorldPainter {
 public:
  static void Paint(World& world, PaintContext& ctx);
};

}  // namespace taman
