/*
 * Moves pixels between PNG files and SDL surfaces, with PngCodec doing the coding and SDL the
 * format conversion. Reading decodes the whole file, then copies it into a new surface. Writing
 * hands the codec a callback that converts one row at a time, and opens the target once encoding
 * has succeeded, so a failed encode leaves an existing file as it was.
 */
#include "frontend/SurfacePng.hpp"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/canvas/PngCodec.hpp"

namespace taman {

SDL_Surface* ReadPngSurface(const std::filesystem::path& file, std::string* error) {
  std::optional<PixelImage> image = PngCodec::ReadFile(file, error);
  if (!image) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image->width(), image->height(), 32,
                                                  SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = file.string() + ": " + SDL_GetError();
    return nullptr;
  }
  // Rows are copied one by one since the surface's pitch is SDL's choice and need not equal the
  // image's row length.
  const std::size_t rowBytes = std::size_t(image->width()) * 4;
  for (int y = 0; y < image->height(); ++y)
    std::memcpy(static_cast<Uint8*>(s->pixels) + std::size_t(y) * s->pitch, image->row(y),
                rowBytes);
  return s;
}

bool WritePngSurface(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + file.string() + ": " + why;
    return false;
  };
  if (!surface) return fail("no surface");
  // As SDL_image: alpha is kept when the surface has it, an opaque surface is written as RGB.
  const auto channels =
      surface->format->Amask != 0 ? PngCodec::Channels::Rgba : PngCodec::Channels::Rgb;
  // One buffer serves every row: each callback overwrites the last row, so a row must be used up
  // before the next is asked for.
  std::vector<Rgba> row(std::size_t(std::max(surface->w, 0)));
  // A paletted or odd format converts row by row; SDL_ConvertPixels takes only packed formats.
  SDL_Surface* source = surface;
  SDL_Surface* converted = nullptr;
  // `channels` was chosen from the original format, so a paletted surface without an alpha mask is
  // still written as RGB although its copy here is RGBA.
  if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format) || surface->format->BytesPerPixel < 2) {
    converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted) return fail(SDL_GetError());
    source = converted;
  }
  if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
  std::string why;
  const auto bytes = PngCodec::Encode(
      source->w, source->h, channels,
      [&](int y) -> const Rgba* {
        SDL_ConvertPixels(
            source->w, 1, source->format->format,
            static_cast<const Uint8*>(source->pixels) + std::size_t(y) * source->pitch,
            source->pitch, SDL_PIXELFORMAT_RGBA32, row.data(), source->w * 4);
        return row.data();
      },
      &why);
  if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
  if (converted) SDL_FreeSurface(converted);
  if (bytes.empty()) return fail(why);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return fail("cannot open it");
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  // Checked after close, which flushes the buffer: a full disk may show up only then.
  if (!out) return fail("the write failed");
  return true;
}

}  // namespace taman
