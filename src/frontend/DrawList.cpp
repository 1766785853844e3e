/*
 * Records a frame's drawing as a row of commands over one shared vertex array, then plays it to an
 * SDL renderer, whole or in part. Reset starts a frame, the recording calls append to it in
 * painting order, and Execute walks the commands, setting the clip as it goes. Geometry commands
 * point into the vertex array by offset, so the two must be filled, compared and swapped together.
 * When shapes_ is set, Execute also skips covered commands and copies the opaque parts of known
 * textures without blending.
 */
#include "frontend/DrawList.hpp"

#include "frontend/DrawListShapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace taman {

// Three corners define the quad, so it is a parallelogram: At(1, 1) is tr + bl - tl, the fourth
// corner.
SDL_FPoint Quad::At(float fx, float fy) const noexcept {
  return {tl.x + (tr.x - tl.x) * fx + (bl.x - tl.x) * fy,
          tl.y + (tr.y - tl.y) * fx + (bl.y - tl.y) * fy};
}

Quad Quad::Sub(float x0, float y0, float x1, float y1) const noexcept {
  return {At(x0, y0), At(x1, y0), At(x0, y1)};
}

float Quad::width() const noexcept { return std::hypot(tr.x - tl.x, tr.y - tl.y); }
float Quad::height() const noexcept { return std::hypot(bl.x - tl.x, bl.y - tl.y); }
// In degrees. Rounding noise below 0.001 becomes an exact 0, because Texture, LearnShapes and
// ExecuteShaped compare the angle with 0 to pick the unrotated path.
double Quad::angle() const noexcept {
  const double a = std::atan2(tr.y - tl.y, tr.x - tl.x) * 180.0 / M_PI;
  return std::fabs(a) < 1e-3 ? 0.0 : a;
}
// The sign of the cross product of the two edges. With tl (0,0), tr (10,0) and bl (0,10) it is
// 100, not mirrored; with tr (-10,0) it is -100.
bool Quad::mirrored() const noexcept {
  return (tr.x - tl.x) * (bl.y - tl.y) - (tr.y - tl.y) * (bl.x - tl.x) < 0;
}

