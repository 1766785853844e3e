/*
 * Keeps a streaming texture for each canvas on show and brings it up to the canvas's version on
 * request. Get marks the entry as used, makes the texture again if the shown or page size differs,
 * and redraws pixels only when needed. EndFrame drops the entries left unmarked and clears the
 * other marks, so it has to follow all of a frame's Get calls.
 */
#include "frontend/PaintingTextures.hpp"

#include <SDL.h>

#include "platform/canvas/ColoringCanvas.hpp"

namespace taman {

PaintingTextures::~PaintingTextures() {
  for (auto& [canvas, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

PaintingTextures::Shown PaintingTextures::Get(ColoringCanvas& owner, int width, int height) {
  Entry& e = entries_[&owner];
  e.used = true;
  // The map key is only an address; an empty owner means the entry is new or its canvas is gone,
  // so anything it held is dropped.
  if (!e.owner) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = Entry{};
    e.owner = Ref<ColoringCanvas>(owner);
    e.used = true;
  }
  PaintingCanvas& canvas = owner.canvas();
  const int pw = canvas.width(), ph = canvas.height();
  if (pw <= 0 || ph <= 0 || width <= 0 || height <= 0) return {};
  const bool fresh =
      !e.texture || e.width != width || e.height != height || e.pageW != pw || e.pageH != ph;
  if (fresh) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    // The software renderer's own format: the frame's copy is a plain one.
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
    if (!e.texture) return {};
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);  // the composite is opaque
    e.width = width;
    e.height = height;
    e.pageW = pw;
    e.pageH = ph;
    e.scaler.Reset(pw, ph, width, height);
  }
  if (fresh || e.version != canvas.version()) {
    const IntRect dirty = canvas.TakeDirtyRect();
    // A new texture has no valid pixels yet, so it takes the whole shown area whatever the dirty
    // rectangle says.
    const IntRect area = fresh ? e.scaler.shownBounds() : e.scaler.ShownArea(dirty);
    if (!area.empty()) {
      const SDL_Rect r{area.x, area.y, area.w, area.h};
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(e.texture, &r, &pixels, &pitch) != 0) return {};
      // Locked pixels are write-only and start at the area's corner. The pitch comes in bytes and
      // is passed on in pixels: 1280 becomes 320.
      e.scaler.Draw(canvas, area, static_cast<std::uint32_t*>(pixels),
                    std::size_t(pitch) / sizeof(std::uint32_t));
      SDL_UnlockTexture(e.texture);
    }
    // Also recorded when the area is empty: a change that reaches no shown pixel needs no drawing.
    e.version = canvas.version();
  }
  return {e.texture, e.version};
}

void PaintingTextures::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace taman
