// SurfacePng: PNG files to and from SDL surfaces through PngCodec, so the app needs no SDL_image
// for its screenshots and script checks. The pixels are those SDL_image reads and writes: a
// surface with alpha is written as RGBA, one without as RGB; a file is read as an RGBA32 surface.
#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace taman {

// A new surface the caller frees, or nullptr with `error` naming the file and why.
[[nodiscard]] SDL_Surface* ReadPngSurface(const std::filesystem::path& file, std::string* error);
// False with `error` naming the file and why when it cannot be written.
bool WritePngSurface(SDL_Surface* surface, const std::filesystem::path& file, std::string* error);

}  // namespace taman
