// The drawing path below the scene: quads to SDL copies, unchanged frames detected, pictures
// rasterised per shown size.
#include <gtest/gtest.h>

#include <vector>

#include "GreenPanel.hpp"
#include "Headless.hpp"
#include "frontend/DrawList.hpp"
#include "frontend/PictureCache.hpp"
#include "frontend/SceneRenderer.hpp"
#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/PixelImage.hpp"
#include "platform/render/VectorPicture.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

using testing::GreenPanel;
using testing::PixelAt;

// A run that visits every scene must not hold the rasters of every scene: the first frame of a
// new scene keeps only what it draws (those of a still scene would otherwise wait out 180 frames,
// and a headless run draws only at its screenshots).
TEST(SceneRenderer, ANewSceneKeepsOnlyTheRastersItDraws) {
  testing::Headless h(7, 640, 360);
  SceneRenderer& r = *h.backend.renderer();
  r.Render(h.world, 640, 360);
  ASSERT_GT(r.pictures().rasterCount(), 0u) << "the gallery shows pictures";
  ASSERT_TRUE(h.world.scenes().LoadNow("plain"));
  r.Render(h.world, 640, 360);
  EXPECT_EQ(r.pictures().rasterCount(), 0u) << "the plain scene shows none";
  EXPECT_EQ(r.shaper().openFonts(), 0u) << "nor any text: the gallery's fonts are closed";
}

TEST(HeadlessBackend, FollowsTheAppsResolutionRequests) {
  testing::Headless h(7, 640, 360, "plain");
  ASSERT_TRUE(h.backend.Present(h.world));
  EXPECT_EQ(h.backend.surface()->w, 640);
  h.world.screen().SetResolution(800, 600, true);
  ASSERT_TRUE(h.backend.Present(h.world));
  EXPECT_EQ(h.backend.surface()->w, 800);
  EXPECT_EQ(h.backend.surface()->h, 600);
}

TEST(SceneRenderer, TheGalleryKeepsChangingWhileItsParticlesFly) {
  testing::Headless h(7, 640, 360);
  SceneRenderer& r = *h.backend.renderer();
  r.Render(h.world, 640, 360);
  h.world.Step(1.0f / 60);
  EXPECT_TRUE(r.Prepare(h.world, 640, 360));
}

TEST(PictureCache, RasterisesAgainOnlyWhenTheSizeChangesALot) {
  testing::Headless h(7, 320, 200, "plain");
  std::string error;
  auto picture = h.world.assets().Load<VectorPicture>("pictures/sun.svg", &error);
  ASSERT_TRUE(picture) << error;
  PictureCache cache(h.backend.renderer()->renderer());
  SDL_Texture* t100 = cache.Get(picture, 100, 100);
  ASSERT_NE(t100, nullptr);
  EXPECT_EQ(cache.Get(picture, 110, 105), t100) << "a small change reuses the raster";
  EXPECT_EQ(cache.Get(picture, 90, 90), t100);
  EXPECT_EQ(cache.rasterisations(), 1u);
  SDL_Texture* t200 = cache.Get(picture, 200, 200);
  EXPECT_NE(t200, t100);
  EXPECT_EQ(cache.rasterisations(), 2u);
  int w = 0, hgt = 0;
  SDL_QueryTexture(t200, nullptr, nullptr, &w, &hgt);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(hgt, 200);
  EXPECT_EQ(cache.Get(picture, 0, 50), nullptr);
  // Unused rasters go after a while; the one still shown stays.
  for (int i = 0; i < 10; ++i) {
    (void)cache.Get(picture, 200, 200);
    cache.EndFrame(5);
  }
  EXPECT_EQ(cache.rasterCount(), 1u);
}

