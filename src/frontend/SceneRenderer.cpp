#include "frontend/SceneRenderer.hpp"

#include "frontend/PaintContext.hpp"
#include "frontend/UiPainter.hpp"
#include "frontend/WorldPainter.hpp"
#include "platform/World.hpp"

namespace taman {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, DevLog* log)
    : renderer_(renderer),
      pictures_(renderer, log),
      texts_(renderer, shaper_),
      paintings_(renderer),
      rasters_(renderer) {}

bool SceneRenderer::Prepare(World& world, int width, int height) {
  next_.Reset(width, height);
  PaintContext ctx{pictures_, texts_, shaper_, paintings_, rasters_, next_, width, height};
  WorldPainter::Paint(world, ctx);
  UiPainter::Paint(world, ctx);
  return !anyDrawn_ || !next_.SameAs(drawn_);
}

void SceneRenderer::Draw() {
  next_.Execute(renderer_);
  next_.Swap(drawn_);
  anyDrawn_ = true;
  pictures_.EndFrame();
  texts_.EndFrame();
  paintings_.EndFrame();
  rasters_.EndFrame();
}

void SceneRenderer::Render(World& world, int width, int height) {
  Prepare(world, width, height);
  Draw();
}

}  // namespace taman
