/*
 * Keeps copies of textures already stretched to a requested pixel size, so a repeated request gets
 * the same copy back. Get only creates the copy and queues it; its pixels are written when Fill
 * runs, so Fill has to come after the Get calls and before the copies are drawn. EndFrame then
 * closes the frame and destroys the unused copies that exceed a byte budget.
 */
#include "frontend/DrawListStretch.hpp"

#include <algorithm>

#include "frontend/DrawListShapes.hpp"

namespace taman {

StretchedRasters::~StretchedRasters() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.stretched);
}

SDL_Texture* StretchedRasters::Get(const void* owner, SDL_Texture* texture, int width, int height) {
  int sw = 0, sh = 0;
  if (!texture || width <= 0 || height <= 0 ||
      SDL_QueryTexture(texture, nullptr, nullptr, &sw, &sh) != 0)
    return nullptr;
  const Key key{owner, texture, width, height};
  const std::uint64_t serial = TextureSerial(texture);
  // The key holds the texture's address, which a later texture may take again, so a hit counts
  // only if serial and source size match too.
  if (auto it = entries_.find(key); it != entries_.end()) {
    // The same raster, not a new one at a freed one's address.
    if (it->second.serial == serial && it->second.sourceW == sw && it->second.sourceH == sh) {
      it->second.used = true;
      it->second.lastUsed = frame_;
      return it->second.stretched;
    }
    SDL_Texture* gone = it->second.stretched;
    // Drops the queued fill first, or Fill would set a destroyed texture as its target.
    std::erase_if(pending_, [gone](const Pending& p) { return p.stretched == gone; });
    SDL_DestroyTexture(gone);
    entries_.erase(it);
  }
  SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
  if (!out) return nullptr;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  // The stretch itself is done without blending, so the copy needs the source's mode to blend the
  // same way when drawn.
  SDL_SetTextureBlendMode(out, mode);
  entries_[key] = Entry{out, serial, sw, sh, true, frame_};
  pending_.push_back({texture, out, width, height});
  return out;
}

void StretchedRasters::Fill() {
  if (pending_.empty()) return;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  for (const Pending& p : pending_) {
    if (SDL_SetRenderTarget(renderer_, p.stretched) != 0) continue;
    // Copied as it is (no blending, no tint), stretched as SDL stretches a scaled copy.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(p.source, &mode);
    SDL_GetTextureColorMod(p.source, &r, &g, &b);
    SDL_GetTextureAlphaMod(p.source, &a);
    // Mode and tint belong to the source texture, so they are saved above and put back after the
    // copy.
    SDL_SetTextureBlendMode(p.source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(p.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(p.source, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect all{0, 0, p.width, p.height};
    SDL_RenderCopy(renderer_, p.source, nullptr, &all);
    SDL_RenderFlush(renderer_);
    SDL_SetTextureBlendMode(p.source, mode);
    SDL_SetTextureColorMod(p.source, r, g, b);
    SDL_SetTextureAlphaMod(p.source, a);
  }
  SDL_SetRenderTarget(renderer_, target);
  pending_.clear();
}

void StretchedRasters::EndFrame() {
  ++frame_;
  // Copies not drawn this frame are kept as spares, the most recently drawn first, within
  // kSpareBytes: a scene shown again finds its rasters' copies.
  std::vector<std::pair<std::uint64_t, Key>> spare;
  for (auto& [key, e] : entries_) {
    if (!e.used) spare.emplace_back(e.lastUsed, key);
    e.used = false;
  }
  std::sort(spare.begin(), spare.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::size_t bytes = 0;
  for (const auto& [last, key] : spare) {
    // Four bytes per pixel: a 100 by 50 copy counts 20000. Destroyed copies stay in the sum, so
    // once it passes the limit every older spare goes too, however small.
    bytes +=
        static_cast<std::size_t>(std::get<2>(key)) * static_cast<std::size_t>(std::get<3>(key)) * 4;
    if (bytes <= kSpareBytes) continue;
    auto it = entries_.find(key);
    SDL_DestroyTexture(it->second.stretched);
    entries_.erase(it);
  }
}

}  // namespace taman
