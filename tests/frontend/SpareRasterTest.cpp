// Rasters and shaped texts kept across a scene change: a scene shown again finds them, and what
// is kept stays within its budget, the most recently drawn first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Headless.hpp"
#include "frontend/PictureCache.hpp"
#include "frontend/SceneRenderer.hpp"
#include "frontend/TextCache.hpp"
#include "platform/Assets.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {
namespace {

// Read straight from the file: inlined here, the asset cache's error messages make GCC 12 warn
// falsely (-Wrestrict).
VectorPictureRef Sun(testing::Headless&) {
  std::string error;
  VectorPictureRef sun =
      VectorPicture::Load(testing::E2eDir() / "assets" / "pictures" / "sun.svg", &error);
  EXPECT_TRUE(sun) << error;
  return sun;
}

TEST(SpareRasters, AGalleryShownAgainIsNotRasterisedAgain) {
  testing::Headless h(7, 640, 360);
  ASSERT_TRUE(h.loaded);
  SceneRenderer& r = *h.backend.renderer();
  r.Render(h.world, 640, 360);
  const auto first = r.pictures().rasterisations();
  ASSERT_GT(first, 0u) << "the gallery shows pictures";
  const std::string gallery(h.world.scenes().activeSceneName());
  ASSERT_TRUE(h.world.scenes().LoadNow("plain"));
  r.Render(h.world, 640, 360);
  EXPECT_EQ(r.pictures().rasterCount(), 0u) << "none in use in the plain scene";
  EXPECT_GT(r.pictures().spareCount(), 0u);
  EXPECT_LE(r.pictures().spareBytes(), r.pictures().spareBudget());
  ASSERT_TRUE(h.world.scenes().LoadNow(gallery));
  r.Render(h.world, 640, 360);
  EXPECT_EQ(r.pictures().rasterisations(), first) << "every raster came back from the spares";
  EXPECT_GT(r.pictures().rasterCount(), 0u);
  EXPECT_EQ(r.pictures().spareCount(), 0u) << "shown again, they are in use";
}

// Three sizes of one picture left behind one after the other, under a budget of two 100x100
// rasters: the newest, 300x100, is larger than the budget and goes; 200x100 fills it, so the
// oldest, 100x100, goes too.
TEST(SpareRasters, TheBudgetKeepsTheMostRecentlyUsed) {
  testing::Headless h(7, 320, 200, "plain");
  const VectorPictureRef sun = Sun(h);
  ASSERT_TRUE(sun);
  PictureCache cache(h.backend.renderer()->renderer());
  const std::size_t rasterBytes = 100 * 100 * 4;
  cache.SetSpareBudget(2 * rasterBytes);
  // 100, 200 and 300 pixels wide at a height of 100: none close enough to serve another.
  const float widths[] = {100, 200, 300};
  for (float w : widths) {
    ASSERT_NE(cache.Get(sun, w, 100), nullptr);
    cache.EndFrame(0);
  }
  cache.EndFrame(0);
  ASSERT_EQ(cache.rasterisations(), 3u);
  EXPECT_EQ(cache.rasterCount(), 0u);
  EXPECT_EQ(cache.spareCount(), 1u);
  EXPECT_EQ(cache.spareBytes(), 200u * 100 * 4);
  EXPECT_NE(cache.Get(sun, 200, 100), nullptr);
  EXPECT_EQ(cache.rasterisations(), 3u) << "the newest that fits was kept";
  EXPECT_EQ(cache.spareBytes(), 0u);
  EXPECT_NE(cache.Get(sun, 300, 100), nullptr);
  EXPECT_EQ(cache.rasterisations(), 4u) << "larger than the budget, it went";
  EXPECT_NE(cache.Get(sun, 100, 100), nullptr);
  EXPECT_EQ(cache.rasterisations(), 5u) << "the oldest went to make room";
}

TEST(SpareRasters, NoBudgetKeepsNothingLeftBehind) {
  testing::Headless h(7, 320, 200, "plain");
  const VectorPictureRef sun = Sun(h);
  ASSERT_TRUE(sun);
  PictureCache cache(h.backend.renderer()->renderer());
  cache.SetSpareBudget(0);
  ASSERT_NE(cache.Get(sun, 100, 100), nullptr);
  cache.EndFrame(0);
  cache.EndFrame(0);
  EXPECT_EQ(cache.rasterCount() + cache.spareCount(), 0u);
  EXPECT_NE(cache.Get(sun, 100, 100), nullptr);
  EXPECT_EQ(cache.rasterisations(), 2u);
}

// A spare raster is drawn again after its picture's document was let go: it is not parsed
// again until a size without a raster is asked for, and then it still draws.
TEST(SpareRasters, APictureLetGoStillDrawsAtANewSize) {
  testing::Headless h(7, 320, 200, "plain");
  const VectorPictureRef sun = Sun(h);
  ASSERT_TRUE(sun);
  PictureCache cache(h.backend.renderer()->renderer());
  SDL_Texture* t = cache.Get(sun, 100, 100);
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 5; ++i) cache.EndFrame(1);
  EXPECT_EQ(cache.Get(sun, 100, 100), t);
  SDL_Texture* big = cache.Get(sun, 300, 300);
  ASSERT_NE(big, nullptr);
  int w = 0, hgt = 0;
  SDL_QueryTexture(big, nullptr, nullptr, &w, &hgt);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(hgt, 300);
}

