// RsvgLibrary: librsvg (and the cairo it draws with), opened with dlopen when first needed rather
// than at exec. Loading it and the thirty libraries it pulls in is a good part of the app's
// start-up, and a frame whose pictures are all rasterised already needs none of it.
#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

namespace taman {

struct RsvgApi {
  decltype(&rsvg_handle_new_from_data) handleNewFromData;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSizeInPixels;
  decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsicDimensions;
  decltype(&rsvg_handle_render_document) renderDocument;
  decltype(&g_object_unref) objectUnref;
  decltype(&g_error_free) errorFree;
  decltype(&cairo_image_surface_create_for_data) imageSurfaceForData;
  decltype(&cairo_surface_status) surfaceStatus;
  decltype(&cairo_surface_flush) surfaceFlush;
  decltype(&cairo_surface_destroy) surfaceDestroy;
  decltype(&cairo_create) create;
  decltype(&cairo_destroy) destroy;
  decltype(&cairo_scale) scale;
  decltype(&cairo_translate) translate;
  decltype(&cairo_rotate) rotate;
};

class RsvgLibrary {
 public:
  // The library's functions, loaded on the first call (a load begun by Preload is waited for);
  // null when it cannot be loaded, with `error` set to why.
  [[nodiscard]] static const RsvgApi* Get(std::string* error = nullptr);
  // Begins loading on a thread of its own and returns at once, so the load overlaps the
  // caller's own start-up work. The thread is joined at exit.
  static void Preload();
  // Waits for a load begun (by Get or Preload) to end; begins none.
  static void Wait();
  // Whether a load has ended, well or not (false while a Preload is still loading).
  [[nodiscard]] static bool loaded() noexcept;
  // The file dlopen is given.
  static constexpr const char* kSoname = "librsvg-2.so.2";
};

}  // namespace taman