// One picture on screen at four sizes in one frame (drifting bubbles, slots, the letter's
// bubble): each keeps its raster for the frame, since the draw list already holds it; the next
// frames trim back to three.
TEST(PictureCache, ARasterDrawnThisFrameIsNotDroppedForAnotherSize) {
  testing::Headless h(7, 320, 200, "plain");
  std::string error;
  auto picture = h.world.assets().Load<VectorPicture>("pictures/sun.svg", &error);
  ASSERT_TRUE(picture) << error;
  PictureCache cache(h.backend.renderer()->renderer());
  const float sizes[] = {100, 150, 200, 300};
  std::vector<SDL_Texture*> shown;
  for (float side : sizes) shown.push_back(cache.Get(picture, side, side));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ASSERT_NE(shown[i], nullptr);
    EXPECT_EQ(cache.Get(picture, sizes[i], sizes[i]), shown[i]) << sizes[i];
  }
  EXPECT_EQ(cache.rasterisations(), 4u);
  EXPECT_EQ(cache.rasterCount(), 4u);
  cache.EndFrame();
  (void)cache.Get(picture, 100, 100);
  (void)cache.Get(picture, 450, 450);
  EXPECT_EQ(cache.rasterCount(), 3u) << "unused sizes go once a new one is made";
}

TEST(PictureCache, APictureLibrsvgRefusesIsLoggedOnceAndSkipped) {
  testing::Headless h(7, 320, 200, "plain");
  std::string error;
  // Well-formed at the top but broken further in: the asset accepts it, librsvg does not.
  auto broken = VectorPicture::Parse(
      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10'></svg>",
      "pictures/broken.svg", &error);
  if (!broken) GTEST_SKIP() << "the asset loader already refuses it: " << error;
  PictureCache cache(h.backend.renderer()->renderer(), &h.world.log());
  const auto before = h.world.log().lines().size();
  EXPECT_EQ(cache.Get(broken, 20, 20), nullptr);
  EXPECT_EQ(cache.Get(broken, 40, 40), nullptr);
  ASSERT_EQ(h.world.log().lines().size(), before + 1);
  EXPECT_NE(h.world.log().lines().back().find("pictures/broken.svg"), std::string::npos);
}

TEST(SceneRenderer, AnImageShowsItsRasterPictureInsteadOfItsVectorOne) {
  testing::Headless h(7, 1280, 720);
  auto* badge = h.world.Find("Canvas/Press Me")->GetComponent<Image>();
  ASSERT_NE(badge, nullptr);
  auto thumb = std::make_shared<PixelImage>(4, 2, Rgba{0, 200, 0, 255});
  badge->SetRasterPicture(thumb);
  SceneRenderer& r = *h.backend.renderer();
  r.Render(h.world, 1280, 720);
  // The button is 300 x 120 centred at (640, 90) from the bottom; its label is drawn over the
  // middle, so look near its left end.
  EXPECT_EQ(PixelAt(h.backend.surface(), 500, 720 - 90), 0x00c800u);
  badge->SetPicture(nullptr);
  r.Render(h.world, 1280, 720);
  EXPECT_EQ(PixelAt(h.backend.surface(), 500, 720 - 90), 0xffffffu) << "a plain white rectangle";
}

// A wide picture on a squarer rectangle (a panel on a grid cell): without preserveAspect it covers
// the whole rectangle, with it the picture keeps its shape and leaves bands above and below. The
// same picture is shown at two sizes first, so a raster of another shape is in the cache.
TEST(SceneRenderer, AnImageFillsItsRectangleUnlessItKeepsItsProportions) {
  testing::Headless h(7, 1280, 720, "plain");  // canvas units are pixels
  Image* panel = GreenPanel(h, 200, 100);
  ASSERT_NE(panel, nullptr);
  Image& image = *panel;
  RectTransform& rt = *image.object().GetComponent<RectTransform>();
  SceneRenderer& r = *h.backend.renderer();
  SDL_Surface* s = h.backend.surface();
  struct Case {
    Vector2 size;
    bool preserveAspect;
    Uint32 nearTop;  // 4 px inside the rectangle's top edge, on its vertical centre line
  };
  const Case cases[] = {
      {{240, 100}, false, 0x00c800u},  // wider than the picture: stretched across
      {{216, 116}, false, 0x00c800u},  // reuses the first raster
      {{120, 120}, false, 0x00c800u},
      {{120, 120}, true, 0x202020u},  // 120 x 60 in the middle: the camera's background above
  };
  for (const Case& c : cases) {
    rt.SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, c.size);
    image.preserveAspect = c.preserveAspect;
    r.Render(h.world, 1280, 720);
    const int top = 360 - static_cast<int>(c.size.y / 2);
    EXPECT_EQ(PixelAt(s, 640, top + 4), c.nearTop) << c.size.x << " x " << c.size.y;
    EXPECT_EQ(PixelAt(s, 640 - static_cast<int>(c.size.x / 2) + 4, 360), 0x00c800u)
        << "left edge of " << c.size.x << " x " << c.size.y;
    EXPECT_EQ(PixelAt(s, 640, 360), 0x00c800u);
  }
}

