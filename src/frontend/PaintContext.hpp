// PaintContext: what the painters share while they turn one frame of the world into a DrawList:
// the texture caches of the renderer and the screen size in pixels.
#pragma once

#include "frontend/DrawList.hpp"
#include "frontend/DrawListStretch.hpp"
#include "frontend/PaintingTextures.hpp"
#include "frontend/PictureCache.hpp"
#include "frontend/RasterCache.hpp"
#include "frontend/TextCache.hpp"
#include "frontend/TextShaper.hpp"

namespace taman {

struct PaintContext {
  PictureCache& pictures;
  TextCache& texts;
  TextShaper& shaper;
  PaintingTextures& paintings;
  RasterCache& rasters;
  DrawList& out;
  int width = 0;  // screen pixels
  int height = 0;
  StretchedRasters* stretched = nullptr;  // with SDL's software renderer only
  // Engine screen points (origin bottom-left) to SDL pixels (origin top-left).
  [[nodiscard]] SDL_FPoint ToSdl(float x, float y) const noexcept {
    return {x, static_cast<float>(height) - y};
  }
};

// With SDL's software renderer, draws `texture` (made for `owner`) over an unturned quad from a
// copy stretched once to the whole pixels it covers; false when it is not drawn that way.
bool PaintStretched(PaintContext& ctx, SDL_Texture* texture, const void* owner, const Quad& quad,
                    Color color);

// Draws `picture` over `quad`, tinted by `color` and mirrored as asked.
void PaintPicture(PaintContext& ctx, const VectorPictureRef& picture, const Quad& quad, Color color,
                  bool flipX = false, bool flipY = false);

// Draws a shaped text block into `frame` (a quad whose sides are `frameW` x `frameH` units),
// placed by fractions (hx: 0 left .. 1 right; vy: 0 top .. 1 bottom) and aligned the same way,
// at `unitPixels` screen pixels per unit of `fontSize`. Wraps to the frame's width if asked.
void PaintText(PaintContext& ctx, const std::string& text, float fontSize, float lineSpacing,
               const Quad& frame, float frameW, float frameH, float hx, float vy, bool wrap,
               Color color);

}  // namespace taman
