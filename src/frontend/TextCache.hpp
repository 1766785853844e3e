// TextCache: shaped texts as white textures of one SDL renderer (tinted when drawn), keyed by
// the text and how it is laid out, so a still label is shaped once. Unused ones are dropped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "frontend/TextShaper.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace taman {

class TextCache {
 public:
  struct Shaped {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  TextCache(SDL_Renderer* renderer, TextShaper& shaper);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // `align` 0 / 0.5 / 1 lines up the lines of a block; wrapWidth <= 0 does not wrap.
  [[nodiscard]] Shaped Get(const std::string& text, int pixelSize, float align, int wrapWidth,
                           float lineSpacing = 1);
  // Drops texts not drawn for `keepFrames` frames, but keeps the most recently drawn of them up
  // to kSpareBytes (a scene shown again finds its labels).
  void EndFrame(std::uint64_t keepFrames = 120);
  static constexpr std::size_t kSpareBytes = std::size_t{2} << 20;
  [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }
  [[nodiscard]] std::size_t spareBytes() const noexcept { return spareBytes_; }

 private:
  using Key = std::tuple<std::string, int, int, int, int>;
  struct Entry {
    Shaped shaped;
    std::uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  TextShaper& shaper_;
  std::map<Key, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::size_t spareBytes_ = 0;
};

}  // namespace taman
