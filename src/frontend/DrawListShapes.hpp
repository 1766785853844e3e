// TextureShapes: for SDL's software renderer, which part of a texture is see-through and which is
// opaque. A 1:1 blend of it then skips the fully see-through margins (blending leaves those
// pixels as they are) and draws its largest opaque rectangle as a plain copy (blending an opaque
// pixel writes it as it is, tint included), so SDL's own blits still make every pixel. A tinted
// copy (SDL tints pixel by pixel, slowly) fills the core's largest rectangle of one colour with
// that colour tinted instead.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace taman {

// A number no other texture of this run had, kept in the texture's user data: unlike its
// address, which a texture made after another was destroyed may take again.
[[nodiscard]] std::uint64_t TextureSerial(SDL_Texture* texture);

class TextureShapes {
 public:
  struct Shape {
    SDL_Rect visible{};  // the pixels that are not fully see-through (w = 0: none)
    SDL_Rect core{};     // an opaque rectangle inside it (w = 0: none worth copying)
    SDL_Rect solid{};    // a rectangle of one colour inside the core (w = 0: none worth filling)
    std::uint32_t colour = 0;  // of `solid`, ARGB
  };

  explicit TextureShapes(SDL_Renderer* renderer) : renderer_(renderer) {}
  TextureShapes(const TextureShapes&) = delete;
  TextureShapes& operator=(const TextureShapes&) = delete;

  // Reads the pixels of a texture not yet known (once in its life, in the second frame that draws
  // it). Must run before drawing begins: it switches the render target.
  void Learn(SDL_Texture* texture);
  // The shape of a texture Learn has seen; null when unknown or not worth using.
  [[nodiscard]] const Shape* Find(SDL_Texture* texture) const;
  // Forgets the textures least recently asked for beyond a bound (they may be gone).
  void EndFrame();

  // The shape of `pixels` (ARGB8888, `pitch` in pixels), with no core or solid rectangle of fewer
  // than `smallestCore` pixels: below that the copies it splits a blend into cost more than they
  // save.
  [[nodiscard]] static Shape Measure(const std::uint32_t* pixels, int width, int height, int pitch,
                                     long long smallestCore = 2048);

 private:
  struct Entry {
    Shape shape;
    bool useful = false;
    bool measured = false;
    std::uint64_t firstSeen = 0, lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Entry> entries_;  // by TextureSerial
  std::vector<std::uint32_t> pixels_;
  std::uint64_t frame_ = 0;
};

}  // namespace taman
