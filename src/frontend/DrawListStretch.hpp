// StretchedRasters: for SDL's software renderer, a picture's raster stretched once to the whole
// pixels it is drawn at. A copy that moves without changing size is then a plain 1:1 blend each
// frame instead of a stretch and a blend (the stretch is SDL's own, so the pixels are the same).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace taman {

class StretchedRasters {
 public:
  explicit StretchedRasters(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~StretchedRasters();
  StretchedRasters(const StretchedRasters&) = delete;
  StretchedRasters& operator=(const StretchedRasters&) = delete;

  // `texture` (the raster of `owner`) stretched to width x height; null when it cannot be made.
  // A new one holds its pixels only after Fill.
  [[nodiscard]] SDL_Texture* Get(const void* owner, SDL_Texture* texture, int width, int height);
  // Stretches the copies made since the last call: a raster may get its pixels only once the
  // frame is built.
  void Fill();
  // Keeps the copies not asked for since the last call as spares within a budget (a raster that
  // is gone cannot match one: its copies are told apart by TextureSerial).
  void EndFrame();
  static constexpr std::size_t kSpareBytes = 2u << 20;
  [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }

 private:
  struct Entry {
    SDL_Texture* stretched = nullptr;
    std::uint64_t serial = 0;  // of the raster it came from
    int sourceW = 0, sourceH = 0;
    bool used = false;
    std::uint64_t lastUsed = 0;
  };
  struct Pending {
    SDL_Texture* source;
    SDL_Texture* stretched;
    int width, height;
  };
  using Key = std::tuple<const void*, SDL_Texture*, int, int>;
  SDL_Renderer* renderer_;
  std::map<Key, Entry> entries_;
  std::vector<Pending> pending_;
  std::uint64_t frame_ = 0;
};

}  // namespace taman
