// SceneRenderer: draws a World with one SDL renderer, the window's or an offscreen surface's, so
// a screenshot shows exactly what the window shows. A frame is first built as a DrawList; when it
// matches the last one drawn the caller may skip drawing and presenting.
#pragma once

#include <SDL.h>

#include <memory>

#include "frontend/DrawList.hpp"
#include "frontend/PaintingTextures.hpp"
#include "frontend/PictureCache.hpp"
#include "frontend/RasterCache.hpp"
#include "frontend/TextCache.hpp"
#include "frontend/TextShaper.hpp"

namespace taman {

class World;

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, DevLog* log);
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds the frame for a width x height pixel target; true when it differs from the frame
  // drawn last (or nothing was drawn yet).
  bool Prepare(World& world, int width, int height);
  // Draws the prepared frame onto the renderer's target (the caller presents it).
  void Draw();
  // Both, always drawing.
  void Render(World& world, int width, int height);

  [[nodiscard]] SDL_Renderer* renderer() const noexcept { return renderer_; }
  [[nodiscard]] PictureCache& pictures() noexcept { return pictures_; }
  [[nodiscard]] TextCache& texts() noexcept { return texts_; }
  [[nodiscard]] TextShaper& shaper() noexcept { return shaper_; }
  [[nodiscard]] const DrawList& lastDrawn() const noexcept { return drawn_; }

 private:
  SDL_Renderer* renderer_;
  TextShaper shaper_;
  PictureCache pictures_;
  TextCache texts_;
  PaintingTextures paintings_;
  RasterCache rasters_;
  DrawList next_;
  DrawList drawn_;
  bool anyDrawn_ = false;
};

}  // namespace taman
