// The damaged-rectangle half of DrawList: where each command draws, which rectangles of the
// screen differ between two lists, and drawing only what meets one of them.
#include "frontend/DrawList.hpp"

#include "frontend/DrawListShapes.hpp"

#include <algorithm>
#include <cmath>

namespace taman {

SDL_Rect DrawList::Bounds(std::size_t i) const noexcept {
  const Command& c = commands_[i];
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  switch (c.kind) {
    case Command::Kind::Clip:
      return {0, 0, 0, 0};
    case Command::Kind::Clear:
      return c.rect;
    case Command::Kind::Texture: {
      const float cx = c.dst.x + c.dst.w * 0.5f, cy = c.dst.y + c.dst.h * 0.5f;
      const double a = c.angle * M_PI / 180.0;
      const auto cs = static_cast<float>(std::fabs(std::cos(a))),
                 sn = static_cast<float>(std::fabs(std::sin(a)));
      const float hw = (c.dst.w * cs + c.dst.h * sn) * 0.5f,
                  hh = (c.dst.w * sn + c.dst.h * cs) * 0.5f;
      x0 = cx - hw;
      x1 = cx + hw;
      y0 = cy - hh;
      y1 = cy + hh;
      break;
    }
    case Command::Kind::Geometry: {
      if (c.vertexCount == 0 || c.firstVertex + c.vertexCount > vertices_.size()) return {};
      x0 = x1 = vertices_[c.firstVertex].position.x;
      y0 = y1 = vertices_[c.firstVertex].position.y;
      for (std::uint32_t v = 1; v < c.vertexCount; ++v) {
        const SDL_FPoint& p = vertices_[c.firstVertex + v].position;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
      break;
    }
  }
  if (!(x0 <= x1 && y0 <= y1)) return {};  // NaN
  // Two pixels of margin for rounding, filtering and the rotated copy's own box.
  const float lx = std::clamp(std::floor(x0) - 2, -1.0f, static_cast<float>(width_));
  const float ly = std::clamp(std::floor(y0) - 2, -1.0f, static_cast<float>(height_));
  const float hx = std::clamp(std::ceil(x1) + 2, 0.0f, static_cast<float>(width_) + 1);
  const float hy = std::clamp(std::ceil(y1) + 2, 0.0f, static_cast<float>(height_) + 1);
  return {static_cast<int>(lx), static_cast<int>(ly), static_cast<int>(hx - lx),
          static_cast<int>(hy - ly)};
}

bool DrawList::ClipSensitive(std::size_t i) const noexcept {
  const Command& c = commands_[i];
  if (c.kind == Command::Kind::Geometry) return c.texture != nullptr;
  if (c.kind != Command::Kind::Texture) return false;
  if (c.angle != 0 || c.flip != SDL_FLIP_NONE) return false;  // drawn turned, then copied 1:1
  int w = 0, h = 0;
  if (SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) != 0) return true;
  // The software renderer's own rounding of the destination size.
  return std::max(static_cast<int>(c.dst.w), 1) != w || std::max(static_cast<int>(c.dst.h), 1) != h;
}

namespace {

bool Touch(const SDL_Rect& a, const SDL_Rect& b) noexcept {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) noexcept {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const SDL_Rect& in, const SDL_Rect& out) noexcept {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w &&
         in.y + in.h <= out.y + out.h;
}
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) noexcept {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}
long long Area(const SDL_Rect& r) noexcept { return static_cast<long long>(r.w) * r.h; }

// Joins rectangles that touch where the union costs no more pixels than the two apart, then the
// pairs whose union wastes least, down to `most`.
void Merge(std::vector<SDL_Rect>& rects, std::size_t most) {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        if (Touch(rects[i], rects[j]) &&
            Area(Union(rects[i], rects[j])) <= Area(rects[i]) + Area(rects[j])) {
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
  }
  while (rects.size() > most) {
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long long waste = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (best < 0 || waste < best) {
          best = waste;
          bi = i;
          bj = j;
        }
      }
    rects[bi] = Union(rects[bi], rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    Merge(rects, rects.size());  // the union may touch others now
  }
}

}  // namespace

