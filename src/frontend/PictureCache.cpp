#include "frontend/PictureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/StartRasters.hpp"
#include "frontend/SvgImage.hpp"
#include "platform/DevLog.hpp"

namespace taman {

namespace {
// A raster serves sizes from 0.85 to 1.2 times its own; beyond that it would blur or waste.
constexpr float kReuseBelow = 0.85f;
constexpr float kReuseAbove = 1.2f;
constexpr int kMaxSide = 4096;
bool Opaque(SDL_Surface* s) {
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, DevLog* log) : renderer_(renderer), log_(log) {
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
    turnsInRaster_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

PictureCache::~PictureCache() {
  for (auto& [key, e] : entries_)
    for (Raster& r : e.rasters) SDL_DestroyTexture(r.texture);
}

PictureCache::Entry* PictureCache::Open(const VectorPictureRef& picture) {
  auto it = entries_.find(picture.get());
  if (it == entries_.end()) {
    // The same file read again into a picture of its own (a component that loads it itself, on
    // each visit): the rasters of the copy not drawn this frame serve it.
    for (auto old = entries_.begin(); old != entries_.end(); ++old) {
      const VectorPicture* was = old->second.keep.get();
      if (old->second.lastUsed == frame_ || !was || was->source() != picture->source() ||
          was->text() != picture->text())
        continue;
      auto node = entries_.extract(old);
      node.key() = picture.get();
      node.mapped().keep = picture;
      it = entries_.insert(std::move(node)).position;
      break;
    }
  }
  if (it == entries_.end()) it = entries_.emplace(picture.get(), Entry{}).first;
  Entry& e = it->second;
  e.lastUsed = frame_;
  if (!e.keep) e.keep = picture;
  if (e.failed) return nullptr;
  // Parsed at once, so a picture that cannot be drawn is said when first shown; a picture whose
  // document was let go is parsed again only when it needs a new raster. While the rasters of
  // the last start may serve, it is parsed only if they lack it (in Find).
  if (e.rasters.empty() && !e.svg && !StartRasters::active() && !Parse(e)) return nullptr;
  return &e;
}

bool PictureCache::Parse(Entry& e) {
  std::string error;
  e.svg = SvgImage::Parse(e.keep->text(), &error);
  if (e.svg) return true;
  e.failed = true;
  if (log_) log_->Write("cannot draw " + e.keep->path().string() + ": " + error);
  return false;
}

SDL_Texture* PictureCache::Find(Entry& e, float width, float height, long turn, Raster** found) {
  // Very large requests are drawn from a capped raster, scaled up.
  const float cap = std::min(1.0f, kMaxSide / std::max(width, height));
  const int w = std::max(1, static_cast<int>(std::lround(width * cap)));
  const int h = std::max(1, static_cast<int>(std::lround(height * cap)));
  Raster* near = nullptr;
  for (Raster& r : e.rasters) {
    if (r.turn != turn) continue;
    if (r.width == w && r.height == h) {
      Use(r);
      *found = &r;
      return r.texture;
    }
    const float fx = static_cast<float>(w) / r.width, fy = static_cast<float>(h) / r.height;
    if (!near && fx >= kReuseBelow && fx <= kReuseAbove && fy >= kReuseBelow && fy <= kReuseAbove)
      near = &r;
  }
  if (near) {
    // The software renderer copies a texture at its own size about twice as fast as scaled, so a
    // size asked for again and again (a panel that settled in its grid cell) gets its own raster;
    // a size that keeps changing (an animation) goes on with the near one.
    const bool settle = turnsInRaster_ && turn == 0;
    if (settle && e.askedWidth == w && e.askedHeight == h) {
      ++e.askedTimes;
    } else {
      e.askedWidth = w;
      e.askedHeight = h;
      e.askedTimes = 1;
    }
    if (!settle || e.askedTimes < kSettleAsks) {
      Use(*near);
      *found = near;
      return near->texture;
    }
  }
  Raster made{nullptr, w, h, frame_, turn, w, h, false};
  StartRasters* start = StartRasters::active();
  const std::uint64_t key = start ? StartRasters::Key("picture", e.keep->text(), {w, h, turn}) : 0;
  StartRasters::Raster kept;
  SDL_Surface* surface = nullptr;
  if (start && start->Find(key, kept)) {
    // A turned raster's box is its own size.
    made.boxWidth = kept.width;
    made.boxHeight = kept.height;
    surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(kept.pixels),
                                                 kept.width, kept.height, 32, kept.width * 4,
                                                 SDL_PIXELFORMAT_ARGB8888);
  } else {
    if (!e.svg && !Parse(e)) return nullptr;
    surface = turn == 0
                  ? e.svg->Rasterize(w, h)
                  : e.svg->RasterizeTurned(w, h, turn * kTurnStep, &made.boxWidth, &made.boxHeight);
    if (surface && start) start->Keep(key, surface);
  }
  if (!surface) return nullptr;
  made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const bool opaque = Opaque(surface);
  SDL_FreeSurface(surface);
  if (!made.texture) return nullptr;
  ++rasterisations_;
  // A picture with no see-through pixel (a background) is copied, not blended: several times
  // faster in software. A command that fades it blends it for that copy (DrawList).
  SDL_SetTextureBlendMode(made.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
  // A picture shown at a new size usually stops being shown at the old one: keep at most three
  // unturned rasters, and a bounded set of turned ones. A raster handed out this frame is already
  // in the draw list, so it stays however many sizes are on screen at once (bubbles of four sizes
  // used to destroy each other's textures and blink).
  const std::size_t keep = turn == 0 ? 3 : kTurnedRasters;
  // Spare rasters (of pictures no longer shown at that size) count against their own budget.
  const auto sameKind = [&](const Raster& r) { return !r.spare && (r.turn == 0) == (turn == 0); };
  const auto bytes = [](const Raster& r) {
    return static_cast<std::size_t>(r.boxWidth) * static_cast<std::size_t>(r.boxHeight) * 4;
  };
  const auto tooMany = [&] {
    std::size_t count = 0, held = bytes(made);
    for (const Raster& r : e.rasters)
      if (sameKind(r)) {
        ++count;
        held += bytes(r);
      }
    return count >= keep || (turn != 0 && count > 0 && held > kTurnedBytes);
  };
  while (tooMany()) {
    auto oldest = e.rasters.end();
    for (auto it = e.rasters.begin(); it != e.rasters.end(); ++it)
      if (sameKind(*it) && it->lastUsed != frame_ &&
          (oldest == e.rasters.end() || it->lastUsed < oldest->lastUsed))
        oldest = it;
    if (oldest == e.rasters.end()) break;
    SDL_DestroyTexture(oldest->texture);
    e.rasters.erase(oldest);
  }
  e.rasters.push_back(made);
  *found = &e.rasters.back();
  return made.texture;
}

SDL_Texture* PictureCache::Get(const VectorPictureRef& picture, float width, float height) {
  if (!picture || !(width >= 1) || !(height >= 1)) return nullptr;
  Entry* e = Open(picture);
  Raster* r = nullptr;
  return e ? Find(*e, width, height, 0, &r) : nullptr;
}

SDL_Texture* PictureCache::GetTurned(const VectorPictureRef& picture, float width, float height,
                                     double degrees, float* boxWidth, float* boxHeight) {
  if (!picture || !(width >= 1) || !(height >= 1) || !std::isfinite(degrees)) return nullptr;
  Entry* e = Open(picture);
  if (!e) return nullptr;
  const double angle = std::remainder(degrees, 360.0);
  const bool moving = angle != e->lastDegrees;
  e->lastDegrees = angle;
  constexpr long kCoarse = static_cast<long>(kMovingTurnStep / kTurnStep + 0.5);
  const long turn =
      moving ? std::lround(angle / kMovingTurnStep) * kCoarse : std::lround(angle / kTurnStep);
  Raster* r = nullptr;
  SDL_Texture* t = Find(*e, width, height, turn, &r);
  if (!t) return nullptr;
  // The raster's box, at the scale the picture is shown.
  const float k = width / static_cast<float>(r->width);
  if (boxWidth) *boxWidth = r->boxWidth * k;
  if (boxHeight) *boxHeight = r->boxHeight * (height / static_cast<float>(r->height));
  return t;
}

void PictureCache::Use(Raster& r) {
  r.lastUsed = frame_;
  if (!r.spare) return;
  r.spare = false;
  spareBytes_ -= Bytes(r);
}

std::size_t PictureCache::Bytes(const Raster& r) noexcept {
  return static_cast<std::size_t>(r.boxWidth) * static_cast<std::size_t>(r.boxHeight) * 4;
}

void PictureCache::EndFrame(std::uint64_t keepFrames) {
  ++frame_;
  // A frame is drawn: what the first frames rasterised is kept for the next start.
  if (StartRasters* start = StartRasters::active()) start->FrameDrawn();
  // Rasters unused for keepFrames join the spare ones; of those the most recently used stay
  // within the budget, so a scene shown again finds its pictures rasterised.
  struct Candidate {
    std::uint64_t lastUsed;
    Raster* raster;
  };
  std::vector<Candidate> candidates;
  for (auto& [key, e] : entries_) {
    // A picture not shown lately lets its parsed document go; it is parsed again only for a
    // size it has no raster of.
    if (frame_ - e.lastUsed > keepFrames) e.svg.reset();
    for (Raster& r : e.rasters)
      if (r.spare || frame_ - r.lastUsed > keepFrames) candidates.push_back({r.lastUsed, &r});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.lastUsed > b.lastUsed; });
  std::size_t kept = 0;
  for (const Candidate& c : candidates) {
    Raster& r = *c.raster;
    if (kept + Bytes(r) <= spareBudget_) {
      kept += Bytes(r);
      r.spare = true;
    } else {
      SDL_DestroyTexture(r.texture);
      r.texture = nullptr;
    }
  }
  spareBytes_ = kept;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    std::erase_if(e.rasters, [](const Raster& r) { return r.texture == nullptr; });
    if (frame_ - e.lastUsed > keepFrames * 4 && e.rasters.empty())
      it = entries_.erase(it);
    else
      ++it;
  }
}

std::size_t PictureCache::rasterBytes() const noexcept {
  std::size_t n = 0;
  for (const auto& [key, e] : entries_)
    for (const Raster& r : e.rasters)
      if (!r.spare) n += Bytes(r);
  return n;
}

std::size_t PictureCache::rasterCount() const noexcept {
  std::size_t n = 0;
  for (const auto& [key, e] : entries_)
    n += static_cast<std::size_t>(std::count_if(e.rasters.begin(), e.rasters.end(),
                                                [](const Raster& r) { return !r.spare; }));
  return n;
}

std::size_t PictureCache::spareCount() const noexcept {
  std::size_t n = 0;
  for (const auto& [key, e] : entries_)
    n += static_cast<std::size_t>(
        std::count_if(e.rasters.begin(), e.rasters.end(), [](const Raster& r) { return r.spare; }));
  return n;
}

}  // namespace taman
