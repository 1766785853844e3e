#include "frontend/DrawListShapes.hpp"

#include <algorithm>

namespace taman {

namespace {
// Textures remembered; a scene shows a few hundred at most.
constexpr std::size_t kMostTextures = 4096;
}  // namespace

std::uint64_t TextureSerial(SDL_Texture* texture) {
  static std::uint64_t last = 0;
  if (!texture) return 0;
  auto serial = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
  if (serial == 0) {
    serial = ++last;
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(serial));
  }
  return serial;
}

namespace {

// The largest rectangle under a histogram of runs, where a rectangle may not span a column at
// which `barrier` is set (a column whose run differs in kind from the one before). `best` and
// `out` are the largest found so far.
void LargestUnder(const std::vector<int>& run, const std::vector<char>& barrier, int y,
                  std::vector<int>& stack, long long& best, SDL_Rect& out) {
  const int width = static_cast<int>(run.size()) - 1;
  int start = 0;  // where the stretch of columns the stack holds begins
  const auto pop = [&](int x) {
    const int top = run[static_cast<std::size_t>(stack.back())];
    stack.pop_back();
    const int left = stack.empty() ? start : stack.back() + 1;
    const long long area = static_cast<long long>(top) * (x - left);
    if (area > best) {
      best = area;
      out = {left, y - top + 1, x - left, top};
    }
  };
  stack.clear();
  for (int x = 0; x <= width; ++x) {
    if (x == width || barrier[static_cast<std::size_t>(x)]) {
      while (!stack.empty()) pop(x);
      start = x;
      if (x == width) break;
    }
    const int h = run[static_cast<std::size_t>(x)];
    while (!stack.empty() && run[static_cast<std::size_t>(stack.back())] >= h) pop(x);
    stack.push_back(x);
  }
}

}  // namespace

TextureShapes::Shape TextureShapes::Measure(const std::uint32_t* pixels, int width, int height,
                                            int pitch, long long smallestCore) {
  Shape s;
  if (width <= 0 || height <= 0) return s;
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  // Largest all-opaque rectangle: for each row, the run of opaque pixels above each column, and
  // the largest rectangle under that histogram (kept increasing on a stack).
  const auto n = static_cast<std::size_t>(width) + 1;
  std::vector<int> run(n, 0);
  std::vector<char> none(n, 0);
  std::vector<int> stack;
  stack.reserve(n);
  long long best = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t a = row[x] >> 24;
      if (a != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = y;
      }
      run[static_cast<std::size_t>(x)] = a == 255 ? run[static_cast<std::size_t>(x)] + 1 : 0;
    }
    LargestUnder(run, none, y, stack, best, s.core);
  }
  if (x1 >= 0) s.visible = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  if (best < std::max(smallestCore, 1LL)) s.core = {};
  if (s.core.w <= 0) return s;
  // Inside the core, the largest rectangle of one colour the same way: runs of pixels equal to
  // the one above, cut where a row changes colour. Inside, so the core less it is still copied.
  const SDL_Rect& k = s.core;
  const auto m = static_cast<std::size_t>(k.w) + 1;
  std::vector<int> same(m, 0);
  std::vector<char> change(m, 0);
  long long bestSolid = 0;
  for (int y = 0; y < k.h; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(k.y + y) * pitch + k.x;
    const std::uint32_t* above = y > 0 ? row - pitch : nullptr;
    for (int x = 0; x < k.w; ++x) {
      const auto i = static_cast<std::size_t>(x);
      same[i] = above && above[x] == row[x] ? same[i] + 1 : 1;
      change[i] = x > 0 && row[x - 1] != row[x];
    }
    LargestUnder(same, change, y, stack, bestSolid, s.solid);
  }
  if (bestSolid < std::max(smallestCore, 1LL)) {
    s.solid = {};
    return s;
  }
  s.solid.x += k.x;
  s.solid.y += k.y;
  s.colour = pixels[static_cast<std::ptrdiff_t>(s.solid.y) * pitch + s.solid.x];
  return s;
}

void TextureShapes::Learn(SDL_Texture* texture) {
  if (!texture) return;
  const std::uint64_t serial = TextureSerial(texture);
  const auto [it, added] = entries_.try_emplace(serial);
  Entry* e = &it->second;
  // A texture drawn in one frame only (a scene's first) is not worth reading back.
  if (added) e->firstSeen = frame_;
  e->lastUsed = frame_;
  if (e->measured || e->firstSeen == frame_) return;
  e->measured = true;
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  // Only blended textures whose pixels stay as they were made (a streaming one changes).
  if (SDL_QueryTexture(texture, &format, &access, &w, &h) == 0 &&
      access != SDL_TEXTUREACCESS_STREAMING && SDL_GetTextureBlendMode(texture, &mode) == 0 &&
      mode == SDL_BLENDMODE_BLEND && w > 0 && h > 0) {
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (copy && SDL_SetRenderTarget(renderer_, copy) == 0) {
      Uint8 r = 255, g = 255, b = 255, a = 255;
      SDL_GetTextureColorMod(texture, &r, &g, &b);
      SDL_GetTextureAlphaMod(texture, &a);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      SDL_RenderSetClipRect(renderer_, nullptr);
      const SDL_Rect all{0, 0, w, h};
      SDL_RenderCopy(renderer_, texture, nullptr, &all);
      pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      const bool read = SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888,
                                             pixels_.data(), w * 4) == 0;
      SDL_SetTextureBlendMode(texture, mode);
      SDL_SetTextureColorMod(texture, r, g, b);
      SDL_SetTextureAlphaMod(texture, a);
      SDL_SetRenderTarget(renderer_, target);
      if (read) {
        e->shape = Measure(pixels_.data(), w, h, w);
        const SDL_Rect& v = e->shape.visible;
        e->useful = e->shape.core.w > 0 || v.x > 0 || v.y > 0 || v.w < w || v.h < h;
      }
    }
    if (copy) SDL_DestroyTexture(copy);
  }
}

const TextureShapes::Shape* TextureShapes::Find(SDL_Texture* texture) const {
  const auto serial = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
  const auto it = serial ? entries_.find(serial) : entries_.end();
  if (it == entries_.end() || !it->second.useful) return nullptr;
  return &it->second.shape;
}

void TextureShapes::EndFrame() {
  ++frame_;
  if (entries_.size() <= kMostTextures) return;
  std::vector<std::uint64_t> ages;
  ages.reserve(entries_.size());
  for (const auto& [t, e] : entries_) ages.push_back(e.lastUsed);
  const auto cut = ages.begin() + static_cast<std::ptrdiff_t>(ages.size() - kMostTextures / 2);
  std::nth_element(ages.begin(), cut, ages.end());
  const std::uint64_t oldest = *cut;
  std::erase_if(entries_, [&](const auto& kv) { return kv.second.lastUsed < oldest; });
}

}  // namespace taman