bool DrawList::Damage(const DrawList& before, std::vector<SDL_Rect>& rects) const {
  rects.clear();
  if (width_ != before.width_ || height_ != before.height_) return false;
  const SDL_Rect screen{0, 0, width_, height_};
  // Every pixel must be painted from scratch by the list itself: its first command clears all.
  const auto clearsAll = [&](const DrawList& l) {
    return !l.commands_.empty() && l.commands_[0].kind == Command::Kind::Clear &&
           Inside(screen, l.commands_[0].rect);
  };
  if (!clearsAll(*this) || !clearsAll(before)) return false;
  const std::size_t n = before.commands_.size(), m = commands_.size();
  const auto add = [&](const DrawList& l, std::size_t i) {
    if (l.commands_[i].kind == Command::Kind::Clip) return false;  // all that follows may move
    SDL_Rect r = l.Bounds(i), cut{};
    if (SDL_IntersectRect(&r, &screen, &cut)) rects.push_back(cut);
    return true;
  };
  if (n == m) {
    for (std::size_t i = 0; i < n; ++i)
      if (!Same(i, before, i) && (!add(before, i) || !add(*this, i))) return false;
  } else {
    std::size_t p = 0, s = 0;
    while (p < n && p < m && Same(p, before, p)) ++p;
    while (s < n - p && s < m - p && Same(m - 1 - s, before, n - 1 - s)) ++s;
    for (std::size_t i = p; i < n - s; ++i)
      if (!add(before, i)) return false;
    for (std::size_t i = p; i < m - s; ++i)
      if (!add(*this, i)) return false;
  }
  constexpr std::size_t kMostRects = 8;
  Merge(rects, kMostRects);
  // A scaled copy cut by a rectangle would be drawn from a slightly different part of its
  // texture than when drawn whole: each rectangle grows until it holds such copies whole.
  for (bool grown = true; grown;) {
    grown = false;
    for (std::size_t i = 0; i < m; ++i) {
      if (!ClipSensitive(i)) continue;
      SDL_Rect b = Bounds(i), cut{};
      if (!SDL_IntersectRect(&b, &screen, &cut)) continue;
      for (SDL_Rect& r : rects)
        if (Overlap(r, cut) && !Inside(cut, r)) {
          r = Union(r, cut);
          grown = true;
        }
    }
    if (grown) Merge(rects, kMostRects);
  }
  return true;
}

bool DrawList::Covers(std::size_t i, const SDL_Rect& area) const noexcept {
  const Command& c = commands_[i];
  if (c.kind == Command::Kind::Clear) return Inside(area, c.rect);
  if (c.kind != Command::Kind::Texture || c.angle != 0 || c.color.a < 255) return false;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  int w = 0, h = 0;
  if (SDL_GetTextureBlendMode(c.texture, &mode) != 0 || mode != SDL_BLENDMODE_NONE ||
      SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) != 0)
    return false;
  // Only a 1:1 copy in whole pixels is known to fill its rectangle exactly.
  const SDL_Rect d{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), w, h};
  return c.dst.x == static_cast<float>(d.x) && c.dst.y == static_cast<float>(d.y) &&
         c.dst.w == static_cast<float>(w) && c.dst.h == static_cast<float>(h) && Inside(area, d);
}

SDL_Rect DrawList::OpaqueRect(std::size_t i) const noexcept {
  const Command& c = commands_[i];
  if (c.kind == Command::Kind::Clear) return c.rect;
  if (c.kind != Command::Kind::Texture || c.angle != 0 || c.flip != SDL_FLIP_NONE ||
      c.color.a < 255)
    return {};
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  int w = 0, h = 0;
  // (Far off or not a number, it is no whole pixel either.)
  if (!(std::fabs(c.dst.x) < 1e6f && std::fabs(c.dst.y) < 1e6f) ||
      SDL_GetTextureBlendMode(c.texture, &mode) != 0 ||
      SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) != 0)
    return {};
  // Only a 1:1 copy in whole pixels is known to cover its rectangle exactly.
  const SDL_Rect d{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), w, h};
  if (c.dst.x != static_cast<float>(d.x) || c.dst.y != static_cast<float>(d.y) ||
      c.dst.w != static_cast<float>(w) || c.dst.h != static_cast<float>(h))
    return {};
  if (mode == SDL_BLENDMODE_NONE) return d;
  // A blend drawn by its shape copies (or fills) its core.
  const TextureShapes::Shape* s =
      shapes_ && mode == SDL_BLENDMODE_BLEND && c.content == 0 ? shapes_->Find(c.texture) : nullptr;
  if (!s || s->core.w <= 0) return {};
  return {d.x + s->core.x, d.y + s->core.y, s->core.w, s->core.h};
}

