// DrawList: one frame as a list of plain drawing commands in SDL's pixel space (origin top-left),
// built from the world and then executed on an SDL renderer. Two lists can be compared, so a
// window whose picture did not change skips drawing and presenting (an idle app stays idle), and
// one that changed a little redraws only the rectangles its changed commands cover.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/Math.hpp"

namespace taman {

class TextureShapes;

// A parallelogram on the screen (a rectangle after rotation, scale and mirroring), given by its
// top-left, top-right and bottom-left corners in SDL pixels.
struct Quad {
  SDL_FPoint tl{}, tr{}, bl{};
  // The part of the quad between fractions (x0, y0) and (x1, y1) of its sides, from top-left.
  [[nodiscard]] Quad Sub(float x0, float y0, float x1, float y1) const noexcept;
  [[nodiscard]] SDL_FPoint At(float fx, float fy) const noexcept;
  [[nodiscard]] float width() const noexcept;
  [[nodiscard]] float height() const noexcept;
  // Degrees the top side is turned by, clockwise on screen (0 when it is within 0.001).
  [[nodiscard]] double angle() const noexcept;
  // Whether down the side is anticlockwise of across the top: the quad shows its back.
  [[nodiscard]] bool mirrored() const noexcept;
};

[[nodiscard]] SDL_Color ToSdl(Color c) noexcept;
[[nodiscard]] Color Multiply(Color a, Color b) noexcept;

class DrawList {
 public:
  struct Command {
    enum class Kind : std::uint8_t { Clear, Clip, Texture, Geometry };
    Kind kind = Kind::Texture;
    SDL_Texture* texture = nullptr;  // Texture; optional for Geometry
    SDL_FRect dst{};                 // Texture: the unrotated rectangle
    SDL_Rect rect{};                 // Clear/Clip: the area (Clip with w = 0: none)
    double angle = 0;                // Texture: degrees, clockwise on screen
    int flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    std::uint32_t firstVertex = 0, vertexCount = 0;  // Geometry
    std::uint64_t content = 0;  // Texture: changes when a texture's pixels were updated in place
    bool operator==(const Command& o) const noexcept;
  };

  void Reset(int width, int height);
  // For SDL's software renderer, which cuts an unturned copy's rectangle to whole pixels (toward
  // zero): such copies are kept in whole pixels, so a move of less than a pixel is no change; and
  // an opaque fill of a whole-pixel rectangle is drawn as a rectangle, not two triangles (the
  // same pixels). Kept across Reset.
  void SnapToPixels(bool on) noexcept { snap_ = on; }
  // With the software renderer: unturned 1:1 copies skip their see-through margins and copy their
  // opaque core (same pixels, fewer blended). Kept across Reset.
  void UseShapes(TextureShapes* shapes) noexcept { shapes_ = shapes; }
  // Reads the pixels of the textures not yet known; before drawing (it switches the target).
  void LearnShapes() const;
  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }

  void Clear(SDL_Rect area, Color color);
  void Clip(const SDL_Rect* area);
  // A texture over a quad, tinted by `color` (rotation and mirroring taken from the quad).
  void Texture(SDL_Texture* texture, const Quad& quad, Color color, bool flipX = false,
               bool flipY = false, std::uint64_t content = 0);
  // A solid quad.
  void Fill(const Quad& quad, Color color);
  // Triangles (three vertices each), batched with the previous call when they share a texture.
  void Triangles(const SDL_Vertex* vertices, std::size_t count, SDL_Texture* texture = nullptr);

  void Execute(SDL_Renderer* renderer) const;
  // Commands [first, last) only, in the clip the earlier commands left in force.
  void Execute(SDL_Renderer* renderer, std::size_t first, std::size_t last) const;
  // How many leading commands (with their vertices) this list shares with `other`.
  [[nodiscard]] std::size_t CommonPrefix(const DrawList& other) const noexcept;

  // The screen pixels command `i` may touch (empty for a Clip), before any clip.
  [[nodiscard]] SDL_Rect Bounds(std::size_t i) const noexcept;
  // The rectangles of the screen whose pixels differ between `before` (what the target shows)
  // and this list, merged into a few. False when the whole target must be drawn again. Drawing
  // only `rects` then gives the same pixels as drawing the whole list.
  [[nodiscard]] bool Damage(const DrawList& before, std::vector<SDL_Rect>& rects) const;
  // Marks the commands of [first, last) whose every pixel a later one of them paints over without
  // looking at what is under it (their pixels would be overwritten anyway).
  // With shapes in use Execute skips them.
  void FindHidden(std::size_t first, std::size_t last, std::vector<char>& hidden) const;
  // Draws the commands that touch `area`, clipped to it.
  void ExecuteIn(SDL_Renderer* renderer, const SDL_Rect& area) const;

  [[nodiscard]] const std::vector<Command>& commands() const noexcept { return commands_; }
  [[nodiscard]] bool SameAs(const DrawList& other) const noexcept;
  void Swap(DrawList& other) noexcept;

 private:
  void ExecuteOne(SDL_Renderer* renderer, const Command& c) const;
  // Draws an unturned 1:1 blend by its shape; false when it has none to go by.
  bool ExecuteShaped(SDL_Renderer* renderer, const Command& c) const;
  // Whether command i of this list and command j of `o` draw the same (vertices by value).
  [[nodiscard]] bool Same(std::size_t i, const DrawList& o, std::size_t j) const noexcept;
  // Whether clipping command i to a rectangle that cuts it may change its pixels inside: SDL's
  // scaled copy rounds its source rectangle from the clipped destination.
  [[nodiscard]] bool ClipSensitive(std::size_t i) const noexcept;
  // Whether command i paints every pixel of `area` without looking at what is under it.
  [[nodiscard]] bool Covers(std::size_t i, const SDL_Rect& area) const noexcept;
  // The rectangle command i paints without looking at what is under it, before any clip (empty
  // when none is known).
  [[nodiscard]] SDL_Rect OpaqueRect(std::size_t i) const noexcept;

  int width_ = 0, height_ = 0;
  bool snap_ = false;
  TextureShapes* shapes_ = nullptr;
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  mutable std::vector<char> hidden_;
};

}  // namespace taman
