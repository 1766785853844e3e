// A texture's shape (its see-through margins, opaque core and largest rectangle of one colour) is
// measured right, and a copy drawn by its shape (the margins skipped, the core copied or the
// solid rectangle filled, the rest blended) gives exactly the pixels SDL gives drawing the whole
// texture, tinted or faded, cut by the target's edge or by a clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/DrawList.hpp"
#include "frontend/DrawListShapes.hpp"

namespace taman {
namespace {

// Rows of '.' (see-through), '+' (half), 'o' (opaque) and 'x' (opaque, another colour).
std::vector<std::uint32_t> Mask(const std::vector<std::string>& rows) {
  std::vector<std::uint32_t> px;
  for (const std::string& r : rows)
    for (char c : r)
      px.push_back(c == 'o'   ? 0xff336699u
                   : c == 'x' ? 0xff336698u
                   : c == '+' ? 0x80336699u
                              : 0x00336699u);
  return px;
}

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(TextureShapes, MeasuresTheVisibleBoxAndTheLargestOpaqueRectangle) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    SDL_Rect visible, core, solid;
  };
  const Case cases[] = {
      {"all see-through", {"....", "...."}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"all opaque", {"ooo", "ooo"}, {0, 0, 3, 2}, {0, 0, 3, 2}, {0, 0, 3, 2}},
      {"margins", {".....", ".+o+.", ".ooo.", "....."}, {1, 1, 3, 2}, {1, 2, 3, 1}, {1, 2, 3, 1}},
      {"a tall core beats a wide one",
       {"oooo.", ".oo..", ".oo..", ".oo.."},
       {0, 0, 4, 4},
       {1, 0, 2, 4},
       {1, 0, 2, 4}},
      {"a hole splits the rows",
       {"oooo", "o+oo", "o+oo", "oooo"},
       {0, 0, 4, 4},
       {2, 0, 2, 4},
       {2, 0, 2, 4}},
      {"half see-through only", {"++", "++"}, {0, 0, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"one corner", {"...", "...", "..o"}, {2, 2, 1, 1}, {2, 2, 1, 1}, {2, 2, 1, 1}},
      {"another colour cuts the solid rectangle, not the core",
       {"ooxoo", "ooooo", "ooooo"},
       {0, 0, 5, 3},
       {0, 0, 5, 3},
       {0, 1, 5, 2}},
      {"a colour change between rows",
       {"xxxo", "xxxo", "oooo", "oooo", "oooo"},
       {0, 0, 4, 5},
       {0, 0, 4, 5},
       {0, 2, 4, 3}},
      {"the solid rectangle lies inside the core",
       {"xxx.", "xxx.", "oooo", "oooo", "oooo"},
       {0, 0, 4, 5},
       {0, 0, 3, 5},
       {0, 2, 3, 3}},
      {"a solid block beside a column of other colours",
       {"xooo", "oooo", "xooo"},
       {0, 0, 4, 3},
       {0, 0, 4, 3},
       {1, 0, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> px = Mask(c.rows);
    const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
    const TextureShapes::Shape s = TextureShapes::Measure(px.data(), w, h, w, 1);
    EXPECT_TRUE(Same(s.visible, c.visible))
        << s.visible.x << "," << s.visible.y << " " << s.visible.w << "x" << s.visible.h;
    EXPECT_TRUE(Same(s.core, c.core))
        << s.core.x << "," << s.core.y << " " << s.core.w << "x" << s.core.h;
    EXPECT_TRUE(Same(s.solid, c.solid))
        << s.solid.x << "," << s.solid.y << " " << s.solid.w << "x" << s.solid.h;
    if (s.solid.w > 0) {
      EXPECT_EQ(s.colour, px[static_cast<std::size_t>(s.solid.y * w + s.solid.x)]);
    }
  }
  // A core too small to pay for its copies is not given; the pitch skips the padding.
  const std::vector<std::uint32_t> px = Mask({"oo..", "oo.."});
  EXPECT_EQ(TextureShapes::Measure(px.data(), 2, 2, 4, 5).core.w, 0);
  EXPECT_TRUE(Same(TextureShapes::Measure(px.data(), 2, 2, 4, 4).core, {0, 0, 2, 2}));
  EXPECT_TRUE(Same(TextureShapes::Measure(px.data(), 2, 2, 4, 4).visible, {0, 0, 2, 2}));
}

// A software target and a panel: see-through margins, soft edges, an opaque middle with a half
// see-through spot, every pixel's colour different, or (`solid`) most of the middle one colour.
struct PanelTarget {
  static constexpr int kW = 160, kH = 120, kPanelW = 110, kPanelH = 80;
  explicit PanelTarget(Uint32 panelFormat, bool solid = false) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kPanelW, kPanelH, 32, panelFormat);
    if (!src || !renderer) return;
    for (int y = 0; y < kPanelH; ++y)
      for (int x = 0; x < kPanelW; ++x) {
        const int edge = std::min({x - 6, y - 4, kPanelW - 1 - x - 3, kPanelH - 1 - y - 5});
        Uint8 a = edge < 0 ? 0 : edge < 8 ? static_cast<Uint8>(30 * edge + 10) : 255;
        if (x == 30 && y == 20) a = 200;  // the core lies beside it
        const bool plain = solid && x >= 16 && x < 95 && y >= 12 && y < 66;
        const Uint32 c = plain ? 0x2a9fd3u : static_cast<Uint32>(x * 2654435761u + y * 40503u);
        static_cast<Uint32*>(src->pixels)[y * src->pitch / 4 + x] =
            SDL_MapRGBA(src->format, c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, a);
      }
    texture = SDL_CreateTextureFromSurface(renderer, src);
    SDL_FreeSurface(src);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  ~PanelTarget() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // A backdrop with its own half see-through pixels, so the target's alpha varies too.
  void Backdrop() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 200, 180, 20, 120);
    const SDL_Rect band{0, 40, kW, 30};
    SDL_RenderFillRect(renderer, &band);
  }
  std::vector<Uint32> Draw(const DrawList& list) {
    Backdrop();
    list.Execute(renderer);
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const Uint32*>(surface->pixels);
    return {p, p + kW * kH};
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
};

TEST(TextureShapes, ACopyDrawnByItsShapeGivesSdlsPixels) {
  struct Case {
    const char* name;
    float x, y;
    Color color;
    bool clip;
  };
  const Case cases[] = {
      {"inside", 20, 10, Color::White(), false},
      {"tinted", 20, 10, {0.9f, 0.5f, 0.2f, 1}, false},
      {"faded", 20, 10, {1, 1, 1, 0.6f}, false},
      {"tinted and faded", 33, 27, {0.3f, 0.8f, 0.6f, 0.4f}, false},
      {"cut by the left and top edges", -40, -25, Color::White(), false},
      {"cut by the right and bottom edges", 110, 80, {0.5f, 0.5f, 1, 1}, false},
      {"cut by a clip", 20, 10, Color::White(), true},
      {"tinted, cut by a clip", 20, 10, {0.7f, 0.4f, 0.9f, 1}, true},
  };
  for (const bool solid : {false, true})
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32}) {
      PanelTarget t(format, solid);
      ASSERT_NE(t.texture, nullptr);
      TextureShapes shapes(t.renderer);
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + SDL_GetPixelFormatName(format) +
                     (solid ? ", one colour in the middle" : ""));
        DrawList list;
        list.SnapToPixels(true);
        list.Reset(PanelTarget::kW, PanelTarget::kH);
        const SDL_Rect clip{35, 20, 50, 45};
        if (c.clip) list.Clip(&clip);
        const auto w = static_cast<float>(PanelTarget::kPanelW),
                   h = static_cast<float>(PanelTarget::kPanelH);
        list.Texture(t.texture, Quad{{c.x, c.y}, {c.x + w, c.y}, {c.x, c.y + h}}, c.color);
        const std::vector<Uint32> bySdl = t.Draw(list);
        list.UseShapes(&shapes);
        list.LearnShapes();
        shapes.EndFrame();
        list.LearnShapes();
        ASSERT_NE(shapes.Find(t.texture), nullptr);
        // The middle one colour: it is filled when tinted.
        EXPECT_EQ(shapes.Find(t.texture)->solid.w > 0, solid);
        const std::vector<Uint32> byShape = t.Draw(list);
        int differ = 0;
        for (std::size_t i = 0; i < bySdl.size(); ++i) differ += bySdl[i] != byShape[i];
        EXPECT_EQ(differ, 0);
        shapes.EndFrame();
      }
    }
}

