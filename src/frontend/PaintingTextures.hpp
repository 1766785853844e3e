// PaintingTextures: the colouring canvases' finished pictures as textures of one SDL renderer,
// each at the size it is shown (PageScaler), so a frame copies it 1:1 and no page-sized texture
// is held. A texture is made again when the shown size changes; when a canvas's version moves
// only the shown pixels its dirty rectangle reaches are drawn again, straight into the texture.
#pragma once

#include <cstdint>
#include <map>

#include "platform/Ref.hpp"
#include "platform/canvas/PageScaler.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace taman {

class ColoringCanvas;

class PaintingTextures {
 public:
  struct Shown {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;  // the canvas version the texture shows
  };

  explicit PaintingTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PaintingTextures();
  PaintingTextures(const PaintingTextures&) = delete;
  PaintingTextures& operator=(const PaintingTextures&) = delete;

  // The texture of the canvas's picture shown at width x height, brought up to date.
  [[nodiscard]] Shown Get(ColoringCanvas& canvas, int width, int height);
  // Ends a frame: drops the textures of canvases not drawn in it.
  void EndFrame();

 private:
  struct Entry {
    Ref<ColoringCanvas> owner;  // a new canvas at a freed one's address starts afresh
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // shown
    int pageW = 0, pageH = 0;
    PageScaler scaler;
    std::uint64_t version = 0;
    bool used = false;
  };
  SDL_Renderer* renderer_;
  std::map<const ColoringCanvas*, Entry> entries_;
};

}  // namespace taman
