// SvgImage: one parsed SVG document (librsvg) that can be rasterised at any pixel size into an
// SDL surface with straight (not premultiplied) alpha, ready to become a tinted texture.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.hpp"

struct SDL_Surface;
typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo cairo_t;

namespace taman {
struct RsvgApi;
}

namespace taman {

class SvgImage {
 public:
  // Null with `error` set when the data is not an SVG librsvg can read.
  [[nodiscard]] static std::unique_ptr<SvgImage> Parse(std::string_view data, std::string* error);
  ~SvgImage();
  SvgImage(const SvgImage&) = delete;
  SvgImage& operator=(const SvgImage&) = delete;

  // The document's own size in pixels (its viewBox when it has no width and height).
  [[nodiscard]] Vector2 intrinsicSize() const noexcept { return size_; }
  // The document stretched over width x height pixels; the caller frees the surface. Null if the
  // size is empty or too large.
  [[nodiscard]] SDL_Surface* Rasterize(int width, int height) const;
  // The same picture turned by `degrees` (clockwise on screen) about its centre, on a raster of
  // the turned rectangle's bounding box, whose size is written to boxWidth x boxHeight.
  [[nodiscard]] SDL_Surface* RasterizeTurned(int width, int height, double degrees, int* boxWidth,
                                             int* boxHeight) const;

 private:
  SvgImage() = default;
  // A width x height raster with the document drawn after `place` set up the transform.
  [[nodiscard]] SDL_Surface* Draw(int width, int height,
                                  const std::function<void(cairo_t*)>& place) const;
  const RsvgApi* rsvg_ = nullptr;
  RsvgHandle* handle_ = nullptr;
  Vector2 size_;
};

}  // namespace taman
