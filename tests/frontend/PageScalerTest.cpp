// A page drawn at the size it is shown: within rounding of what SDL's software renderer shows
// when it stretches the whole composed page (linear scaling, as the window drew the page before),
// for pages shrunk, kept and enlarged; and after strokes, fills, undo and a clear, the shown
// pixels drawn again over the changed area only are those a whole new drawing gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../platform/canvas/CanvasTestKit.hpp"
#include "frontend/PaintingTextures.hpp"
#include "platform/canvas/PageScaler.hpp"

namespace taman {
namespace {

using canvastest::Draw;
using canvastest::RingSvg;

// A page with an outline ring, a fill, and strokes of two brushes in several colours.
void Paint(PaintingCanvas& canvas, int w, int h) {
  canvas.Open(w, h, Draw(RingSvg(w, h, w * 0.5f, h * 0.5f, std::min(w, h) * 0.35f, 5), w, h));
  canvas.SetPaperColor({250, 245, 230, 255});
  canvas.Fill(w / 2, h / 2, {40, 120, 200, 255});
  for (int i = 0; i < 6; ++i) {
    const float x = w * (0.1f + 0.14f * i);
    canvas.BeginStroke({x, h * 0.1f}, *Brush::Preset(i % 2 ? "Crayon" : "Round Brush"), 1.5f,
                       {std::uint8_t(200 - i * 30), 60, std::uint8_t(i * 40), 255});
    for (int k = 1; k < 12; ++k) canvas.StrokeTo({x + 9 * float(k % 3), h * (0.1f + 0.07f * k)});
    canvas.EndStroke();
  }
}

std::vector<std::uint32_t> Shown(PageScaler& scaler, const PaintingCanvas& canvas) {
  std::vector<std::uint32_t> out(std::size_t(scaler.shownWidth()) * scaler.shownHeight());
  scaler.Draw(canvas, scaler.shownBounds(), out.data(), std::size_t(scaler.shownWidth()));
  return out;
}

// The whole composed page as SDL's software renderer stretches it onto a window's surface.
std::vector<std::uint32_t> StretchedBySdl(const PixelImage& page, int w, int h) {
  constexpr int kLeft = 3, kTop = 2;  // not at the surface's corner
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, w + 2 * kLeft, h + 2 * kTop, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                   page.width(), page.height())
               : nullptr;
  std::vector<std::uint32_t> out;
  if (texture) {
    SDL_UpdateTexture(texture, nullptr, page.data(), page.width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const SDL_Rect dst{kLeft, kTop, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderFlush(renderer);
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(surface->pixels) + (y + kTop) * surface->pitch);
      out.insert(out.end(), row + kLeft, row + kLeft + w);
    }
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  return out;
}

int LargestChannelGap(std::uint32_t a, std::uint32_t b) {
  int gap = 0;
  for (int shift = 0; shift < 32; shift += 8)
    gap = std::max(gap, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
  return gap;
}

TEST(PageScaler, ShowsWhatSdlsLinearStretchOfTheWholePageShows) {
  struct Case {
    int pageW, pageH, shownW, shownH;
  };
  const Case cases[] = {
      {1200, 1600, 465, 620},  // the colouring page in a 1280 x 720 window
      {1200, 1600, 306, 408},  // an 800 x 600 window
      {1200, 1600, 711, 948},  // 1920 x 1080
      {301, 401, 117, 155},    // odd sizes, not a whole ratio
      {300, 400, 300, 400},    // shown at its own size
      {300, 400, 299, 401},    // a pixel narrower and taller
      {64, 48, 200, 150},      // enlarged
      {90, 70, 31, 70},        // shrunk one way only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pageW) + "x" + std::to_string(c.pageH) + " shown at " +
                 std::to_string(c.shownW) + "x" + std::to_string(c.shownH));
    PaintingCanvas canvas;
    Paint(canvas, c.pageW, c.pageH);
    ASSERT_TRUE(canvas.outline());
    PageScaler scaler;
    scaler.Reset(c.pageW, c.pageH, c.shownW, c.shownH);
    ASSERT_EQ(scaler.shownWidth(), c.shownW);
    ASSERT_EQ(scaler.shownHeight(), c.shownH);
    const std::vector<std::uint32_t> ours = Shown(scaler, canvas);
    const std::vector<std::uint32_t> sdl = StretchedBySdl(canvas.Composite(), c.shownW, c.shownH);
    ASSERT_EQ(sdl.size(), ours.size()) << SDL_GetError();
    int gap = 0;
    std::size_t off = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      EXPECT_EQ(ours[i] >> 24, 255u);
      const int g = LargestChannelGap(ours[i], sdl[i] | 0xFF000000u);
      gap = std::max(gap, g);
      off += g > 0;
    }
    // Rounding only: no channel more than 2 away, and in few pixels (a sample taken a pixel off
    // would change every edge).
    EXPECT_LE(gap, 2) << off << " pixels differ";
    EXPECT_LE(off, ours.size() / 100);
    // Shown at its own size, every pixel is the page's.
    if (c.pageW == c.shownW && c.pageH == c.shownH) {
      EXPECT_EQ(gap, 0);
    }
  }
}

TEST(PageScaler, ChangesDrawnOverTheirAreaEqualAWholeDrawing) {
  const int w = 301, h = 401;
  for (const auto& [shownW, shownH] : {std::pair{117, 155}, {301, 401}, {500, 700}}) {
    SCOPED_TRACE(std::to_string(shownW) + "x" + std::to_string(shownH));
    PaintingCanvas canvas;
    Paint(canvas, w, h);
    PageScaler scaler, whole;
    scaler.Reset(w, h, shownW, shownH);
    whole.Reset(w, h, shownW, shownH);
    std::vector<std::uint32_t> kept = Shown(scaler, canvas);
    (void)canvas.TakeDirtyRect();
    const auto brush = Brush::Preset("Round Brush");
    // Each change, as the front end meets it: a frame's stroke moves, a fill, undo, redo, clear.
    const std::vector<std::function<void()>> changes = {
        [&] {
          canvas.BeginStroke({20, 30}, *brush, 1, {255, 0, 0, 255});
        },
        [&] {
          canvas.StrokeTo({27, 41});
        },
        [&] {
          canvas.StrokeTo({w - 1.0f, h - 1.0f});
        },
        [&] { canvas.EndStroke(); },
        [&] {
          canvas.Fill(2, 2, {0, 200, 0, 255});
        },
        [&] { canvas.Undo(); },
        [&] { canvas.Redo(); },
        [&] {  // one dab in the last pixel's corner
          canvas.BeginStroke({w - 0.5f, h - 0.5f}, *brush, 0.2f, {9, 9, 9, 255});
          canvas.EndStroke();
        },
        [&] { canvas.Clear(); },
    };
    int partial = 0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      SCOPED_TRACE("change " + std::to_string(i));
      changes[i]();
      const IntRect area = scaler.ShownArea(canvas.TakeDirtyRect());
      if (area.w < shownW || area.h < shownH) ++partial;
      scaler.Draw(canvas, area, kept.data() + std::size_t(area.y) * shownW + area.x,
                  std::size_t(shownW));
      ASSERT_EQ(kept, Shown(whole, canvas));
    }
    EXPECT_GE(partial, 3);  // the dabs and the short move redraw only a part
  }
}

TEST(PageScaler, AreasOffThePageOrOfNoSizeAreEmpty) {
  PageScaler scaler;
  scaler.Reset(100, 80, 50, 40);
  EXPECT_TRUE(scaler.ShownArea({}).empty());
  EXPECT_TRUE(scaler.ShownArea({100, 0, 5, 5}).empty());
  EXPECT_TRUE(scaler.ShownArea({-9, -9, 9, 9}).empty());
  EXPECT_EQ(scaler.ShownArea({0, 0, 100, 80}), scaler.shownBounds());
  scaler.Reset(100, 80, 0, 40);
  EXPECT_TRUE(scaler.shownBounds().empty());
  EXPECT_TRUE(scaler.ShownArea({0, 0, 100, 80}).empty());
}

}  // namespace
}  // namespace taman