// A component that reads its picture file itself makes a new picture object on each visit: the
// same file and text find the rasters of the copy shown before. Two copies shown in one frame
// each keep their own; a different text at the same path is not taken for the same picture.
TEST(SpareRasters, TheSameFileReadAgainFindsItsRasters) {
  testing::Headless h(7, 320, 200, "plain");
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
      "<rect width='10' height='10' fill='#c03'/></svg>";
  std::string error;
  const auto read = [&](const std::string& text) {
    VectorPictureRef p = VectorPicture::Parse(text, "pictures/icon.svg", &error);
    EXPECT_TRUE(p) << error;
    return p;
  };
  PictureCache cache(h.backend.renderer()->renderer());
  VectorPictureRef first = read(svg);
  ASSERT_NE(cache.Get(first, 64, 64), nullptr);
  cache.EndFrame(1);
  cache.EndFrame(1);
  VectorPictureRef again = read(svg);
  ASSERT_NE(again.get(), first.get());
  ASSERT_NE(cache.Get(again, 64, 64), nullptr);
  EXPECT_EQ(cache.rasterisations(), 1u) << "the copy read again is the same picture";
  // Shown side by side in one frame, the other copy gets a raster of its own.
  ASSERT_NE(cache.Get(first, 64, 64), nullptr);
  EXPECT_EQ(cache.rasterisations(), 2u);
  ASSERT_NE(cache.Get(again, 64, 64), nullptr);
  ASSERT_NE(cache.Get(first, 64, 64), nullptr);
  EXPECT_EQ(cache.rasterisations(), 2u) << "each keeps its own; they do not take turns";
  cache.EndFrame(1);
  cache.EndFrame(1);
  std::string blue = svg;
  blue.replace(blue.find("#c03"), 4, "#03c");
  ASSERT_NE(cache.Get(read(blue), 64, 64), nullptr);
  EXPECT_EQ(cache.rasterisations(), 3u) << "another text at the same path is another picture";
}

TEST(SpareTexts, LabelsLeftBehindAreKeptWithinTheBudget) {
  testing::Headless h(7, 320, 200, "plain");
  SceneRenderer& r = *h.backend.renderer();
  TextCache cache(r.renderer(), r.shaper());
  const std::string labels[] = {"Mula", "Rumah", "Ayam", "جاوي"};
  std::vector<SDL_Texture*> shaped;
  for (const std::string& label : labels) {
    const auto s = cache.Get(label, 32, 0.5f, 0);
    ASSERT_NE(s.texture, nullptr) << label;
    shaped.push_back(s.texture);
  }
  for (int i = 0; i < 3; ++i) cache.EndFrame(1);
  EXPECT_EQ(cache.size(), std::size(labels)) << "a few labels fit well within the budget";
  EXPECT_GT(cache.spareBytes(), 0u);
  EXPECT_LE(cache.spareBytes(), TextCache::kSpareBytes);
  for (std::size_t i = 0; i < std::size(labels); ++i)
    EXPECT_EQ(cache.Get(labels[i], 32, 0.5f, 0).texture, shaped[i]) << labels[i];
}

}  // namespace
}  // namespace taman