SDL_Color ToSdl(Color c) noexcept {
  auto b = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Color Multiply(Color a, Color b) noexcept { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Exact comparison, with the texture compared by pointer alone. `content` therefore has to differ
// when the same texture holds new pixels, or the two commands count as equal.
bool DrawList::Command::operator==(const Command& o) const noexcept {
  return kind == o.kind && texture == o.texture && dst.x == o.dst.x && dst.y == o.dst.y &&
         dst.w == o.dst.w && dst.h == o.dst.h && rect.x == o.rect.x && rect.y == o.rect.y &&
         rect.w == o.rect.w && rect.h == o.rect.h && angle == o.angle && flip == o.flip &&
         color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
         color.a == o.color.a && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
         content == o.content;
}

// Clearing the vectors keeps their memory for the next frame; snap_ and shapes_ stay as they were.
void DrawList::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  commands_.clear();
  vertices_.clear();
}

void DrawList::Clear(SDL_Rect area, Color color) {
  Command c;
  c.kind = Command::Kind::Clear;
  c.rect = area;
  c.color = ToSdl(color);
  c.color.a = 255;
  commands_.push_back(c);
}

void DrawList::Clip(const SDL_Rect* area) {
  Command c;
  c.kind = Command::Kind::Clip;
  if (area) c.rect = *area;
  commands_.push_back(c);
}

void DrawList::Texture(SDL_Texture* texture, const Quad& q, Color color, bool flipX, bool flipY,
                       std::uint64_t content) {
  if (!texture) return;
  const SDL_Color col = ToSdl(color);
  if (col.a == 0) return;
  const float w = q.width(), h = q.height();
  if (w < 0.01f || h < 0.01f) return;
  const SDL_FPoint centre = q.At(0.5f, 0.5f);
  Command c;
  c.kind = Command::Kind::Texture;
  c.texture = texture;
  c.angle = q.angle();
  // SDL turns a copy about the centre of its rectangle, so the upright rectangle is laid around
  // the quad's centre.
  c.dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  if (snap_ && c.angle == 0)
    c.dst = {std::trunc(c.dst.x), std::trunc(c.dst.y), std::trunc(w), std::trunc(h)};
  int flip = SDL_FLIP_NONE;
  if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
  // A mirrored quad needs one flip that the rotation cannot give. With tl (10,0), tr (0,0) and bl
  // (10,10) the angle is 180, and a vertical flip turns that into a left-right mirror; a flipY
  // asked for as well cancels it out.
  if (flipY != q.mirrored()) flip ^= SDL_FLIP_VERTICAL;
  c.flip = flip;
  c.color = col;
  c.content = content;
  commands_.push_back(c);
}

void DrawList::Fill(const Quad& q, Color color) {
  const SDL_Color col = ToSdl(color);
  if (col.a == 0) return;
  const SDL_FPoint br = q.At(1, 1);
  // The software renderer fills two triangles with whole-pixel corners exactly as it fills their
  // rectangle, several times slower: an opaque one is drawn as that rectangle.
  const auto whole = [](float v) { return v == std::trunc(v) && std::fabs(v) < 1e6f; };
  if (snap_ && col.a == 255 && q.tl.y == q.tr.y && q.tl.x == q.bl.x && whole(q.tl.x) &&
      whole(q.tl.y) && whole(br.x) && whole(br.y)) {
    // Corners may run backwards: tl (30,10) with br (10,20) becomes the rectangle at 10,10 sized
    // 20 by 10. One with no area draws nothing.
    const int x0 = static_cast<int>(std::min(q.tl.x, br.x)),
              x1 = static_cast<int>(std::max(q.tl.x, br.x));
    const int y0 = static_cast<int>(std::min(q.tl.y, br.y)),
              y1 = static_cast<int>(std::max(q.tl.y, br.y));
    if (x1 > x0 && y1 > y0) Clear({x0, y0, x1 - x0, y1 - y0}, color);
    return;
  }
  const SDL_Vertex v[6] = {{q.tl, col, {}}, {q.tr, col, {}}, {br, col, {}},
                           {q.tl, col, {}}, {br, col, {}},   {q.bl, col, {}}};
  Triangles(v, 6);
}

// `count` must be a multiple of three, as the vertices are drawn three by three without indices.
// Calls in a row with the same texture grow one command, so two Fills drawn as triangles make a
// single command of 12 vertices; a command of another kind between them starts a new one.
void DrawList::Triangles(const SDL_Vertex* vertices, std::size_t count, SDL_Texture* texture) {
  if (count < 3) return;
  if (!commands_.empty() && commands_.back().kind == Command::Kind::Geometry &&
      commands_.back().texture == texture &&
      commands_.back().firstVertex + commands_.back().vertexCount == vertices_.size()) {
    commands_.back().vertexCount += static_cast<std::uint32_t>(count);
  } else {
    Command c;
    c.kind = Command::Kind::Geometry;
    c.texture = texture;
    c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    c.vertexCount = static_cast<std::uint32_t>(count);
    commands_.push_back(c);
  }
  vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void DrawList::ExecuteOne(SDL_Renderer* r, const Command& c) const {
  switch (c.kind) {
    case Command::Kind::Clear:
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, 255);
      SDL_RenderFillRect(r, &c.rect);
      break;
    case Command::Kind::Clip:
      SDL_RenderSetClipRect(r, c.rect.w > 0 ? &c.rect : nullptr);
      break;
    case Command::Kind::Texture: {
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      // An opaque texture (copied, not blended) that is faded here blends for this copy.
      SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
      SDL_GetTextureBlendMode(c.texture, &mode);
      const bool fade = mode == SDL_BLENDMODE_NONE && c.color.a < 255;
      if (fade) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      if (!fade && mode == SDL_BLENDMODE_BLEND && shapes_ && ExecuteShaped(r, c)) break;
      if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(r, c.texture, nullptr, &c.dst);
      else
        SDL_RenderCopyExF(r, c.texture, nullptr, &c.dst, c.angle, nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
      if (fade) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
      break;
    }
    case Command::Kind::Geometry:
      if (c.texture) {
        // A texture keeps the tint of its last copy, which would colour the triangles too.
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
      }
      SDL_RenderGeometry(r, c.texture, vertices_.data() + c.firstVertex,
                         static_cast<int>(c.vertexCount), nullptr, 0);
      break;
  }
}

// Offers only the textures ExecuteShaped could use; a command with nonzero content is left out in
// both places.
void DrawList::LearnShapes() const {
  if (!shapes_) return;
  for (const Command& c : commands_)
    if (c.kind == Command::Kind::Texture && c.angle == 0 && c.flip == SDL_FLIP_NONE &&
        c.content == 0)
      shapes_->Learn(c.texture);
}

bool DrawList::ExecuteShaped(SDL_Renderer* r, const Command& c) const {
  if (c.angle != 0 || c.flip != SDL_FLIP_NONE || c.content != 0) return false;
  const TextureShapes::Shape* s = shapes_->Find(c.texture);
  int w = 0, h = 0;
  if (!s || SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) != 0) return false;
  // Only a copy in whole pixels at the texture's own size is drawn pixel for pixel.
  if (c.dst.w != static_cast<float>(w) || c.dst.h != static_cast<float>(h) ||
      c.dst.x != std::trunc(c.dst.x) || c.dst.y != std::trunc(c.dst.y))
    return false;
  const auto part = [&](const SDL_Rect& src) {
    if (src.w <= 0 || src.h <= 0) return;
    const SDL_FRect d{c.dst.x + static_cast<float>(src.x), c.dst.y + static_cast<float>(src.y),
                      static_cast<float>(src.w), static_cast<float>(src.h)};
    SDL_RenderCopyF(r, c.texture, &src, &d);
  };
  // The strips below rely on the core lying within the visible part and the solid part within the
  // core. With visible {2,2,60,40} and core {10,8,40,30} the frame is {2,2,60,6}, {2,38,60,4},
  // {2,8,8,30} and {50,8,12,30}, which meet the core without overlap, so no pixel is blended
  // twice.
  const SDL_Rect &v = s->visible, &k = s->core;
  if (v.w <= 0) return true;  // all see-through
  if (k.w <= 0 || c.color.a < 255) {
    part(v);
    return true;
  }
  // The blended frame around the core, then the core copied.
  part({v.x, v.y, v.w, k.y - v.y});
  part({v.x, k.y + k.h, v.w, v.y + v.h - k.y - k.h});
  part({v.x, k.y, k.x - v.x, k.h});
  part({k.x + k.w, k.y, v.x + v.w - k.x - k.w, k.h});
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
  // Tinted, SDL copies a pixel several times slower than it fills one: the core's rectangle of
  // one colour is filled with that colour tinted, and only the core around it copied.
  const SDL_Rect& f = s->solid;
  const bool tinted = c.color.r < 255 || c.color.g < 255 || c.color.b < 255;
  if (!tinted || f.w <= 0) {
    part(k);
  } else {
    part({k.x, k.y, k.w, f.y - k.y});
    part({k.x, f.y + f.h, k.w, k.y + k.h - f.y - f.h});
    part({k.x, f.y, f.x - k.x, f.h});
    part({f.x + f.w, f.y, k.x + k.w - f.x - f.w, f.h});
    // SDL's tint of an opaque pixel: each channel times the tint's over 255, rounded down.
    const auto tint = [&](int shift, Uint8 by) {
      // A channel of 200 tinted by 128 gives 25600 / 255, so 100.
      return static_cast<Uint8>(((s->colour >> shift) & 0xff) * by / 255);
    };
    SDL_BlendMode was = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(r, &was);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, tint(16, c.color.r), tint(8, c.color.g), tint(0, c.color.b), 255);
    const SDL_FRect d{c.dst.x + static_cast<float>(f.x), c.dst.y + static_cast<float>(f.y),
                      static_cast<float>(f.w), static_cast<float>(f.h)};
    SDL_RenderFillRectF(r, &d);
    // SDL draws triangles without a texture in the renderer's blend mode, so it is put back.
    SDL_SetRenderDrawBlendMode(r, was);
  }
  // ExecuteOne comes here only with a texture in blend mode, so this restores what it had.
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  return true;
}

