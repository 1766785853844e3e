/*
 * Turns texts into textures and remembers them by text and layout. A miss asks the start-raster
 * store first and the shaper second, then uploads the surface and frees it. Get stamps an entry
 * with the current frame number; EndFrame, called once a frame, advances that number and uses the
 * stamps to decide what goes.
 */
#include "frontend/TextCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "frontend/StartRasters.hpp"

namespace taman {

TextCache::TextCache(SDL_Renderer* renderer, TextShaper& shaper)
    : renderer_(renderer), shaper_(shaper) {}

// Must run before the renderer is destroyed, which would free these textures itself.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.shaped.texture) SDL_DestroyTexture(e.shaped.texture);
}

TextCache::Shaped TextCache::Get(const std::string& text, int pixelSize, float align, int wrapWidth,
                                 float lineSpacing) {
  if (text.empty() || pixelSize <= 0) return {};
  // Rounded to integers so equal layouts compare equal: align 0 / 0.5 / 1 becomes 0 / 1 / 2,
  // spacing counts in hundredths, and all widths that mean no wrapping become 0.
  Key key{text, pixelSize, static_cast<int>(std::lround(align * 2)), std::max(wrapWidth, 0),
          static_cast<int>(std::lround(lineSpacing * 100))};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry e;
    StartRasters* start = StartRasters::active();
    StartRasters::Raster kept;
    std::uint64_t startKey = 0;
    SDL_Surface* s = nullptr;
    if (start) {
      const TextShaper::Fonts& f = shaper_.fonts();
      startKey = StartRasters::Key("text", f.latin + '\n' + f.arabic + '\n' + text,
                                   {std::get<1>(key), std::get<2>(key), std::get<3>(key),
                                    std::get<4>(key), std::lround(f.arabicScale * 1000)});
      // The surface borrows the store's pixels, readable only until the next FrameDrawn or Finish;
      // the texture made below copies them, and freeing the surface leaves them alone.
      if (start->Find(startKey, kept))
        s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(kept.pixels), kept.width,
                                               kept.height, 32, kept.width * 4,
                                               SDL_PIXELFORMAT_ARGB8888);
    }
    if (!s) {
      s = shaper_.Render(text, pixelSize, align, wrapWidth, lineSpacing);
      if (s && start) start->Keep(startKey, s);
    }
    if (s) {
      e.shaped.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.shaped.width = s->w;
      e.shaped.height = s->h;
      SDL_FreeSurface(s);
      if (e.shaped.texture) {
        SDL_SetTextureBlendMode(e.shaped.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.shaped.texture, SDL_ScaleModeLinear);
      }
    }
    // A text that gave no surface is stored too, with a null texture, so it is not shaped again
    // each frame.
    it = entries_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.shaped;
}

void TextCache::EndFrame(std::uint64_t keepFrames) {
  ++frame_;
  // Texts not drawn for keepFrames (those of a scene left behind): the most recently drawn are
  // kept up to kSpareBytes, so a scene shown again does not shape its labels anew.
  std::vector<std::pair<std::uint64_t, Key>> spare;
  for (const auto& [key, e] : entries_)
    if (frame_ - e.lastUsed > keepFrames) spare.emplace_back(e.lastUsed, key);
  std::sort(spare.begin(), spare.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  spareBytes_ = 0;
  for (const auto& [used, key] : spare) {
    auto it = entries_.find(key);
    const std::size_t bytes = static_cast<std::size_t>(it->second.shaped.width) *
                              static_cast<std::size_t>(it->second.shaped.height) * 4;
    // A text too big for what is left is dropped but the loop goes on, so a smaller, older one may
    // still fit.
    if (spareBytes_ + bytes <= kSpareBytes) {
      spareBytes_ += bytes;
      continue;
    }
    if (it->second.shaped.texture) SDL_DestroyTexture(it->second.shaped.texture);
    entries_.erase(it);
  }
}

}  // namespace taman