// The software renderer turns a texture slowly, so a turned picture is drawn turned into a
// raster of its own (at half-degree steps, a bounded number of them) and copied unturned.
TEST(SceneRenderer, ATurnedPictureIsDrawnTurnedFromItsOwnRaster) {
  testing::Headless h(7, 1280, 720, "plain");
  Image* bar = GreenPanel(h, 200, 40);
  ASSERT_NE(bar, nullptr);
  SceneObject& o = bar->object();
  o.GetComponent<RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
  o.SetLocalEulerAngles({0, 0, 30});  // anticlockwise on screen
  SceneRenderer& r = *h.backend.renderer();
  SDL_Surface* s = h.backend.surface();
  r.Render(h.world, 1280, 720);
  EXPECT_EQ(PixelAt(s, 640, 360), 0x00c800u);
  EXPECT_EQ(PixelAt(s, 718, 315), 0x00c800u) << "90 px out along the turned bar";
  EXPECT_EQ(PixelAt(s, 730, 370), 0x202020u) << "inside the unturned bar, outside the turned one";

  PictureCache& cache = r.pictures();
  ASSERT_TRUE(cache.turnsInRaster());
  const auto made = cache.rasterisations();
  o.SetLocalEulerAngles({0, 0, 30.1f});
  r.Render(h.world, 1280, 720);
  EXPECT_EQ(cache.rasterisations(), made) << "30.1 degrees is drawn from the 30 degree raster";
  for (int degrees = 0; degrees < 360; ++degrees) {
    o.SetLocalEulerAngles({0, 0, static_cast<float>(degrees)});
    r.Render(h.world, 1280, 720);
  }
  EXPECT_LE(cache.rasterCount(), PictureCache::kTurnedRasters + 3) << "a full spin keeps a few";
}

// A camera fitted to the middle of the screen (the colouring page between its tool bands): the
// screen beside its viewport shows its background, not black; a camera drawn over it keeps its
// own viewport.
TEST(SceneRenderer, TheScreenOutsideTheViewportsShowsTheDeepestBackground) {
  testing::Headless h(7, 640, 360, "plain");
  Camera* main = h.world.Find("Main Camera")->GetComponent<Camera>();
  ASSERT_NE(main, nullptr);
  main->viewport = {0.25f, 0.2f, 0.5f, 0.6f};
  SceneObject& overlay = h.world.CreateObject("Overlay");
  auto& top = overlay.AddComponent<Camera>();
  top.depth = 1;
  top.viewport = {0.9f, 0, 0.1f, 0.1f};
  top.backgroundColor = Color{1, 0, 0, 1};
  SceneRenderer& r = *h.backend.renderer();
  r.Render(h.world, 640, 360);
  SDL_Surface* s = h.backend.surface();
  EXPECT_EQ(PixelAt(s, 320, 180), 0x202020u) << "inside the viewport";
  EXPECT_EQ(PixelAt(s, 10, 180), 0x202020u) << "left of it";
  EXPECT_EQ(PixelAt(s, 320, 5), 0x202020u) << "above it";
  EXPECT_EQ(PixelAt(s, 30, 355), 0x202020u) << "below it, beside the overlay";
  EXPECT_EQ(PixelAt(s, 630, 355), 0x202020u) << "an overlay camera does not clear its viewport";
}

