// The draw list and what the renderer does with two of them: lists compare, a still frame needs
// no drawing, and a frame that changed a little is drawn from a snapshot or by its damaged
// rectangles with the same pixels as drawing it whole; software copies kept in whole pixels
// and stretched once match what SDL draws from the unrounded rectangle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GreenPanel.hpp"
#include "Headless.hpp"
#include "frontend/DrawList.hpp"
#include "frontend/DrawListStretch.hpp"
#include "frontend/SceneRenderer.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {
namespace {

using testing::GreenPanel;

TEST(DrawList, QuadsBecomeRotatedAndMirroredCopies) {
  struct Case {
    Quad quad;
    double angle;
    int flip;
  };
  SDL_Texture* fake = reinterpret_cast<SDL_Texture*>(0x10);
  const Case cases[] = {
      {{{10, 10}, {30, 10}, {10, 20}}, 0, SDL_FLIP_NONE},
      {{{30, 10}, {10, 10}, {30, 20}}, 180, SDL_FLIP_VERTICAL},  // mirrored left to right
      {{{10, 20}, {30, 20}, {10, 10}}, 0, SDL_FLIP_VERTICAL},    // upside down
      {{{10, 10}, {10, 30}, {0, 10}}, 90, SDL_FLIP_NONE},        // a quarter turn clockwise
  };
  for (const Case& c : cases) {
    DrawList list;
    list.Reset(100, 100);
    list.Texture(fake, c.quad, Color::White());
    ASSERT_EQ(list.commands().size(), 1u);
    const auto& cmd = list.commands()[0];
    EXPECT_NEAR(cmd.angle, c.angle, 1e-4);
    EXPECT_EQ(cmd.flip, c.flip) << c.angle;
    // The unrotated rectangle keeps the quad's side lengths around its centre.
    const SDL_FPoint centre = c.quad.At(0.5f, 0.5f);
    EXPECT_NEAR(cmd.dst.x + cmd.dst.w / 2, centre.x, 1e-4);
    EXPECT_NEAR(cmd.dst.y + cmd.dst.h / 2, centre.y, 1e-4);
    EXPECT_NEAR(cmd.dst.w, 20, 1e-4);
    EXPECT_NEAR(cmd.dst.h, 10, 1e-4);
  }
}

TEST(DrawList, InvisibleThingsAreNotDrawnAndListsCompare) {
  SDL_Texture* fake = reinterpret_cast<SDL_Texture*>(0x10);
  const Quad q{{0, 0}, {10, 0}, {0, 10}};
  DrawList a, b;
  a.Reset(50, 50);
  b.Reset(50, 50);
  a.Texture(fake, q, Color::Clear());
  a.Fill(q, {1, 0, 0, 0});
  EXPECT_TRUE(a.commands().empty());
  a.Fill(q, {1, 0, 0, 1});
  a.Fill(q, {0, 1, 0, 1});  // batched with the previous triangles
  EXPECT_EQ(a.commands().size(), 1u);
  b.Fill(q, {1, 0, 0, 1});
  b.Fill(q, {0, 1, 0, 1});
  EXPECT_TRUE(a.SameAs(b));
  b.Reset(50, 50);
  b.Fill(q, {1, 0, 0, 1});
  b.Fill(q, {0, 1, 0, 0.99f});
  EXPECT_FALSE(a.SameAs(b));
}

TEST(SceneRenderer, AStillSceneNeedsNoRedraw) {
  testing::Headless h(7, 640, 360, "plain");
  ASSERT_TRUE(h.loaded);
  SceneRenderer& r = *h.backend.renderer();
  EXPECT_TRUE(r.Prepare(h.world, 640, 360));
  r.Draw();
  h.world.Step(1.0f / 60);
  EXPECT_FALSE(r.Prepare(h.world, 640, 360)) << "nothing moved";
  EXPECT_TRUE(r.Prepare(h.world, 320, 360)) << "a new size is a new frame";
  h.world.Find("Main Camera")->GetComponent<Camera>()->backgroundColor = {0.5f, 0, 0, 1};
  EXPECT_TRUE(r.Prepare(h.world, 640, 360)) << "the background changed";
}

// A still screen with one thing moving on top: the still part comes from a snapshot, and the
// frame is pixel for pixel what drawing everything gives.
TEST(SceneRenderer, AFrameThatSharesItsFirstCommandsDrawsThemFromASnapshot) {
  testing::Headless h(7, 640, 360, "plain");
  for (int i = 0; i < 10; ++i) {
    Image* panel = GreenPanel(h, 40, 30);
    ASSERT_NE(panel, nullptr);
    panel->color = Color{0.1f * static_cast<float>(i), 0.5f, 1, 0.8f};
    panel->object().GetComponent<RectTransform>()->SetPlacement(
        {0.5f, 0.5f}, {0.5f, 0.5f}, {-250.0f + 50 * static_cast<float>(i), 0}, {60, 200});
  }
  Image* mover = GreenPanel(h, 40, 40);
  ASSERT_NE(mover, nullptr);
  RectTransform& moving = *mover->object().GetComponent<RectTransform>();
  SceneRenderer& r = *h.backend.renderer();
  r.UseDamage(false);  // the snapshot is what this is about
  SDL_Surface* s = h.backend.surface();
  auto pixels = [s] {
    const auto* p = static_cast<const Uint8*>(s->pixels);
    return std::vector<Uint8>(p, p + static_cast<std::size_t>(s->pitch) * s->h);
  };
  for (int frame = 0; frame < 4; ++frame) {
    moving.SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {-200.0f + 40 * frame, 60}, {50, 50});
    r.Render(h.world, 640, 360);
  }
  EXPECT_GE(r.snapshotFrames(), 2u) << "frames 3 and 4 drew the panels from the snapshot";
  const std::vector<Uint8> fromSnapshot = pixels();
  r.UseSnapshots(false);
  r.Render(h.world, 640, 360);
  EXPECT_TRUE(pixels() == fromSnapshot) << "the same picture as drawing every command";
}

