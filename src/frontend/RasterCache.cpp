/*
 * Uploads a picture to a texture on its first request and hands the same texture out afterwards.
 * Get stamps the entry with the frame counter and EndFrame advances it, so textures only age out
 * if EndFrame runs after the frame's requests.
 */
#include "frontend/RasterCache.hpp"

#include <SDL.h>

#include "platform/canvas/PixelImage.hpp"

namespace taman {

RasterCache::~RasterCache() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* RasterCache::Get(const std::shared_ptr<const PixelImage>& image) {
  if (!image || image->empty()) return nullptr;
  auto [it, added] = entries_.try_emplace(image.get());
  Entry& e = it->second;
  e.lastUsed = frame_;
  if (added) {
    e.keep = image;
    // Pixels are bytes r, g, b, a in memory order, with straight alpha.
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  image->width(), image->height());
    // A failed creation stays cached as null, so it is not tried again until the entry ages out.
    if (e.texture) {
      SDL_UpdateTexture(e.texture, nullptr, image->data(),
                        static_cast<int>(image->width() * sizeof(Rgba)));
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
  }
  return e.texture;
}

void RasterCache::EndFrame(std::uint64_t keepFrames) {
  ++frame_;
  std::erase_if(entries_, [&](auto& kv) {
    // With keepFrames 1, a texture used in the frame just ended has age 1 and stays.
    if (frame_ - kv.second.lastUsed <= keepFrames) return false;
    if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
    return true;
  });
}

}  // namespace taman
