#include "frontend/DrawListStretch.hpp"

namespace taman {

StretchedRasters::~StretchedRasters() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.stretched);
}

SDL_Texture* StretchedRasters::Get(const void* owner, SDL_Texture* texture, int width,
                                   int height) {
  int sw = 0, sh = 0;
  if (!texture || width <= 0 || height <= 0 ||
      SDL_QueryTexture(texture, nullptr, nullptr, &sw, &sh) != 0)
    return nullptr;
  const Key key{owner, texture, width, height};
  if (auto it = entries_.find(key); it != entries_.end()) {
    if (it->second.sourceW == sw && it->second.sourceH == sh) {
      it->second.used = true;
      return it->second.stretched;
    }
    SDL_DestroyTexture(it->second.stretched);
    entries_.erase(it);
  }
  SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
  if (!out) return nullptr;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, out) == 0;
  if (ok) {
    // Copied as it is (no blending, no tint), stretched as SDL stretches a scaled copy.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Rect all{0, 0, width, height};
    ok = SDL_RenderCopy(renderer_, texture, nullptr, &all) == 0;
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
  }
  if (!ok) {
    SDL_DestroyTexture(out);
    return nullptr;
  }
  SDL_SetTextureBlendMode(out, mode);
  entries_[key] = Entry{out, sw, sh, true};
  return out;
}

void StretchedRasters::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      SDL_DestroyTexture(it->second.stretched);
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace taman
