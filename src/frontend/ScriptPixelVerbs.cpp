// The script verbs that read the drawn frame: screenshots, pixels, a frame against a reference.
#include "frontend/ScriptVerbRuns.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "frontend/HeadlessBackend.hpp"
#include "frontend/SurfacePng.hpp"
#include "platform/World.hpp"

namespace taman {

namespace fs = std::filesystem;
using namespace script;

namespace {

// The surface's pixel as 0xRRGGBB; (x, y) from the bottom left.
std::uint32_t PixelOf(SDL_Surface* s, int x, int y) {
  // Surface rows run from the top, so y is flipped: in a surface 100 high, y = 0 reads row 99. The
  // pitch is the row's length in bytes, which can be more than the width times 4.
  const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch;
  Uint32 v = 0;
  // Reads four bytes a pixel, so the surface must have a 32-bit format. SDL_GetRGB then sorts out
  // the channel order from that format.
  std::memcpy(&v, row + x * 4, 4);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// The largest difference of the three channels, not their sum: 0x102030 against 0x122530 differs
// by 2, 5 and 0, which gives 5. A tolerance is thus a limit for each channel.
int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0})
    most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
  return most;
}

std::string Hex(std::uint32_t rgb) {
  // Room for "#", six digits and the terminating null; the mask keeps the number from growing past
  // six digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xffffff);
  return buf;
}

}  // namespace

bool ScriptVerbRuns::Screenshot(R& r, const C& c) {
  // This text stands when there is no backend, because the call that could replace it is then
  // skipped.
  std::string error = "no offscreen target";
  if (r.backend_ && r.backend_->Screenshot(r.world(), std::string(c.text), error)) return true;
  return r.Error(c, "screenshot failed: " + error);
}

// ---- pixels
bool ScriptVerbRuns::Draw(R& r, const C& c) {
  // Once this returns true, the callers use the backend and its surface without testing them
  // again. It also draws the world anew, so they read its present state.
  if (!r.backend_ || !r.backend_->Present(r.world()) || !r.backend_->surface())
    return r.Error(c, "no offscreen frame to read");
  return true;
}

bool ScriptVerbRuns::ExpectPixel(R& r, const C& c) {
  if (!Draw(r, c)) return false;
  SDL_Surface* s = r.backend_->surface();
  // Floor, not a plain cast: -0.5 becomes -1 and is refused below, where a cast would turn it into
  // 0 and read the edge pixel.
  const int x = static_cast<int>(std::floor(c.x)), y = static_cast<int>(std::floor(c.y));
  if (x < 0 || y < 0 || x >= s->w || y >= s->h)
    return r.Error(c, "(" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
                          std::to_string(s->w) + "x" + std::to_string(s->h) + " screen");
  const std::uint32_t got = PixelOf(s, x, y);
  // With no tolerance given the field is -1, which becomes 0 here: an exact match.
  const double tol = std::max(0.0, c.tolerance);
  return ChannelDifference(got, c.colour) <= tol ||
         r.Fail(c,
                "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") " + Hex(c.colour) +
                    (tol > 0 ? " (± " + Number(tol) + ")" : ""),
                Hex(got));
}

bool ScriptVerbRuns::ExpectScreenshot(R& r, const C& c) {
  if (!Draw(r, c)) return false;
  SDL_Surface* frame = r.backend_->surface();
  const fs::path file = r.Input(c.text);
  std::string stem = file.string();
  // Drops the four characters of ".png", so "menu.png" leads to "menu-actual.png" and
  // "menu-diff.png" beside it. The name must have at least that many characters.
  stem.resize(stem.size() - 4);
  std::string why;
  SDL_Surface* loaded = ReadPngSurface(file, &why);
  if (!loaded) {
    WritePngSurface(frame, stem + "-actual.png", nullptr);
    return r.Error(c, "cannot read the reference " + file.string() + " (the frame is in " + stem +
                          "-actual.png)");
  }
  // Brings the reference to the frame's pixel format, so PixelOf can read both alike. The result
  // is a new surface, which is why the loaded one is freed at once, whether or not this worked.
  SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, frame->format->format, 0);
  SDL_FreeSurface(loaded);
  if (!ref) return r.Error(c, std::string("cannot convert the reference: ") + SDL_GetError());
  // The loop below reads both surfaces at the frame's coordinates, so a reference of another size
  // must be turned away first.
  if (ref->w != frame->w || ref->h != frame->h) {
    const std::string sizes = std::to_string(ref->w) + "x" + std::to_string(ref->h);
    SDL_FreeSurface(ref);
    return r.Fail(c, "a frame of " + sizes + " as " + file.filename().string(),
                  std::to_string(frame->w) + "x" + std::to_string(frame->h));
  }
  // May be null; the comparison then goes on and only the picture is left out.
  SDL_Surface* diff =
      SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, SDL_PIXELFORMAT_ARGB8888);
  const double tol = std::max(0.0, c.tolerance);
  long differing = 0;
  int largest = 0;
  for (int y = 0; y < frame->h; ++y)
    for (int x = 0; x < frame->w; ++x) {
      const std::uint32_t a = PixelOf(frame, x, y), b = PixelOf(ref, x, y);
      const int d = ChannelDifference(a, b);
      largest = std::max(largest, d);
      // The diff: differing pixels red, the rest a faded copy of the frame.
      std::uint32_t out = 0xffff0000;
      if (d <= tol) {
        // Squeezes a channel into the light range 191 to 254: 0 gives 191, and 255 gives 63 + 191
        // = 254. It stays within 8 bits, so nothing spills into the next channel.
        const auto fade = [&](int shift) { return (((a >> shift) & 255) / 4 + 191) << shift; };
        out = 0xff000000 | fade(16) | fade(8) | fade(0);
      } else {
        // Counts pixels, not channels, while `largest` is taken over the whole frame, pixels
        // within the tolerance included.
        ++differing;
      }
      if (diff)
        *reinterpret_cast<Uint32*>(static_cast<Uint8*>(diff->pixels) +
                                   (frame->h - 1 - y) * diff->pitch + x * 4) = out;
    }
  SDL_FreeSurface(ref);
  if (differing == 0) {
    if (diff) SDL_FreeSurface(diff);
    return true;
  }
  const std::string diffFile = stem + "-diff.png";
  if (diff) {
    WritePngSurface(diff, diffFile, nullptr);
    SDL_FreeSurface(diff);
  }
  WritePngSurface(frame, stem + "-actual.png", nullptr);
  return r.Fail(c, "the frame as " + file.filename().string() + " (± " + Number(tol) + ")",
                std::to_string(differing) + " pixels differ by up to " + std::to_string(largest) +
                    " (diff in " + diffFile + ")");
}

}  // namespace taman