void DrawList::FindHidden(std::size_t first, std::size_t last, std::vector<char>& hidden) const {
  last = std::min(last, commands_.size());
  if (first >= last) return;
  hidden.assign(last - first, 0);
  const SDL_Rect screen{0, 0, width_, height_};
  // The clip each command is drawn in (none: the screen).
  std::vector<SDL_Rect> clips(last - first, screen);
  SDL_Rect clip = screen;
  for (std::size_t i = 0; i < last; ++i) {
    const Command& c = commands_[i];
    if (c.kind == Command::Kind::Clip) {
      clip = screen;
      if (c.rect.w > 0 && !SDL_IntersectRect(&c.rect, &screen, &clip)) clip = {0, 0, 0, 0};
    }
    if (i >= first) clips[i - first] = clip;
  }
  // From the last command back, the largest rectangles painted so far.
  constexpr std::size_t kMostCovers = 16;
  std::vector<SDL_Rect> covers;
  for (std::size_t i = last; i-- > first;) {
    const Command& c = commands_[i];
    if (c.kind == Command::Kind::Clip) continue;
    const SDL_Rect& in = clips[i - first];
    SDL_Rect b = Bounds(i), reach{};
    if (!SDL_IntersectRect(&b, &in, &reach)) {
      hidden[i - first] = 1;  // draws nothing
      continue;
    }
    if (std::any_of(covers.begin(), covers.end(),
                    [&](const SDL_Rect& k) { return Inside(reach, k); })) {
      hidden[i - first] = 1;
      continue;
    }
    SDL_Rect o = OpaqueRect(i), cover{};
    if (o.w <= 0 || !SDL_IntersectRect(&o, &in, &cover)) continue;
    if (covers.size() < kMostCovers) {
      covers.push_back(cover);
      continue;
    }
    auto least =
        std::min_element(covers.begin(), covers.end(),
                         [](const SDL_Rect& a, const SDL_Rect& b) { return Area(a) < Area(b); });
    if (Area(*least) < Area(cover)) *least = cover;
  }
}

void DrawList::ExecuteIn(SDL_Renderer* r, const SDL_Rect& area) const {
  // What lies under the last command that paints all of `area` (within its clip) is not drawn.
  std::size_t from = 0;
  const Command* fromClip = nullptr;
  {
    const Command* clip = nullptr;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
      const Command& c = commands_[i];
      if (c.kind == Command::Kind::Clip) {
        clip = c.rect.w > 0 ? &c : nullptr;
      } else if ((!clip || Inside(area, clip->rect)) && Covers(i, area)) {
        from = i;
        fromClip = clip;
      }
    }
  }
  const SDL_Rect* clip = fromClip ? &fromClip->rect : nullptr;
  const auto applyClip = [&] {
    SDL_Rect cut{};
    if (!clip) {
      cut = area;
    } else if (!SDL_IntersectRect(clip, &area, &cut)) {
      cut = {area.x, area.y, 0, 0};
    }
    // A rectangle of no size would lift the clip altogether.
    if (cut.w <= 0 || cut.h <= 0) cut = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(r, &cut);
  };
  applyClip();
  for (std::size_t i = from; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (c.kind == Command::Kind::Clip) {
      clip = c.rect.w > 0 ? &c.rect : nullptr;
      applyClip();
      continue;
    }
    const SDL_Rect b = Bounds(i);
    if (!Overlap(b, area)) continue;
    ExecuteOne(r, c);
  }
  SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace taman
