#include "frontend/PaintingTextures.hpp"

#include <SDL.h>

#include "platform/canvas/ColoringCanvas.hpp"

namespace taman {

PaintingTextures::~PaintingTextures() {
  for (auto& [canvas, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

PaintingTextures::Shown PaintingTextures::Get(ColoringCanvas& owner) {
  Entry& e = entries_[&owner];
  e.used = true;
  if (!e.owner) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = Entry{};
    e.owner = Ref<ColoringCanvas>(owner);
    e.used = true;
  }
  PaintingCanvas& canvas = owner.canvas();
  const int w = canvas.width(), h = canvas.height();
  if (w <= 0 || h <= 0) return {};
  const bool fresh = !e.texture || e.width != w || e.height != h;
  if (fresh) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    // Pixels are bytes r, g, b, a in memory order.
    e.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!e.texture) return {};
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);  // the composite is opaque
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    e.width = w;
    e.height = h;
  }
  if (fresh || e.version != canvas.version()) {
    IntRect dirty = canvas.TakeDirtyRect().Intersected({0, 0, w, h});
    if (fresh) dirty = {0, 0, w, h};
    if (!dirty.empty()) {
      // The picture is composed straight into the texture's pixels: no page-sized copy of
      // it is kept beside the texture.
      const SDL_Rect r{dirty.x, dirty.y, dirty.w, dirty.h};
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(e.texture, &r, &pixels, &pitch) != 0) return {};
      canvas.ComposeInto(static_cast<Rgba*>(pixels), std::size_t(pitch) / sizeof(Rgba), dirty);
      SDL_UnlockTexture(e.texture);
    }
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