// One small thing moving on a still screen: only the rectangles it left and reached are drawn
// again, and the picture is pixel for pixel what drawing every command gives.
TEST(SceneRenderer, AFrameWithAFewChangedCommandsRedrawsOnlyTheirRectangles) {
  testing::Headless h(7, 640, 360, "plain");
  for (int i = 0; i < 6; ++i) {
    Image* panel = GreenPanel(h, 40, 30);
    ASSERT_NE(panel, nullptr);
    panel->color = Color{0.15f * static_cast<float>(i), 0.5f, 1, 0.7f};
    panel->object().GetComponent<RectTransform>()->SetPlacement(
        {0.5f, 0.5f}, {0.5f, 0.5f}, {-250.0f + 90 * static_cast<float>(i), 0}, {70, 300});
  }
  Image* mover = GreenPanel(h, 40, 40);
  ASSERT_NE(mover, nullptr);
  RectTransform& moving = *mover->object().GetComponent<RectTransform>();
  SceneRenderer& r = *h.backend.renderer();
  SDL_Surface* s = h.backend.surface();
  auto pixels = [s] {
    const auto* p = static_cast<const Uint8*>(s->pixels);
    return std::vector<Uint8>(p, p + static_cast<std::size_t>(s->pitch) * s->h);
  };
  // Moved by fractions of a pixel too, so its copies are scaled and cut by their rectangles.
  for (int frame = 0; frame < 5; ++frame) {
    moving.SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {-200.0f + 23.3f * frame, 60},
                        {50.5f + frame, 50});
    r.Render(h.world, 640, 360);
    if (frame == 0) continue;
    EXPECT_FALSE(r.drewWhole()) << "frame " << frame;
    long long area = 0;
    for (const SDL_Rect& d : r.damage()) area += static_cast<long long>(d.w) * d.h;
    EXPECT_GT(area, 0) << "frame " << frame;
    EXPECT_LT(area, 640 * 360 / 8) << "frame " << frame << ": about the mover's two places";
  }
  EXPECT_EQ(r.damageFrames(), 4u);
  const std::vector<Uint8> fromDamage = pixels();
  r.UseDamage(false);
  r.UseSnapshots(false);
  r.Invalidate();
  r.Render(h.world, 640, 360);
  EXPECT_TRUE(pixels() == fromDamage) << "the same picture as drawing every command";
}

// A small software target and a half see-through patterned texture to draw on it.
struct SoftTarget {
  static constexpr int kSize = 48;
  SoftTarget() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!src || !renderer) return;
    auto* px = static_cast<Uint32*>(src->pixels);
    for (int i = 0; i < 100; ++i)
      px[i] = (i % 3 == 0 ? 0x80000000u : 0xff000000u) |
              ((static_cast<Uint32>(i) * 2654435761u) & 0xffffff);
    texture = SDL_CreateTextureFromSurface(renderer, src);
    SDL_FreeSurface(src);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  ~SoftTarget() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // The colours only: SDL's stretching and plain blends round the target's own alpha apart,
  // which no window shows.
  std::vector<Uint32> Pixels() const {
    const auto* p = static_cast<const Uint32*>(surface->pixels);
    std::vector<Uint32> rgb(p, p + kSize * kSize);
    for (Uint32& v : rgb) v &= 0xffffff;
    return rgb;
  }
  void Clear() {
    SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
    SDL_RenderClear(renderer);
  }
  // The texture copied over `dst` by SDL itself, from the rectangle as it is.
  std::vector<Uint32> DrawnAt(const SDL_FRect& dst) {
    Clear();
    SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    SDL_RenderFlush(renderer);
    return Pixels();
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
};

