// PaintingTextures: the colouring canvases' finished pictures as textures of one SDL renderer.
// A texture is made once per page size; when a canvas's version moves only its dirty rectangle
// is composed again, straight into the texture, so a stroke costs the few pixels it touched.
#pragma once

#include <cstdint>
#include <map>

#include "platform/Ref.hpp"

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

  // The texture of the canvas's picture, brought up to date.
  [[nodiscard]] Shown Get(ColoringCanvas& canvas);
  // Ends a frame: drops the textures of canvases not drawn in it.
  void EndFrame();

 private:
  struct Entry {
    Ref<ColoringCanvas> owner;  // a new canvas at a freed one's address starts afresh
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t version = 0;
    bool used = false;
  };
  SDL_Renderer* renderer_;
  std::map<const ColoringCanvas*, Entry> entries_;
};

}  // namespace taman
