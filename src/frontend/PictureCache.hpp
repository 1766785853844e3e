// PictureCache: SVG pictures as textures of one SDL renderer, rasterised with librsvg at the size
// they are shown. A raster is reused while the shown size stays close to it and made again when
// the size changes a lot; rasters unused for a while are dropped. The software renderer turns a
// texture slowly (several ms for a card-sized picture), so there a turned picture is drawn turned
// into a raster of its own, at steps of kTurnStep degrees, and that raster is drawn unturned.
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
  // Whether turned pictures should come from GetTurned (the renderer is the software one).
  [[nodiscard]] bool turnsInRaster() const noexcept { return turnsInRaster_; }
  // `picture` at width x height turned by `degrees` (clockwise on screen, rounded to kTurnStep)
  // inside its bounding box, whose size in the same units as width and height is written to
  // boxWidth x boxHeight. Null if it cannot be drawn.
  [[nodiscard]] SDL_Texture* GetTurned(const VectorPictureRef& picture, float width, float height,
                                       double degrees, float* boxWidth, float* boxHeight);
  static constexpr double kTurnStep = 0.5;
  // Requests in a row for one size a near raster serves before that size gets its own raster.
  static constexpr int kSettleAsks = 30;
  // While its angle keeps changing, a picture is drawn at steps of kMovingTurnStep: a wagging
  // tail then needs a dozen rasters, kept from one wag to the next, and stops rasterising; once
  // it stays still it gets its own raster at kTurnStep.
  static constexpr double kMovingTurnStep = 2.0;
  // Turned rasters kept per picture, and their bytes; a full spin, or a large picture, is drawn
  // afresh.
  static constexpr std::size_t kTurnedRasters = 24;
  static constexpr std::size_t kTurnedBytes = std::size_t{6} << 20;
  // Ends a frame. Rasters not used for `keepFrames` frames become spare, and the most recently
  // used spare ones are kept up to spareBudget() bytes (the rest go), so coming back to a scene
  // draws its first frame without rasterising. A spare raster used again is in use again.
  void EndFrame(std::uint64_t keepFrames = 180);
  static constexpr std::size_t kSpareBytes = std::size_t{8} << 20;
  void SetSpareBudget(std::size_t bytes) noexcept { spareBudget_ = bytes; }
  [[nodiscard]] std::size_t spareBudget() const noexcept { return spareBudget_; }
  // Rasters in use (drawn within keepFrames) and their bytes of pixels (4 a pixel); the spare
  // ones are counted apart.
  [[nodiscard]] std::size_t rasterCount() const noexcept;
  [[nodiscard]] std::size_t rasterBytes() const noexcept;
  [[nodiscard]] std::size_t spareCount() const noexcept;
  [[nodiscard]] std::size_t spareBytes() const noexcept { return spareBytes_; }
  [[nodiscard]] std::uint64_t rasterisations() const noexcept { return rasterisations_; }

 private:
  struct Raster {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the picture's size before it is turned
    std::uint64_t lastUsed = 0;
    long turn = 0;  // in steps of kTurnStep; 0 for an unturned raster
    int boxWidth = 0, boxHeight = 0;
    bool spare = false;
  };
  struct Entry {
    VectorPictureRef keep;  // holds the picture so its address stays unique while cached
    std::unique_ptr<SvgImage> svg;
    bool failed = false;
    std::vector<Raster> rasters;
    std::uint64_t lastUsed = 0;
    int askedWidth = 0, askedHeight = 0;  // the last size served by a near raster
    int askedTimes = 0;                   // how many requests in a row asked for it
    double lastDegrees = 0;               // the angle GetTurned was last asked for
  };

  // The entry of `picture` with its document parsed, or null when it cannot be drawn.
  Entry* Open(const VectorPictureRef& picture);
  bool Parse(Entry& e);
  void Use(Raster& r);
  [[nodiscard]] static std::size_t Bytes(const Raster& r) noexcept;
  SDL_Texture* Find(Entry& e, float width, float height, long turn, Raster** found);

  SDL_Renderer* renderer_;
  DevLog* log_;
  bool turnsInRaster_ = false;
  std::map<const VectorPicture*, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t rasterisations_ = 0;
  std::size_t spareBytes_ = 0;
  std::size_t spareBudget_ = kSpareBytes;
};

}  // namespace taman