void DrawList::Execute(SDL_Renderer* r) const { Execute(r, 0, commands_.size()); }

// Plays the commands from `first` up to but not including `last`. hidden_ is scratch space written
// in a const method, so one list must not be played from two threads at once.
void DrawList::Execute(SDL_Renderer* r, std::size_t first, std::size_t last) const {
  last = std::min(last, commands_.size());
  // The clip the commands before `first` left in force.
  const Command* clip = nullptr;
  // Commands before `first` are not drawn, but their last clip still applies: with clips at 2 and
  // 5, a start at 7 takes the one at 5.
  for (std::size_t i = 0; i < first && i < last; ++i)
    if (commands_[i].kind == Command::Kind::Clip) clip = &commands_[i];
  SDL_RenderSetClipRect(r, clip && clip->rect.w > 0 ? &clip->rect : nullptr);
  // With the software renderer, what a later opaque command paints over is not drawn.
  hidden_.assign(last > first ? last - first : 0, 0);
  if (shapes_) FindHidden(first, last, hidden_);
  for (std::size_t i = first; i < last; ++i) {
    const Command& c = commands_[i];
    if (c.kind == Command::Kind::Clip) {
      SDL_RenderSetClipRect(r, c.rect.w > 0 ? &c.rect : nullptr);
    } else if (!hidden_[i - first]) {
      ExecuteOne(r, c);
    } else if (c.kind == Command::Kind::Clear) {
      // What a clear leaves set, the triangles after it draw with.
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, 255);
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
}

namespace {
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) noexcept {
  return a.position.x == b.position.x && a.position.y == b.position.y &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
         a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
         a.color.a == b.color.a;
}
}  // namespace

