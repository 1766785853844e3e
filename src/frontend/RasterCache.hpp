// RasterCache: decoded raster pictures (PixelImage, e.g. the thumbnail of a saved painting) as
// textures of one SDL renderer. Raster pictures are immutable once shared, so one upload serves
// until the picture is no longer shown.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace taman {

class PixelImage;

class RasterCache {
 public:
  explicit RasterCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  [[nodiscard]] SDL_Texture* Get(const std::shared_ptr<const PixelImage>& image);
  // Ends a frame: drops textures not used for `keepFrames` frames.
  void EndFrame(std::uint64_t keepFrames = 120);
  [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<const PixelImage> keep;  // holds the address unique while cached
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::map<const PixelImage*, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace taman
