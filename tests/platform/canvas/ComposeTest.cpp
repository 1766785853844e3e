// Composing a page: whatever the layers hold, every pixel is the one ComposePixel gives, inside
// the rectangle asked for, and nothing outside it is touched (the copy of opaque paint and bare
// paper in runs must agree with the pixel-by-pixel rule). A layer kept as one colour and its
// coverage gives back the picture it was made from, and composes as that picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/canvas/PaintingCanvas.hpp"

namespace taman {
namespace {

constexpr int kW = 67, kH = 23;

// Runs of opaque, see-through and half-covered pixels of varying lengths; with `ink`, every
// pixel that shows is that colour (as a black outline is drawn).
PixelImage Layer(std::uint32_t seed, int alphaKinds, const Rgba* ink = nullptr) {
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
      Rgba c{static_cast<std::uint8_t>(next()), static_cast<std::uint8_t>(next()),
             static_cast<std::uint8_t>(next()), a};
      if (ink) c = a ? Rgba{ink->r, ink->g, ink->b, a} : Rgba{};
      for (int i = 0; i < run && x < kW; ++i, ++x) img.set(x, y, c);
    }
  return img;
}

TEST(Compose, EveryPixelIsTheLayersBlendedInOrder) {
  const Rgba paper{250, 245, 230, 255};
  const Rgba black{0, 0, 0, 255}, brown{90, 50, 20, 255};
  const PixelImage paint = Layer(1, 3);
  const PageLayer outline(Layer(2, 3), /*coverage=*/true);
  const PageLayer guide(Layer(3, 3));
  const PageLayer mostlyClear(Layer(4, 2), true);  // only see-through and opaque pixels
  const PageLayer blackLines(Layer(5, 3, &black), true);
  const PageLayer brownGuide(Layer(6, 3, &brown));
  PixelImage leftOnly = Layer(3, 3);  // the second tile column has nothing drawn
  for (int y = 0; y < kH; ++y)
    for (int x = PageLayer::kTile; x < kW; ++x) leftOnly.set(x, y, {});
  const PageLayer leftGuide(leftOnly);
  ASSERT_TRUE(blackLines.oneColour() && brownGuide.oneColour());
  ASSERT_FALSE(outline.oneColour() || guide.oneColour());
  struct Case {
    const char* name;
    const PageLayer* guide;
    const PageLayer* outline;
    IntRect area;
  };
  const Case cases[] = {
      {"all layers, whole page", &guide, &outline, {0, 0, kW, kH}},
      {"no guide", nullptr, &outline, {0, 0, kW, kH}},
      {"no outline", &guide, nullptr, {0, 0, kW, kH}},
      {"paint alone", nullptr, nullptr, {0, 0, kW, kH}},
      {"an outline of only clear and opaque pixels", &guide, &mostlyClear, {0, 0, kW, kH}},
      {"part of the page", &guide, &outline, {5, 3, 40, 11}},
      {"layers of one colour each", &brownGuide, &blackLines, {0, 0, kW, kH}},
      {"one-colour layers, part of the page", &brownGuide, &blackLines, {7, 2, 33, 17}},
      {"a guide with an empty tile", &leftGuide, &outline, {0, 0, kW, kH}},
      {"across the edge of an empty tile", &leftGuide, nullptr, {50, 0, 17, kH}},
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

// Tiles flagged as never painted (their paint is all clear) are not read: the page composes as
// it does from every pixel of the paint, where other layers draw in those tiles and where none do.
TEST(Compose, TilesNeverPaintedComposeAsClearPaint) {
  const Rgba paper{250, 245, 230, 255};
  PixelImage leftPaint = Layer(1, 3);
  for (int y = 0; y < kH; ++y)
    for (int x = PageLayer::kTile; x < kW; ++x) leftPaint.set(x, y, {});
  const PixelImage noPaint(kW, kH);
  PixelImage leftOnly = Layer(3, 3);
  for (int y = 0; y < kH; ++y)
    for (int x = PageLayer::kTile; x < kW; ++x) leftOnly.set(x, y, {});
  const PageLayer outline(Layer(2, 3), true), leftGuide(leftOnly), leftLines(leftOnly, true);
  const std::uint8_t leftPainted[] = {1, 0}, nonePainted[] = {0, 0};
  struct Case {
    const char* name;
    const PixelImage& paint;
    const std::uint8_t* painted;
    const PageLayer* guide;
    const PageLayer* outline;
    IntRect area;
  };
  const Case cases[] = {
      {"right tile unpainted under an outline",
       leftPaint,
       leftPainted,
       nullptr,
       &outline,
       {0, 0, kW, kH}},
      {"nothing painted, a guide on the left",
       noPaint,
       nonePainted,
       &leftGuide,
       nullptr,
       {0, 0, kW, kH}},
      {"nothing painted, lines on the left only",
       noPaint,
       nonePainted,
       nullptr,
       &leftLines,
       {3, 1, 60, 20}},
      {"across the tiles' edge", leftPaint, leftPainted, &leftGuide, &leftLines, {60, 0, 7, kH}},
  };
  for (const Case& c : cases) {
    PixelImage want(kW, kH), got(kW, kH);
    PaintingCanvas::Compose(want, c.paint, c.guide, c.outline, paper, c.area);
    PaintingCanvas::ComposeRows(got.row(c.area.y) + c.area.x, std::size_t(kW), c.paint, c.guide,
                                c.outline, paper, c.area, c.painted);
    EXPECT_TRUE(got == want) << c.name;
  }
}

TEST(Compose, LayersGiveBackThePicturesTheyWereMadeFrom) {
  const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255};
  PixelImage twoColours = Layer(7, 3, &black);
  twoColours.set(3, 4, {255, 255, 255, 120});
  PixelImage clearButColoured = Layer(8, 3, &black);
  clearButColoured.set(10, 2, {40, 40, 40, 0});  // a clear pixel that still holds a colour
  struct Case {
    const char* name;
    PixelImage picture;
    bool coverage;
    bool oneColour;
  } cases[] = {
      {"black lines", Layer(9, 3, &black), false, true},
      {"white lines", Layer(10, 3, &white), true, true},
      {"nothing drawn", PixelImage(kW, kH), false, true},
      {"two colours", twoColours, false, false},
      {"two colours, coverage asked for", twoColours, true, false},
      {"a clear pixel with a colour", clearButColoured, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageLayer layer(c.picture, c.coverage);
    EXPECT_EQ(layer.oneColour(), c.oneColour);
    if (c.oneColour) {
      const std::size_t tiles = std::size_t((kW + PageLayer::kTile - 1) / PageLayer::kTile) *
                                std::size_t((kH + PageLayer::kTile - 1) / PageLayer::kTile);
      EXPECT_EQ(layer.byteSize(), std::size_t(kW) * kH + tiles) << "a byte a pixel, a flag a tile";
    }
    // A tile is flagged drawn exactly when a pixel of it is (composing skips the others).
    for (int ty = 0; ty * PageLayer::kTile < kH; ++ty)
      for (int tx = 0; tx * PageLayer::kTile < kW; ++tx) {
        bool drawn = false;
        for (int y = ty * PageLayer::kTile; y < std::min(kH, (ty + 1) * PageLayer::kTile); ++y)
          for (int x = tx * PageLayer::kTile; x < std::min(kW, (tx + 1) * PageLayer::kTile); ++x)
            drawn = drawn || c.picture.at(x, y).word() != 0;
        EXPECT_EQ(layer.TileDrawn(tx, ty), drawn) << "tile " << tx << "," << ty;
      }
    EXPECT_EQ(layer.coverage() != nullptr, c.oneColour || c.coverage);
    EXPECT_TRUE(layer.ToImage() == c.picture);
    if (!layer.coverage()) continue;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(layer.coverageRow(y)[x], c.picture.at(x, y).a) << x << "," << y;
  }
  // Several colours drawn in one corner of a large picture: only that tile's pixels are kept.
  PixelImage corner(640, 480);
  corner.set(5, 5, {255, 0, 0, 255});
  corner.set(6, 5, {0, 0, 255, 128});
  const PageLayer sparse(corner);
  EXPECT_FALSE(sparse.oneColour());
  EXPECT_LT(sparse.byteSize(), corner.byteSize() / 10);
  EXPECT_TRUE(sparse.ToImage() == corner);
}

}  // namespace
}  // namespace taman
