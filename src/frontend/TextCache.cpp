#include "frontend/TextCache.hpp"

#include <SDL.h>

#include <cmath>

namespace taman {

TextCache::TextCache(SDL_Renderer* renderer, TextShaper& shaper)
    : renderer_(renderer), shaper_(shaper) {}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.shaped.texture) SDL_DestroyTexture(e.shaped.texture);
}

TextCache::Shaped TextCache::Get(const std::string& text, int pixelSize, float align, int wrapWidth,
                                 float lineSpacing) {
  if (text.empty() || pixelSize <= 0) return {};
  Key key{text, pixelSize, static_cast<int>(std::lround(align * 2)), std::max(wrapWidth, 0),
          static_cast<int>(std::lround(lineSpacing * 100))};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry e;
    if (SDL_Surface* s = shaper_.Render(text, pixelSize, align, wrapWidth, lineSpacing)) {
      e.shaped.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.shaped.width = s->w;
      e.shaped.height = s->h;
      SDL_FreeSurface(s);
      if (e.shaped.texture) {
        SDL_SetTextureBlendMode(e.shaped.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.shaped.texture, SDL_ScaleModeLinear);
      }
    }
    it = entries_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.shaped;
}

void TextCache::EndFrame(std::uint64_t keepFrames) {
  ++frame_;
  std::erase_if(entries_, [&](auto& kv) {
    if (frame_ - kv.second.lastUsed <= keepFrames) return false;
    if (kv.second.shaped.texture) SDL_DestroyTexture(kv.second.shaped.texture);
    return true;
  });
}

}  // namespace taman
