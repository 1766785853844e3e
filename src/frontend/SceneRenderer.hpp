// SceneRenderer: draws a World with one SDL renderer, the window's or an offscreen surface's, so
// a screenshot shows exactly what the window shows. A frame is first built as a DrawList; when it
// matches the last one drawn the caller may skip drawing and presenting. When only its last
// commands change (a still screen with a character moving on top), the shared first commands are
// copied from a snapshot instead of drawn again: the software renderer spends a frame blending.
#pragma once

#include <SDL.h>

#include <cstdint>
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
  ~SceneRenderer();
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
  // Whether shared leading commands may come from the snapshot (on by default).
  void UseSnapshots(bool on) noexcept { snapshots_ = on; }
  // Frames that drew their leading commands from the snapshot.
  [[nodiscard]] std::uint64_t snapshotFrames() const noexcept { return snapshotFrames_; }

 private:
  // Draws next_'s first `count` commands into the snapshot; false if the renderer cannot.
  bool TakeSnapshot(std::size_t count);

  SDL_Renderer* renderer_;
  std::uint64_t seenLoads_ = 0;  // the scene load the last frame belonged to
  bool sceneChanged_ = false;
  TextShaper shaper_;
  PictureCache pictures_;
  TextCache texts_;
  PaintingTextures paintings_;
  RasterCache rasters_;
  DrawList next_;
  DrawList drawn_;
  bool anyDrawn_ = false;
  bool snapshots_ = true;
  SDL_Texture* snapshot_ = nullptr;  // what snapshotList_'s first snapshotCount_ commands draw
  DrawList snapshotList_;
  std::size_t snapshotCount_ = 0;
  std::uint64_t snapshotFrames_ = 0;
};

}  // namespace taman
