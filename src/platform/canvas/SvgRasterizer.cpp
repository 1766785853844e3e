#include "platform/canvas/SvgRasterizer.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstring>

namespace taman {

std::optional<PixelImage> SvgRasterizer::Rasterize(std::string_view svg, int width, int height,
                                                   std::string* error) {
  auto fail = [&](std::string message) -> std::optional<PixelImage> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("no picture can be drawn at " + std::to_string(width) + "x" +
                std::to_string(height));
  GError* gerror = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
  if (!handle) {
    std::string message = gerror ? gerror->message : "not an SVG document";
    if (gerror) g_error_free(gerror);
    return fail(message);
  }
  // Cairo draws straight into the image's pixels (cleared, rows of 4 * width bytes, which is
  // cairo's stride for ARGB32), and they are turned into RGBA in place: no second picture-sized
  // buffer at any time.
  PixelImage image(width, height);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.data()),
                                          CAIRO_FORMAT_ARGB32, width, height, width * 4);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return fail("no memory to draw the picture");
  }
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, double(width), double(height)};
  const gboolean drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
  std::string message;
  if (!drawn) message = gerror ? gerror->message : "the picture could not be drawn";
  if (gerror) g_error_free(gerror);
  cairo_destroy(cr);
  g_object_unref(handle);
  cairo_surface_flush(surface);
  if (!drawn) {
    cairo_surface_destroy(surface);
    return fail(message);
  }

  cairo_surface_destroy(surface);
  // Cairo keeps native-endian premultiplied ARGB words; the canvas keeps straight RGBA bytes.
  for (int y = 0; y < height; ++y) {
    Rgba* dst = image.row(y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p;
      std::memcpy(&p, dst + x, 4);
      const unsigned a = p >> 24;
      if (a == 0) continue;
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