// What a later command paints over without looking under it (a clear, an opaque copy, a
// shaped blend's core, within the clip it is drawn in) is not drawn, with the same pixels.
TEST(TextureShapes, WhatALaterOpaqueCommandPaintsOverIsNotDrawn) {
  PanelTarget t(SDL_PIXELFORMAT_ARGB8888, true);
  ASSERT_NE(t.texture, nullptr);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, 0xff804020u);
  SDL_Texture* opaque = SDL_CreateTextureFromSurface(t.renderer, s);
  SDL_FreeSurface(s);
  ASSERT_NE(opaque, nullptr);
  SDL_SetTextureBlendMode(opaque, SDL_BLENDMODE_NONE);
  TextureShapes shapes(t.renderer);
  const auto rect = [](float x, float y, float w, float h) {
    return Quad{{x, y}, {x + w, y}, {x, y + h}};
  };
  const SDL_Rect clip{0, 0, 60, 120};
  DrawList list;
  list.SnapToPixels(true);
  list.Reset(PanelTarget::kW, PanelTarget::kH);
  list.Clear({0, 0, PanelTarget::kW, PanelTarget::kH},
             {0.2f, 0.3f, 0.4f, 1});                                  // 0: no one covers all
  list.Texture(opaque, rect(30, 30, 40, 30), Color::White());         // 1: the core
  list.Texture(opaque, rect(12, 8, 40, 30), Color::White());          // 2: cut by the panel
  list.Texture(opaque, rect(75, 20, 40, 30), {1, 1, 1, 0.5f});        // 3: faded, not
  list.Texture(t.texture, rect(10, 6, 110, 80), {0.5f, 0.8f, 1, 1});  // 4: core 19..100 x 12..73
  list.Fill(rect(100, 90, 20, 20), {1, 1, 1, 1});                     // 5: under the copy
  list.Clip(&clip);
  list.Texture(opaque, rect(90, 85, 40, 30), Color::White());  // 7: cut to nothing by its clip
  list.Clip(nullptr);
  list.Texture(opaque, rect(95, 85, 40, 30), Color::White());  // 9
  list.Fill(rect(0, 110, 20, 10), {1, 1, 1, 0.5f});            // 10: see-through, under none
  const std::vector<Uint32> bySdl = t.Draw(list);
  list.UseShapes(&shapes);
  list.LearnShapes();
  shapes.EndFrame();
  list.LearnShapes();
  std::vector<char> hidden;
  list.FindHidden(0, list.commands().size(), hidden);
  const std::vector<char> expected = {0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0};
  EXPECT_EQ(hidden, expected);
  // Only the part before the panel: nothing in it lies under a later one of it.
  list.FindHidden(0, 4, hidden);
  EXPECT_EQ(hidden, std::vector<char>(4, 0));
  const std::vector<Uint32> byShape = t.Draw(list);
  int differ = 0;
  for (std::size_t i = 0; i < bySdl.size(); ++i) differ += bySdl[i] != byShape[i];
  EXPECT_EQ(differ, 0);
  SDL_DestroyTexture(opaque);
}

TEST(TextureShapes, ATextureMadeWhereAnotherWasIsMeasuredAgain) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  ASSERT_NE(r, nullptr);
  TextureShapes shapes(r);
  // Several rounds: the allocator hands a destroyed texture's address to the next one now and
  // then; each must be known by its own pixels, never by the one before.
  for (int round = 0; round < 6; ++round) {
    const int side = 46 + (round % 2) * 2, hole = round % 2 == 0 ? 0 : 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0);
    const SDL_Rect opaque{0, hole, side, side - hole};
    SDL_FillRect(s, &opaque, 0xff808080u);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    EXPECT_EQ(shapes.Find(texture), nullptr) << "round " << round;
    shapes.Learn(texture);
    EXPECT_EQ(shapes.Find(texture), nullptr) << "not read in the first frame that draws it";
    shapes.EndFrame();
    shapes.Learn(texture);
    const TextureShapes::Shape* shape = shapes.Find(texture);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(Same(shape->visible, opaque)) << "round " << round;
    EXPECT_TRUE(Same(shape->core, opaque)) << "round " << round;
    SDL_DestroyTexture(texture);
    shapes.EndFrame();
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace taman