// A camera over the whole screen fills it once: a second fill of every pixel in the same colour
// costs a whole-screen pass on each full redraw.
TEST(SceneRenderer, AWholeScreenCameraFillsTheScreenOnce) {
  struct Case {
    const char* name;
    Rect viewport;
    std::size_t fills;  // whole-screen clears, then the viewport's own
  };
  const Case cases[] = {{"whole screen", {0, 0, 1, 1}, 1},
                        {"fitted in the middle", {0.25f, 0.2f, 0.5f, 0.6f}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Headless h(7, 640, 360, "plain");
    Camera* main = h.world.Find("Main Camera")->GetComponent<Camera>();
    ASSERT_NE(main, nullptr);
    main->viewport = c.viewport;
    SceneRenderer& r = *h.backend.renderer();
    r.Render(h.world, 640, 360);
    std::size_t fills = 0;
    for (const DrawList::Command& cmd : r.lastDrawn().commands())
      if (cmd.kind == DrawList::Command::Kind::Clear) ++fills;
    EXPECT_EQ(fills, c.fills);
    EXPECT_EQ(PixelAt(h.backend.surface(), 320, 180), 0x202020u) << "the background is shown";
  }
}

// A colour's name on a small quiz card: wrapped, "merah jambu" runs over the top and bottom of
// its rectangle; shrunk to fit, it stays inside on one line.
TEST(SceneRenderer, ALabelThatShrinksToFitStaysInsideItsRectangle) {
  testing::Headless h(7, 1280, 720, "plain");  // canvas units are pixels
  SceneObject& canvas = testing::AddScreenCanvas(h.world);
  SceneObject& o = h.world.CreateObject("Name", &canvas);
  o.AddComponent<RectTransform>().SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 40});
  auto& label = o.AddComponent<Text>();
  label.text = "merah jambu";
  label.fontSize = 36;
  label.alignment = TextAnchor::MiddleCenter;
  label.color = Color::White();
  SceneRenderer& r = *h.backend.renderer();
  SDL_Surface* s = h.backend.surface();
  for (bool shrink : {false, true}) {
    label.shrinkToFit = shrink;
    r.Render(h.world, 1280, 720);
    int inside = 0, outside = 0;
    for (int y = 300; y < 420; ++y)
      for (int x = 500; x < 780; ++x) {
        if ((PixelAt(s, x, y) & 0xff) < 0x80) continue;  // the background, or faint edges
        const bool in = x >= 580 && x < 700 && y >= 340 && y < 380;
        (in ? inside : outside) += 1;
      }
    EXPECT_GT(inside, 0) << "shrink " << shrink;
    if (shrink)
      EXPECT_EQ(outside, 0);
    else
      EXPECT_GT(outside, 0) << "two wrapped lines are taller than the rectangle";
  }
}

TEST(SceneRenderer, ColouringPagesShowTheirPaintAndRedrawWhenItChanges) {
  testing::Headless h(7, 640, 360, "plain");
  auto& page = h.world.CreateObject("Page").AddComponent<ColoringCanvas>();
  page.paperColor = Color::White();
  h.world.Step(1.0f / 60);  // Start opens a blank page
  SceneRenderer& r = *h.backend.renderer();
  ASSERT_TRUE(r.Prepare(h.world, 640, 360));
  r.Draw();
  SDL_Surface* s = h.backend.surface();
  EXPECT_EQ(PixelAt(s, 320, 180), 0xffffffu) << "the paper";
  EXPECT_EQ(PixelAt(s, 5, 180), 0x202020u) << "the camera's background beside the page";
  EXPECT_FALSE(r.Prepare(h.world, 640, 360));
  ASSERT_TRUE(page.canvas().Fill(page.canvas().width() / 2, page.canvas().height() / 2,
                                 Rgba{255, 0, 0, 255}));
  ASSERT_TRUE(r.Prepare(h.world, 640, 360)) << "the same texture with new pixels";
  r.Draw();
  EXPECT_EQ(PixelAt(s, 320, 180), 0xff0000u);
}

}  // namespace
}  // namespace taman
