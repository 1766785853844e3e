/*
 * Draws the world into an offscreen surface through SDL's software renderer. Init builds a chain
 * of surface, renderer and scene renderer, each made on the one before. Present first matches that
 * chain to the world's screen size, then renders and flushes. Screenshot goes through Present, so
 * the PNG shows the world as it is at the call.
 */
#include "frontend/HeadlessBackend.hpp"

#include <SDL.h>

#include "frontend/SceneRenderer.hpp"
#include "frontend/SurfacePng.hpp"
#include "platform/World.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

HeadlessBackend::HeadlessBackend(int fps) : fps_(fps) {}

HeadlessBackend::~HeadlessBackend() {
  // Torn down in reverse order of Init: the scene renderer was made on the SDL renderer, which in
  // turn draws into the surface.
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool HeadlessBackend::Init(World& world, std::string& error) {
  const int w = world.screen().width(), h = world.screen().height();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error = std::string("cannot make the software renderer: ") + SDL_GetError();
    return false;
  }
  scene_ = std::make_unique<SceneRenderer>(renderer_, &world.log());
  return true;
}

void HeadlessBackend::Detach() {
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  // Cleared so that a second Detach, or the destructor, does not free them again.
  surface_ = nullptr;
  renderer_ = nullptr;
}

bool HeadlessBackend::Attach(World& world, std::string& error) {
  Detach();
  return Init(world, error);
}

void HeadlessBackend::EnsureSize(World& world) {
  const int w = world.screen().width(), h = world.screen().height();
  if (surface_ && surface_->w == w && surface_->h == h) return;
  // A resolution change asked for by the app resizes the offscreen target, as a window would.
  scene_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  renderer_ = nullptr;
  std::string ignored;
  if (!Init(world, ignored)) world.log().Write("headless: " + ignored);
}

bool HeadlessBackend::Present(World& world) {
  EnsureSize(world);
  // There is no scene renderer when the rebuild in EnsureSize failed; Screenshot turns this false
  // into its error.
  if (!scene_) return false;
  scene_->Render(world, surface_->w, surface_->h);
  // SDL batches draw commands, so without the flush the surface could lack the last ones when it
  // is read.
  SDL_RenderFlush(renderer_);
  return true;
}

bool HeadlessBackend::Screenshot(World& world, const std::string& file, std::string& error) {
  if (!Present(world)) {
    error = "nothing to draw into";
    return false;
  }
  return WritePngSurface(surface_, file, &error);
}

}  // namespace taman
