// The window's start-up helpers: its icon and the pages of its image.
#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>

#include "frontend/SdlBackend.hpp"
#include "frontend/StartRasters.hpp"
#include "frontend/SvgImage.hpp"
#include "platform/Assets.hpp"
#include "platform/World.hpp"

namespace taman {

namespace {

void SetWindowIcon(SDL_Window* window, const Assets& assets) {
  const std::filesystem::path file = assets.Resolve("desktop/taman.svg");
  if (file.empty()) return;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  constexpr int kSide = 64;
  // From the last start's rasters when they hold it: the picture library is not loaded for the
  // icon alone.
  StartRasters* start = StartRasters::active();
  const std::uint64_t key = start ? StartRasters::Key("icon", text.str(), {kSide, kSide}) : 0;
  if (StartRasters::Raster kept; start && start->Find(key, kept)) {
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(kept.pixels), kept.width, kept.height, 32, kept.width * 4,
            SDL_PIXELFORMAT_ARGB8888)) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
    return;
  }
  if (auto svg = SvgImage::Parse(text.str(), nullptr))
    if (SDL_Surface* icon = svg->Rasterize(kSide, kSide)) {
      if (start) start->Keep(key, icon);
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
}

}  // namespace

// Has the kernel give the window's image all its pages now, on a thread, without writing to it:
// else the first frame takes a page fault every 4 KB of the screen as it draws (a few ms at
// 1280x720). Kernels before 5.14 refuse, which costs nothing.
std::thread SdlBackend::Prefault(SDL_Surface* surface) {
  if (!surface || !surface->pixels) return {};
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<std::uintptr_t>(surface->pixels);
  const std::uintptr_t start = from & ~(page - 1);
  const std::size_t size = from - start + static_cast<std::size_t>(surface->pitch) * surface->h;
  return std::thread([start, size] {
#ifdef MADV_POPULATE_WRITE
    (void)madvise(reinterpret_cast<void*>(start), size, MADV_POPULATE_WRITE);
#endif
  });
}

void SdlBackend::SetIcon(World& world) {
  if (window_) SetWindowIcon(window_, world.assets());
}

}  // namespace taman
