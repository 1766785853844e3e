/*
 * Draws every camera's view of the world in one pass over a shared, sorted render list. Paint
 * orders the cameras by depth, clears the screen once, then clips to each viewport in turn and
 * hands each list item to the helper for its concrete type. The helpers work out corners in object
 * or world space and send them through View, so camera zoom and viewport are applied in one place.
 * Colouring pages are not in the render list and are slotted in between its items by layer and
 * order.
 */
#include "frontend/WorldPainter.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/PaintContext.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/ui/Camera.hpp"

namespace taman {

namespace {

// Pairs one camera with the paint context for the length of that camera's pass. It holds
// references only, so it must not outlive either.
struct View {
  const Camera& camera;
  PaintContext& ctx;
  [[nodiscard]] SDL_FPoint Map(Vector3 world) const {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return ctx.ToSdl(s.x, s.y);
  }
  // A rectangle of the object's local space (x0..x1 left to right, y1 top .. y0 bottom).
  [[nodiscard]] Quad MapRect(const SceneObject& o, float x0, float y0, float x1, float y1) const {
    // Three corners are enough: top left, top right and bottom left. Each goes through the
    // object's transform on its own, so a turned or scaled object gives a turned or scaled quad.
    return {Map(o.TransformPoint({x0, y1, 0})), Map(o.TransformPoint({x1, y1, 0})),
            Map(o.TransformPoint({x0, y0, 0}))};
  }
  // The viewport's height shows twice halfHeight world units: 1080 pixels at a halfHeight of 5
  // give 108 pixels per unit. A halfHeight of zero or less gives 0 rather than a division by zero.
  [[nodiscard]] float PixelsPerUnit() const {
    const Rect r = camera.pixelRect();
    return camera.halfHeight() > 0 ? r.height / (2 * camera.halfHeight()) : 0;
  }
};

void PaintPicture(const View& v, const VectorRenderer& r) {
  const Vector2 size = r.WorldSize();
  if (!r.picture || size.x <= 0 || size.y <= 0) return;
  const Quad q = v.MapRect(r.object(), -size.x / 2, -size.y / 2, size.x / 2, size.y / 2);
  // The qualified name picks the shared painter, not the helper of the same name here.
  taman::PaintPicture(v.ctx, r.picture, q, r.color, r.flipX, r.flipY);
}

// Shapes the text at a quantized pixel size, then converts the texture's size back into the
// object's local units so the quad follows its transform. With 108 pixels per unit, a fontSize of
// 0.5 wants 54 pixels; if that is shaped at 50, k is 1.08 and a texture 200 wide covers 216
// pixels, or 2 units.
void PaintWorldText(const View& v, const WorldText& t) {
  if (t.text.empty() || t.fontSize <= 0) return;
  const SceneObject& o = t.object();
  const SDL_FPoint origin = v.Map(o.TransformPoint({0, 0, 0}));
  const SDL_FPoint ax = v.Map(o.TransformPoint({1, 0, 0}));
  const SDL_FPoint ay = v.Map(o.TransformPoint({0, 1, 0}));
  // Measured between mapped points, one local unit apart, so the object's own scale and the
  // camera's zoom are both counted, and each axis may differ.
  const float ppx = std::hypot(ax.x - origin.x, ax.y - origin.y);
  const float ppy = std::hypot(ay.x - origin.x, ay.y - origin.y);
  const float pixels = t.fontSize * ppy;
  const int shapedSize = TextShaper::QuantizeSize(pixels);
  if (shapedSize <= 0 || ppx <= 0) return;
  const float k = pixels / static_cast<float>(shapedSize);
  // Turns -1, 0, 1 into the 0, 0.5, 1 that the text cache takes. The same fraction sets the left
  // edge below, so the origin is the block's left edge, centre or right edge.
  const float align = (t.horizontal() + 1) * 0.5f;
  const TextCache::Shaped s = v.ctx.texts.Get(t.text, shapedSize, align, 0, t.lineSpacing);
  if (!s.texture) return;
  const float lw = s.width * k / ppx, lh = s.height * k / ppy;
  const float left = -lw * align;
  // A vertical() of 1 hangs the block below the origin, 0 centres it and -1 stands it on the
  // origin.
  const float top = lh * (1 - t.vertical()) * 0.5f;
  const Quad q = v.MapRect(o, left, top - lh, left + lw, top);
  if (!PaintStretched(v.ctx, s.texture, s.texture, q, t.color))
    v.ctx.out.Texture(s.texture, q, t.color);
}

// Draws the line as a filled quad by moving its ends half a width along the normal. From (0, 0) to
// (4, 0) with width 0.2, n is (0, 0.1). A line without length is left out first because the normal
// divides by len.
void PaintLine(const View& v, const LineRenderer& l) {
  const Vector3 a = l.WorldStart(), b = l.WorldEnd();
  const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (len <= 0 || l.width <= 0) return;
  const Vector3 n{-dy / len * l.width * 0.5f, dx / len * l.width * 0.5f, 0};
  v.ctx.out.Fill({v.Map(a + n), v.Map(b + n), v.Map(a - n)}, l.color);
}

// Gathers all particles into one vertex list and draws them with a single call, so they share one
// texture, or none for the plain shapes.
void PaintParticles(const View& v, const ParticleSystem& ps) {
  const auto& particles = ps.particles();
  if (particles.empty()) return;
  const float ppu = v.PixelsPerUnit();
  SDL_Texture* texture = nullptr;
  // A system may grow or shrink its particles, so the larger of the start and end size counts: 0.5
  // growing by 2 at 100 pixels per unit asks for 100 pixels.
  if (ps.look == ParticleSystem::Look::picture) {
    // One raster at the largest size serves every particle of the system.
    const float side = std::max(ps.startSize.max, ps.startSize.max * ps.endSizeScale) * ppu;
    texture = v.ctx.pictures.Get(ps.picture, std::max(side, 2.0f), std::max(side, 2.0f));
    if (!texture) return;
  }
  std::vector<SDL_Vertex> verts;
  // A square or picture takes 6 vertices, a star 30 and a circle 36; the vector grows if the
  // reserve is not enough.
  verts.reserve(particles.size() * 30);
  for (const Particle& p : particles) {
    const SDL_Color col = ToSdl(Multiply(p.color, ps.color));
    if (col.a == 0 || p.size <= 0) continue;
    const SDL_FPoint c = v.Map(p.position);
    const float half = p.size * 0.5f * ppu;
    const float rad = p.rotation * kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Offsets are turned counter-clockwise in the world, which is clockwise-negative on screen.
    auto at = [&](float ox, float oy) {
      // Screen y runs downwards, hence the minus. At 90 degrees the offset (1, 0) lands one pixel
      // above the centre.
      return SDL_FPoint{c.x + ox * cs - oy * sn, c.y - (ox * sn + oy * cs)};
    };
    auto tri = [&](SDL_FPoint a, SDL_FPoint b, SDL_FPoint d, SDL_FPoint ta = {}, SDL_FPoint tb = {},
                   SDL_FPoint td = {}) {
      verts.push_back({a, col, ta});
      verts.push_back({b, col, tb});
      verts.push_back({d, col, td});
    };
    switch (ps.look) {
      case ParticleSystem::Look::square:
      case ParticleSystem::Look::picture: {
        const SDL_FPoint tl = at(-half, half), tr = at(half, half), br = at(half, -half),
                         bl = at(-half, -half);
        // Two triangles share the diagonal from top left to bottom right. The texture coordinates
        // matter only for pictures, as squares are drawn without a texture.
        tri(tl, tr, br, {0, 0}, {1, 0}, {1, 1});
        tri(tl, br, bl, {0, 0}, {1, 1}, {0, 1});
        break;
      }
      case ParticleSystem::Look::circle: {
        constexpr int kSides = 12;
        for (int i = 0; i < kSides; ++i) {
          const float a0 = 2 * kPi * i / kSides, a1 = 2 * kPi * (i + 1) / kSides;
          tri(c, at(half * std::cos(a0), half * std::sin(a0)),
              at(half * std::cos(a1), half * std::sin(a1)));
        }
        break;
      }
      case ParticleSystem::Look::star: {
        constexpr int kPoints = 5;
        for (int i = 0; i < kPoints * 2; ++i) {
          // Starts at 90 degrees so that one point is up, and steps by 36 degrees. Even steps run
          // from a tip to a notch, odd ones back out: step 0 goes from half at 90 degrees to 0.45
          // of it at 126.
          const float a0 = kPi / 2 + kPi * i / kPoints, a1 = kPi / 2 + kPi * (i + 1) / kPoints;
          const float r0 = i % 2 == 0 ? half : half * 0.45f, r1 = i % 2 == 0 ? half * 0.45f : half;
          tri(c, at(r0 * std::cos(a0), r0 * std::sin(a0)),
              at(r1 * std::cos(a1), r1 * std::sin(a1)));
        }
        break;
      }
    }
  }
  if (!verts.empty()) v.ctx.out.Triangles(verts.data(), verts.size(), texture);
}

// Page coordinates start at the top left with y downwards, so (0, h) is the bottom left corner the
// quad needs.
void PaintColoring(const View& v, ColoringCanvas& c) {
  const PaintingCanvas& page = c.canvas();
  if (page.width() <= 0 || page.height() <= 0) return;
  const auto w = static_cast<float>(page.width()), h = static_cast<float>(page.height());
  const Quad q{v.Map(c.PageToWorld({0, 0})), v.Map(c.PageToWorld({w, 0})),
               v.Map(c.PageToWorld({0, h}))};
  // Made at the whole pixels the copy covers (as the software renderer cuts them), so it is
  // copied 1:1.
  const PaintingTextures::Shown shown = v.ctx.paintings.Get(
      c, std::max(1, static_cast<int>(q.width())), std::max(1, static_cast<int>(q.height())));
  v.ctx.out.Texture(shown.texture, q, Color::White(), false, false, shown.version);
}

}  // namespace

void WorldPainter::Paint(World& world, PaintContext& ctx) {
  std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
  if (cameras.empty()) cameras.push_back(&Camera::Main(world));
  // A stable sort keeps cameras of equal depth in the order they were found, so their overlap does
  // not change between frames through sorting.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  RenderList list;
  list.Collect(world);
  // A colouring page lies in the default layer at order 0: over the backgrounds, under what is
  // drawn on top of it.
  const std::vector<ColoringCanvas*> pages = world.FindObjectsOfType<ColoringCanvas>();
  const int defaultRank = list.LayerRank("Default");
  // The deepest camera's background fills the whole screen, also outside its viewport: a view
  // fitted inside bands of the user interface (the colouring page) leaves no black gaps where the
  // bands end up narrower, as on a 4:3 screen. The cameras over it draw on top (as overlays).
  const auto deepest = std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) {
    const Rect r = c->pixelRect();
    return r.width > 0 && r.height > 0;
  });
  const Color screenColor = deepest != cameras.end() ? (*deepest)->backgroundColor : Color::Black();
  ctx.out.Clear({0, 0, ctx.width, ctx.height}, screenColor);
  bool first = true;
  for (const Camera* cam : cameras) {
    const Rect r = cam->pixelRect();
    // Camera rectangles count y from the bottom, SDL from the top: on a screen 720 high, y 100 and
    // height 500 give a top of 120.
    const SDL_Rect area{static_cast<int>(std::lround(r.x)),
                        static_cast<int>(std::lround(ctx.height - r.y - r.height)),
                        static_cast<int>(std::lround(r.width)),
                        static_cast<int>(std::lround(r.height))};
    // Skipped before `first` is cleared, so an empty viewport does not use up the background of
    // the camera after it.
    if (area.w <= 0 || area.h <= 0) continue;
    // A camera over the whole screen in the screen's colour would fill it a second time.
    const bool coversScreen =
        area.x <= 0 && area.y <= 0 && area.x + area.w >= ctx.width && area.y + area.h >= ctx.height;
    const SDL_Color a = ToSdl(cam->backgroundColor), b = ToSdl(screenColor);
    const bool sameColor = a.r == b.r && a.g == b.g && a.b == b.b;
    // Only the first camera with an area paints its background. Clearing for a later one would
    // wipe what is already drawn beneath it.
    if (first && !(coversScreen && sameColor)) ctx.out.Clear(area, cam->backgroundColor);
    first = false;
    ctx.out.Clip(&area);
    const View view{*cam, ctx};
    // Starts true when there are no pages, which turns off both places that would draw them.
    bool pagesDrawn = pages.empty();
    auto drawPages = [&] {
      for (ColoringCanvas* page : pages) PaintColoring(view, *page);
      pagesDrawn = true;
    };
    for (WorldRenderer* item : list.items()) {
      const int rank = list.LayerRank(item->sortingLayer);
      // Relies on the list being in draw order: the pages go in once, just before the first item
      // that belongs over them. In the default layer, order -1 stays under a page and order 0 lies
      // on it.
      if (!pagesDrawn && (rank > defaultRank || (rank == defaultRank && item->orderInLayer >= 0)))
        drawPages();
      if (auto* p = dynamic_cast<VectorRenderer*>(item))
        PaintPicture(view, *p);
      else if (auto* t = dynamic_cast<WorldText*>(item))
        PaintWorldText(view, *t);
      else if (auto* l = dynamic_cast<LineRenderer*>(item))
        PaintLine(view, *l);
      else if (auto* ps = dynamic_cast<ParticleSystem*>(item))
        PaintParticles(view, *ps);
    }
    // Reached when no item belonged over the pages, also when the list is empty.
    if (!pagesDrawn) drawPages();
    ctx.out.Clip(nullptr);
  }
}

}  // namespace taman
