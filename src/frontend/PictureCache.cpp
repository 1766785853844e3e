#include "frontend/PictureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/SvgImage.hpp"
#include "platform/DevLog.hpp"

namespace taman {

namespace {
// A raster serves sizes from 0.85 to 1.2 times its own; beyond that it would blur or waste.
constexpr float kReuseBelow = 0.85f;
constexpr float kReuseAbove = 1.2f;
constexpr int kMaxSide = 4096;
}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, DevLog* log) : renderer_(renderer), log_(log) {}

PictureCache::~PictureCache() {
  for (auto& [key, e] : entries_)
    for (Raster& r : e.rasters) SDL_DestroyTexture(r.texture);
}

SDL_Texture* PictureCache::Get(const VectorPictureRef& picture, float width, float height) {
  if (!picture || !(width >= 1) || !(height >= 1)) return nullptr;
  Entry& e = entries_[picture.get()];
  e.lastUsed = frame_;
  if (!e.keep) e.keep = picture;
  if (e.failed) return nullptr;
  if (!e.svg) {
    std::string error;
    e.svg = SvgImage::Parse(picture->text(), &error);
    if (!e.svg) {
      e.failed = true;
      if (log_) log_->Write("cannot draw " + picture->path().string() + ": " + error);
      return nullptr;
    }
  }
  // Very large requests are drawn from a capped raster, scaled up.
  const float cap = std::min(1.0f, kMaxSide / std::max(width, height));
  const int w = std::max(1, static_cast<int>(std::lround(width * cap)));
  const int h = std::max(1, static_cast<int>(std::lround(height * cap)));
  for (Raster& r : e.rasters) {
    const float fx = static_cast<float>(w) / r.width, fy = static_cast<float>(h) / r.height;
    if (fx >= kReuseBelow && fx <= kReuseAbove && fy >= kReuseBelow && fy <= kReuseAbove) {
      r.lastUsed = frame_;
      return r.texture;
    }
  }
  SDL_Surface* surface = e.svg->Rasterize(w, h);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  ++rasterisations_;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  // A picture shown at a new size usually stops being shown at the old one: keep at most three.
  if (e.rasters.size() >= 3) {
    auto oldest =
        std::min_element(e.rasters.begin(), e.rasters.end(),
                         [](const Raster& a, const Raster& b) { return a.lastUsed < b.lastUsed; });
    SDL_DestroyTexture(oldest->texture);
    e.rasters.erase(oldest);
  }
  e.rasters.push_back({texture, w, h, frame_});
  return texture;
}

void PictureCache::EndFrame(std::uint64_t keepFrames) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    std::erase_if(e.rasters, [&](Raster& r) {
      if (frame_ - r.lastUsed <= keepFrames) return false;
      SDL_DestroyTexture(r.texture);
      return true;
    });
    if (frame_ - e.lastUsed > keepFrames * 4 && e.rasters.empty())
      it = entries_.erase(it);
    else
      ++it;
  }
}

std::size_t PictureCache::rasterCount() const noexcept {
  std::size_t n = 0;
  for (const auto& [key, e] : entries_) n += e.rasters.size();
  return n;
}

}  // namespace taman
