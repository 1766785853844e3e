#include "frontend/SvgImage.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/canvas/RsvgLibrary.hpp"

namespace taman {

std::unique_ptr<SvgImage> SvgImage::Parse(std::string_view data, std::string* error) {
  const RsvgApi* rsvg = RsvgLibrary::Get(error);
  if (!rsvg) return nullptr;
  GError* gerror = nullptr;
  RsvgHandle* handle =
      rsvg->handleNewFromData(reinterpret_cast<const guint8*>(data.data()), data.size(), &gerror);
  if (!handle) {
    if (error) *error = gerror ? gerror->message : "not an SVG document";
    if (gerror) rsvg->errorFree(gerror);
    return nullptr;
  }
  std::unique_ptr<SvgImage> image(new SvgImage);
  image->rsvg_ = rsvg;
  image->handle_ = handle;
  gdouble w = 0, h = 0;
  if (!rsvg->intrinsicSizeInPixels(handle, &w, &h) || w <= 0 || h <= 0) {
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg->intrinsicDimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    w = hasViewBox ? viewBox.width : 100;
    h = hasViewBox ? viewBox.height : 100;
  }
  image->size_ = {static_cast<float>(w), static_cast<float>(h)};
  return image;
}

SvgImage::~SvgImage() {
  if (handle_) rsvg_->objectUnref(handle_);
}

SDL_Surface* SvgImage::Rasterize(int width, int height) const {
  // Stretched over the whole raster: a picture that must keep its proportions is given a
  // rectangle of its own shape by its owner (Image::preserveAspect). librsvg alone would centre
  // it and leave transparent bands, so a panel would draw narrower than its cell.
  return Draw(width, height, [&](cairo_t* cr) {
    rsvg_->scale(cr, width / static_cast<double>(size_.x), height / static_cast<double>(size_.y));
  });
}

SDL_Surface* SvgImage::RasterizeTurned(int width, int height, double degrees, int* boxWidth,
                                       int* boxHeight) const {
  if (width <= 0 || height <= 0) return nullptr;
  const double radians = degrees * M_PI / 180.0;
  const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
  const int bw = static_cast<int>(std::ceil(width * c + height * s - 1e-6));
  const int bh = static_cast<int>(std::ceil(width * s + height * c - 1e-6));
  if (boxWidth) *boxWidth = bw;
  if (boxHeight) *boxHeight = bh;
  // Cairo's y runs down the raster, so a positive turn is clockwise on screen, as SDL's is.
  return Draw(bw, bh, [&](cairo_t* cr) {
    rsvg_->translate(cr, bw / 2.0, bh / 2.0);
    rsvg_->rotate(cr, radians);
    rsvg_->translate(cr, -width / 2.0, -height / 2.0);
    rsvg_->scale(cr, width / static_cast<double>(size_.x), height / static_cast<double>(size_.y));
  });
}

SDL_Surface* SvgImage::Draw(int width, int height,
                            const std::function<void(cairo_t*)>& place) const {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, 0);
  // Cairo draws straight into the SDL surface's pixels (both are native-endian ARGB32).
  cairo_surface_t* target =
      rsvg_->imageSurfaceForData(static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_ARGB32,
                                 width, height, surface->pitch);
  cairo_t* cr = rsvg_->create(target);
  place(cr);
  const RsvgRectangle viewport{0, 0, static_cast<double>(size_.x), static_cast<double>(size_.y)};
  GError* gerror = nullptr;
  rsvg_->renderDocument(handle_, cr, &viewport, &gerror);
  if (gerror) rsvg_->errorFree(gerror);  // a partly drawn picture still shows what it can
  rsvg_->destroy(cr);
  rsvg_->surfaceFlush(target);
  rsvg_->surfaceDestroy(target);
  // Cairo's alpha is premultiplied; SDL's blending (the software renderer included) expects
  // straight alpha.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                 y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto un = [a](std::uint32_t c) {
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
      };
      row[x] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
    }
  }
  return surface;
}

}  // namespace taman