// Two copies kept in whole pixels are the same command exactly when SDL, given the unrounded
// rectangles, draws them the same; and a kept copy draws what the unrounded one draws.
TEST(DrawList, WholePixelCopiesAreTheSameOnlyWhereSdlDrawsTheSame) {
  SoftTarget t;
  ASSERT_NE(t.texture, nullptr);
  struct Case {
    SDL_FRect a, b;
  };
  const Case cases[] = {
      {{5.2f, 7.1f, 10, 10}, {5.9f, 7.6f, 10, 10}},  // within one pixel
      {{5.9f, 7.0f, 10, 10}, {6.0f, 7.0f, 10, 10}},  // across a pixel's edge
      {{-0.6f, 3, 10, 10}, {0.4f, 3, 10, 10}},       // either side of zero
      {{-1.2f, 3, 10, 10}, {-1.9f, 3, 10, 10}},      // left of the target
      {{-1.9f, 3, 10, 10}, {-2.0f, 3, 10, 10}},
      {{5, 7, 12.2f, 9.5f}, {5, 7, 12.9f, 9.1f}},        // stretched, sizes within a pixel
      {{5, 7, 12.9f, 9}, {5, 7, 13.0f, 9}},              // stretched one pixel more
      {{40.5f, 44.2f, 10, 10}, {40.9f, 44.9f, 10, 10}},  // past the far edges
  };
  const auto list = [](SDL_Texture* texture, const SDL_FRect& r, bool snap) {
    DrawList l;
    l.SnapToPixels(snap);
    l.Reset(SoftTarget::kSize, SoftTarget::kSize);
    l.Texture(texture, Quad{{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}}, Color::White());
    return l;
  };
  const auto drawn = [&t](const DrawList& l) {
    t.Clear();
    l.Execute(t.renderer);
    SDL_RenderFlush(t.renderer);
    return t.Pixels();
  };
  for (const Case& c : cases) {
    const DrawList ua = list(t.texture, c.a, false), ub = list(t.texture, c.b, false);
    const DrawList la = list(t.texture, c.a, true), lb = list(t.texture, c.b, true);
    const std::vector<Uint32> pa = drawn(ua);
    EXPECT_EQ(la.SameAs(lb), pa == drawn(ub))
        << c.a.x << "," << c.a.y << " " << c.a.w << "x" << c.a.h << " against " << c.b.x << ","
        << c.b.y << " " << c.b.w << "x" << c.b.h;
    EXPECT_TRUE(drawn(la) == pa) << c.a.x << "," << c.a.y;
  }
}

// An opaque fill with whole-pixel corners is drawn as its rectangle with the pixels SDL's two
// triangles give (alpha included), over a clear or a blend mode left by the commands before;
// others stay triangles.
TEST(DrawList, WholePixelFillsAreRectanglesWithTheTrianglesPixels) {
  SoftTarget t;
  ASSERT_NE(t.renderer, nullptr);
  struct Case {
    const char* name;
    Quad quad;
    Color color;
    bool rectangle;
  };
  const Color teal{0.1f, 0.6f, 0.55f, 1};
  const Case cases[] = {
      {"inside", {{5, 7}, {30, 7}, {5, 20}}, teal, true},
      {"mirrored", {{30, 7}, {5, 7}, {30, 20}}, teal, true},
      {"upside down", {{5, 20}, {30, 20}, {5, 7}}, teal, true},
      {"cut by the edges", {{-6, -3}, {60, -3}, {-6, 52}}, teal, true},
      {"part of a pixel", {{5.5f, 7}, {30, 7}, {5.5f, 20}}, teal, false},
      {"see-through", {{5, 7}, {30, 7}, {5, 20}}, {0.1f, 0.6f, 0.55f, 0.5f}, false},
      {"turned", {{20, 4}, {34, 18}, {6, 18}}, teal, false},
  };
  const SDL_Rect clip{8, 9, 20, 30};
  for (const Case& c : cases)
    for (const bool clipped : {false, true})
      for (const SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
        SCOPED_TRACE(std::string(c.name) + (clipped ? ", clipped" : "") +
                     (mode == SDL_BLENDMODE_BLEND ? ", blending" : ""));
        const auto drawn = [&](bool snap) {
          DrawList l;
          l.SnapToPixels(snap);
          l.Reset(SoftTarget::kSize, SoftTarget::kSize);
          if (clipped) l.Clip(&clip);
          l.Fill(c.quad, c.color);
          EXPECT_EQ(l.commands().back().kind == DrawList::Command::Kind::Clear,
                    snap && c.rectangle);
          // A half see-through backdrop, so the target's alpha counts too.
          SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_NONE);
          SDL_SetRenderDrawColor(t.renderer, 30, 60, 90, 120);
          SDL_RenderClear(t.renderer);
          SDL_SetRenderDrawBlendMode(t.renderer, mode);
          l.Execute(t.renderer);
          SDL_RenderFlush(t.renderer);
          const auto* p = static_cast<const Uint32*>(t.surface->pixels);
          return std::vector<Uint32>(p, p + SoftTarget::kSize * SoftTarget::kSize);
        };
        EXPECT_TRUE(drawn(true) == drawn(false));
      }
}

