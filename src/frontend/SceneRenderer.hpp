// SceneRenderer: draws a World with one SDL renderer, the window's or an offscreen surface's, so
// a screenshot shows exactly what the window shows. A frame is first built as a DrawList; when it
// matches the last one drawn the caller may skip drawing and presenting. When a few commands
// change (a character moving on a still screen), only the rectangles they cover are drawn again
// over what the target still shows; when only the last commands change over most of the screen,
// the shared first commands are copied from a snapshot: the software renderer spends a frame
// blending.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/DrawList.hpp"
#include "frontend/DrawListShapes.hpp"
#include "frontend/DrawListStretch.hpp"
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
  // Whether a frame may redraw only its damaged rectangles (on by default). Only for a target
  // that keeps its pixels from one frame to the next.
  void UseDamage(bool on) noexcept { damageDrawing_ = on; }
  // Whether unturned copies are kept in whole pixels as the software renderer draws them (on for
  // a software renderer): a move of less than a pixel is then no change.
  void UseSnapping(bool on) noexcept;
  // Whether unturned 1:1 blends skip their see-through margins and copy their opaque core (on
  // for a software renderer; off, every copy is drawn by SDL whole, as it comes).
  void UseShapes(bool on) noexcept;
  // The next frame is drawn whole (the target lost its pixels).
  void Invalidate() noexcept { invalid_ = true; }
  // What the last Draw changed: the whole target, or only damage().
  [[nodiscard]] bool drewWhole() const noexcept { return drewWhole_; }
  [[nodiscard]] const std::vector<SDL_Rect>& damage() const noexcept { return damage_; }
  // Frames drawn as damaged rectangles only.
  [[nodiscard]] std::uint64_t damageFrames() const noexcept { return damageFrames_; }
  // Frames that drew their leading commands from the snapshot.
  [[nodiscard]] std::uint64_t snapshotFrames() const noexcept { return snapshotFrames_; }

 private:
  // Draws only the rectangles that changed since the last frame; false when it would not pay.
  bool DrawDamage();
  void DrawWhole();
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
  StretchedRasters stretched_;
  TextureShapes shapes_;
  bool snapping_ = false;
  DrawList next_;
  DrawList drawn_;
  bool anyDrawn_ = false;
  bool snapshots_ = true;
  SDL_Texture* snapshot_ = nullptr;  // what snapshotList_'s first snapshotCount_ commands draw
  DrawList snapshotList_;
  std::size_t snapshotCount_ = 0;
  std::uint64_t snapshotFrames_ = 0;
  bool damageDrawing_ = true;
  bool invalid_ = false;
  bool drewWhole_ = true;
  std::vector<SDL_Rect> damage_;
  std::uint64_t damageFrames_ = 0;
};

}  // namespace taman
