// Composing a page: whatever the layers hold, every pixel is the one ComposePixel gives, inside
// the rectangle asked for, and nothing outside it is touched (the copy of opaque paint and bare
// paper in runs must agree with the pixel-by-pixel rule).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/canvas/PaintingCanvas.hpp"

namespace taman {
namespace {

constexpr int kW = 67, kH = 23;

// Runs of opaque, see-through and half-covered pixels of varying lengths.
PixelImage Layer(std::uint32_t seed, int alphaKinds) {
  PixelImage img(kW, kH);
  std::uint32_t state = seed;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW;) {
      const int run = 1 + static_cast<int>(next() % 9);
      const std::uint32_t kind = next() % static_cast<std::uint32_t>(alphaKinds);
      const std::uint8_t a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(next());
      const Rgba c{static_cast<std::uint8_t>(next()), static_cast<std::uint8_t>(next()),
                   static_cast<std::uint8_t>(next()), a};
      for (int i = 0; i < run && x < kW; ++i, ++x) img.set(x, y, c);
    }
  return img;
}

TEST(Compose, EveryPixelIsTheLayersBlendedInOrder) {
  const Rgba paper{250, 245, 230, 255};
  const PixelImage paint = Layer(1, 3);
  const PixelImage outline = Layer(2, 3);
  const PixelImage guide = Layer(3, 3);
  const PixelImage mostlyClear = Layer(4, 2);  // only see-through and opaque pixels
  struct Case {
    const char* name;
    const PixelImage* guide;
    const PixelImage* outline;
    IntRect area;
  };
  const Case cases[] = {
      {"all layers, whole page", &guide, &outline, {0, 0, kW, kH}},
      {"no guide", nullptr, &outline, {0, 0, kW, kH}},
      {"no outline", &guide, nullptr, {0, 0, kW, kH}},
      {"paint alone", nullptr, nullptr, {0, 0, kW, kH}},
      {"an outline of only clear and opaque pixels", &guide, &mostlyClear, {0, 0, kW, kH}},
      {"part of the page", &guide, &outline, {5, 3, 40, 11}},
  };
  for (const Case& c : cases) {
    PixelImage out(kW, kH);
    const Rgba untouched{1, 2, 3, 4};
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) out.set(x, y, untouched);
    PaintingCanvas::Compose(out, paint, c.guide, c.outline, paper, c.area);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool inside =
            x >= c.area.x && x < c.area.right() && y >= c.area.y && y < c.area.bottom();
        const Rgba g = c.guide ? c.guide->at(x, y) : Rgba{};
        const Rgba l = c.outline ? c.outline->at(x, y) : Rgba{};
        const Rgba want =
            inside ? PaintingCanvas::ComposePixel(paper, c.guide ? &g : nullptr, paint.at(x, y),
                                                  c.outline ? &l : nullptr)
                   : untouched;
        ASSERT_EQ(out.at(x, y).word(), want.word()) << c.name << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace taman
