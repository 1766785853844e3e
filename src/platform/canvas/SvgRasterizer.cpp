/*
 * Parses SVG text with librsvg, draws it through cairo and converts the result to the canvas's
 * pixel format. One block of pixels serves throughout: the image owns it, cairo paints into it,
 * and the last loop rewrites it word by word. The library objects are plain pointers, so each way
 * out after they are made must release them by hand. Pixels are converted only after the surface
 * is flushed and destroyed.
 */
#include "platform/canvas/SvgRasterizer.hpp"

#include <cstring>

#include "platform/canvas/RsvgLibrary.hpp"

namespace taman {

std::optional<PixelImage> SvgRasterizer::Rasterize(std::string_view svg, int width, int height,
                                                   std::string* error) {
  auto fail = [&](std::string message) -> std::optional<PixelImage> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  // Checked before the library is asked for, so a bad size fails without it. The upper bound also
  // keeps the stride small: 16384 * 4 is 65536 bytes.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("no picture can be drawn at " + std::to_string(width) + "x" +
                std::to_string(height));
  std::string why;
  const RsvgApi* rsvg = RsvgLibrary::Get(&why);
  if (!rsvg) return fail(why);
  GError* gerror = nullptr;
  RsvgHandle* handle =
      rsvg->handleNewFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
  if (!handle) {
    std::string message = gerror ? gerror->message : "not an SVG document";
    if (gerror) rsvg->errorFree(gerror);
    return fail(message);
  }
  // Cairo draws straight into the image's pixels (cleared, rows of 4 * width bytes, which is
  // cairo's stride for ARGB32), and they are turned into RGBA in place: no second picture-sized
  // buffer at any time.
  PixelImage image(width, height);
  cairo_surface_t* surface =
      rsvg->imageSurfaceForData(reinterpret_cast<unsigned char*>(image.data()), CAIRO_FORMAT_ARGB32,
                                width, height, width * 4);
  if (rsvg->surfaceStatus(surface) != CAIRO_STATUS_SUCCESS) {
    rsvg->surfaceDestroy(surface);
    rsvg->objectUnref(handle);
    return fail("no memory to draw the picture");
  }
  cairo_t* cr = rsvg->create(surface);
  const RsvgRectangle viewport{0, 0, double(width), double(height)};
  const gboolean drawn = rsvg->renderDocument(handle, cr, &viewport, &gerror);
  std::string message;
  // The text is copied here because freeing gerror also frees its message.
  if (!drawn) message = gerror ? gerror->message : "the picture could not be drawn";
  if (gerror) rsvg->errorFree(gerror);
  rsvg->destroy(cr);
  rsvg->objectUnref(handle);
  rsvg->surfaceFlush(surface);
  if (!drawn) {
    rsvg->surfaceDestroy(surface);
    return fail(message);
  }

  rsvg->surfaceDestroy(surface);
  // Cairo keeps native-endian premultiplied ARGB words; the canvas keeps straight RGBA bytes.
  for (int y = 0; y < height; ++y) {
    Rgba* dst = image.row(y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p;
      std::memcpy(&p, dst + x, 4);
      const unsigned a = p >> 24;
      if (a == 0) continue;
      // Divides the alpha back out, rounding to nearest: a = 128 and c = 64 give (16320 + 64) /
      // 128 = 128. The min keeps a colour larger than its alpha from wrapping past 255.
      auto un = [a](unsigned c) {
        return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
      };
      dst[x] = {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff),
                static_cast<std::uint8_t>(a)};
    }
  }
  return image;
}

}  // namespace taman
