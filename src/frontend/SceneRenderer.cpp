#include "frontend/SceneRenderer.hpp"

#include "frontend/PaintContext.hpp"
#include "frontend/UiPainter.hpp"
#include "frontend/WorldPainter.hpp"
#include "platform/FreedMemory.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, DevLog* log)
    : renderer_(renderer),
      pictures_(renderer, log),
      texts_(renderer, shaper_),
      paintings_(renderer),
      rasters_(renderer),
      stretched_(renderer),
      shapes_(renderer) {
  SDL_RendererInfo info{};
  const bool software =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  UseSnapping(software);
  UseShapes(software);
}

void SceneRenderer::UseShapes(bool on) noexcept {
  next_.UseShapes(on ? &shapes_ : nullptr);
  drawn_.UseShapes(on ? &shapes_ : nullptr);
}

void SceneRenderer::UseSnapping(bool on) noexcept {
  snapping_ = on;
  next_.SnapToPixels(on);
  drawn_.SnapToPixels(on);
}

SceneRenderer::~SceneRenderer() {
  if (snapshot_) SDL_DestroyTexture(snapshot_);
}

bool SceneRenderer::Prepare(World& world, int width, int height) {
  if (world.scenes().loadCount() != seenLoads_) {
    seenLoads_ = world.scenes().loadCount();
    sceneChanged_ = true;
  }
  next_.Reset(width, height);
  PaintContext ctx{pictures_,  texts_,   shaper_,
                   paintings_, rasters_, next_,
                   width,      height,   snapping_ ? &stretched_ : nullptr};
  WorldPainter::Paint(world, ctx);
  UiPainter::Paint(world, ctx);
  return !anyDrawn_ || !next_.SameAs(drawn_);
}

bool SceneRenderer::DrawDamage() {
  stretched_.Fill();  // first thing Draw does, once the frame's rasters hold their pixels
  next_.LearnShapes();
  if (!damageDrawing_ || !anyDrawn_ || invalid_ || !next_.Damage(drawn_, damage_)) return false;
  long long area = 0;
  for (const SDL_Rect& r : damage_) area += static_cast<long long>(r.w) * r.h;
  // Past half the screen the whole frame (or the snapshot) costs no more.
  if (area * 2 >= static_cast<long long>(next_.width()) * next_.height()) return false;
  for (const SDL_Rect& r : damage_) next_.ExecuteIn(renderer_, r);
  ++damageFrames_;
  return true;
}

void SceneRenderer::DrawWhole() {
  // Worth it when most of the frame is shared: copying the snapshot costs about one opaque
  // full-screen blit.
  constexpr std::size_t kFewest = 8;
  const std::size_t n = next_.commands().size();
  std::size_t from = 0;
  if (snapshots_ && snapshot_ && snapshotCount_ > 0 &&
      next_.CommonPrefix(snapshotList_) >= snapshotCount_) {
    from = snapshotCount_;
  } else if (snapshots_ && anyDrawn_) {
    const std::size_t shared = next_.CommonPrefix(drawn_);
    if (shared >= kFewest && shared * 2 >= n && TakeSnapshot(shared)) from = shared;
  }
  if (from > 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, snapshot_, nullptr, nullptr);
    next_.Execute(renderer_, from, n);
    ++snapshotFrames_;
  } else {
    next_.Execute(renderer_);
  }
}

void SceneRenderer::Draw() {
  drewWhole_ = !DrawDamage();
  invalid_ = false;
  if (drewWhole_) {
    damage_.clear();
    DrawWhole();
  }
  next_.Swap(drawn_);
  anyDrawn_ = true;
  // The first frame of a new scene keeps only what it drew: the rasters of the scene left behind
  // would otherwise wait out their frames, and a run that visits every scene would hold them all.
  const std::uint64_t keep = sceneChanged_ ? 1 : 0;
  sceneChanged_ = false;
  paintings_.EndFrame();  // keeps only what this frame drew in any case
  stretched_.EndFrame();
  shapes_.EndFrame();
  if (keep) {
    pictures_.EndFrame(keep);
    texts_.EndFrame(keep);
    rasters_.EndFrame(keep);
    shaper_.CloseFonts();
    ReturnFreedMemory();
  } else {
    pictures_.EndFrame();
    texts_.EndFrame();
    rasters_.EndFrame();
  }
}

bool SceneRenderer::TakeSnapshot(std::size_t count) {
  const int w = next_.width(), h = next_.height();
  int tw = 0, th = 0;
  if (snapshot_) SDL_QueryTexture(snapshot_, nullptr, nullptr, &tw, &th);
  if (snapshot_ && (tw != w || th != h)) {
    SDL_DestroyTexture(snapshot_);
    snapshot_ = nullptr;
  }
  if (!snapshot_) {
    snapshot_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!snapshot_) {
      snapshots_ = false;  // this renderer cannot draw into textures
      return false;
    }
    SDL_SetTextureBlendMode(snapshot_, SDL_BLENDMODE_NONE);
  }
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, snapshot_) != 0) {
    snapshots_ = false;
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  next_.Execute(renderer_, 0, count);
  SDL_SetRenderTarget(renderer_, target);
  snapshotList_ = next_;
  snapshotCount_ = count;
  return true;
}

void SceneRenderer::Render(World& world, int width, int height) {
  Prepare(world, width, height);
  Draw();
}

}  // namespace taman