// A raster stretched once and copied 1:1 gives the pixels SDL's own stretched copy gives, made
// larger or smaller, inside the target or cut by its edge.
TEST(StretchedRasters, ACopyStretchedOnceDrawsWhatSdlStretchesEachTime) {
  SoftTarget t;
  ASSERT_NE(t.texture, nullptr);
  const SDL_Rect cases[] = {{5, 6, 13, 7},    {5, 6, 7, 13},   {2, 3, 30, 30},
                            {-3, 10, 17, 12}, {40, 41, 14, 9}, {4, 4, 9, 9}};
  StretchedRasters stretched(t.renderer);
  for (const SDL_Rect& d : cases) {
    const SDL_FRect f{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w),
                      static_cast<float>(d.h)};
    const std::vector<Uint32> bySdl = t.DrawnAt(f);
    SDL_Texture* s = stretched.Get(&t, t.texture, d.w, d.h);
    ASSERT_NE(s, nullptr);
    stretched.Fill();
    EXPECT_EQ(stretched.Get(&t, t.texture, d.w, d.h), s) << "kept while in use";
    t.Clear();
    const SDL_Rect whole{d.x, d.y, d.w, d.h};
    SDL_RenderCopy(t.renderer, s, nullptr, &whole);
    SDL_RenderFlush(t.renderer);
    EXPECT_TRUE(t.Pixels() == bySdl) << d.x << "," << d.y << " " << d.w << "x" << d.h;
  }
  stretched.EndFrame();
  EXPECT_EQ(stretched.size(), 6u);
  stretched.EndFrame();
  EXPECT_EQ(stretched.size(), 6u) << "copies not asked for in a frame are kept as spares";
  // A raster made after this one was destroyed (the allocator may give it the same address)
  // gets a copy of its own pixels, not the spare of the one before.
  SDL_DestroyTexture(t.texture);
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(src, nullptr);
  SDL_FillRect(src, nullptr, 0xc0ff2000u);
  t.texture = SDL_CreateTextureFromSurface(t.renderer, src);
  SDL_FreeSurface(src);
  ASSERT_NE(t.texture, nullptr);
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  // Scaled as the app's rasters are: SDL then blends a stretched copy 1:1 itself.
  SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  const SDL_Rect d = cases[0];
  const std::vector<Uint32> bySdl = t.DrawnAt({static_cast<float>(d.x), static_cast<float>(d.y),
                                               static_cast<float>(d.w), static_cast<float>(d.h)});
  SDL_Texture* s = stretched.Get(&t, t.texture, d.w, d.h);
  ASSERT_NE(s, nullptr);
  stretched.Fill();
  t.Clear();
  SDL_RenderCopy(t.renderer, s, nullptr, &d);
  SDL_RenderFlush(t.renderer);
  EXPECT_TRUE(t.Pixels() == bySdl);
  // Spares beyond the budget go, the least recently drawn first: of eight large copies drawn
  // one a frame, the last is in use and as many before it as the budget holds are kept.
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(stretched.Get(&t, t.texture, 300 + i, 300), nullptr);
    stretched.Fill();
    stretched.EndFrame();
  }
  std::size_t kept = 1, bytes = 0;
  for (int i = 6; i >= 0; --i, ++kept) {
    bytes += static_cast<std::size_t>(300 + i) * 300 * 4;
    if (bytes > StretchedRasters::kSpareBytes) break;
  }
  EXPECT_LT(kept, 8u);
  EXPECT_EQ(stretched.size(), kept);
}

}  // namespace
}  // namespace taman