// Counts the leading commands that are the same in both lists; a difference in size gives 0. Equal
// commands have equal firstVertex, so one offset serves both vertex arrays. A merged geometry
// command counts as different as a whole when one vertex differs.
std::size_t DrawList::CommonPrefix(const DrawList& o) const noexcept {
  if (width_ != o.width_ || height_ != o.height_) return 0;
  const std::size_t n = std::min(commands_.size(), o.commands_.size());
  std::size_t i = 0;
  for (; i < n; ++i) {
    const Command& c = commands_[i];
    if (!(c == o.commands_[i])) break;
    if (c.kind == Command::Kind::Geometry) {
      bool same = c.firstVertex + c.vertexCount <= vertices_.size() &&
                  c.firstVertex + c.vertexCount <= o.vertices_.size();
      for (std::uint32_t v = 0; same && v < c.vertexCount; ++v)
        same = SameVertex(vertices_[c.firstVertex + v], o.vertices_[c.firstVertex + v]);
      if (!same) break;
    }
  }
  return i;
}

// Equal commands alone are not enough, as they hold only the offsets and counts of their vertices.
bool DrawList::SameAs(const DrawList& o) const noexcept {
  if (width_ != o.width_ || height_ != o.height_ || commands_ != o.commands_ ||
      vertices_.size() != o.vertices_.size())
    return false;
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const SDL_Vertex &a = vertices_[i], &b = o.vertices_[i];
    if (a.position.x != b.position.x || a.position.y != b.position.y ||
        a.tex_coord.x != b.tex_coord.x || a.tex_coord.y != b.tex_coord.y ||
        a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b ||
        a.color.a != b.color.a)
      return false;
  }
  return true;
}

// Compares commands at different places in two lists, so the offset is evened out first and the
// vertices are then compared from each command's own start: 6 to 11 against 12 to 17, say. Neither
// index is checked.
bool DrawList::Same(std::size_t i, const DrawList& o, std::size_t j) const noexcept {
  Command a = commands_[i];
  const Command& b = o.commands_[j];
  a.firstVertex = b.firstVertex;
  if (!(a == b)) return false;
  if (a.kind != Command::Kind::Geometry) return true;
  const std::uint32_t fa = commands_[i].firstVertex, fb = b.firstVertex;
  if (fa + a.vertexCount > vertices_.size() || fb + b.vertexCount > o.vertices_.size())
    return false;
  for (std::uint32_t v = 0; v < a.vertexCount; ++v)
    if (!SameVertex(vertices_[fa + v], o.vertices_[fb + v])) return false;
  return true;
}

// Trades the recorded frames without copying them; snap_, shapes_ and hidden_ stay with their own
// list.
void DrawList::Swap(DrawList& o) noexcept {
  std::swap(width_, o.width_);
  std::swap(height_, o.height_);
  commands_.swap(o.commands_);
  vertices_.swap(o.vertices_);
}

}  // namespace taman
