// PictureCache: SVG pictures as textures of one SDL renderer, rasterised with librsvg at the size
// they are shown. A raster is reused while the shown size stays close to it and made again when
// the size changes a lot; rasters unused for a while are dropped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/VectorPicture.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace taman {

class SvgImage;
class DevLog;

class PictureCache {
 public:
  explicit PictureCache(SDL_Renderer* renderer, DevLog* log = nullptr);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // A texture of `picture` for drawing at width x height pixels; null if it cannot be drawn.
  [[nodiscard]] SDL_Texture* Get(const VectorPictureRef& picture, float width, float height);
  // Ends a frame: drops rasters not used for `keepFrames` frames.
  void EndFrame(std::uint64_t keepFrames = 180);
  [[nodiscard]] std::size_t rasterCount() const noexcept;
  [[nodiscard]] std::uint64_t rasterisations() const noexcept { return rasterisations_; }

 private:
  struct Raster {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  struct Entry {
    VectorPictureRef keep;  // holds the picture so its address stays unique while cached
    std::unique_ptr<SvgImage> svg;
    bool failed = false;
    std::vector<Raster> rasters;
    std::uint64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  DevLog* log_;
  std::map<const VectorPicture*, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t rasterisations_ = 0;
};

}  // namespace taman
