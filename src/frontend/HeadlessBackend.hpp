// HeadlessBackend: no window and no audio device. The frame is drawn by the same SceneRenderer
// into an offscreen surface through SDL's software renderer, which is what screenshots save.
// Its clock is the frame count at the fixed frame rate; input comes from a script.
#pragma once

#include <memory>
#include <string>

#include "frontend/PlatformBackend.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace taman {

class SceneRenderer;

class HeadlessBackend final : public PlatformBackend {
 public:
  explicit HeadlessBackend(int fps = 60);
  ~HeadlessBackend() override;

  [[nodiscard]] bool Init(World& world, std::string& error) override;
  void PollInput(World&, double) override {}
  [[nodiscard]] double Now() override { return static_cast<double>(frames_) / fps_; }
  bool Present(World& world) override;

  // Drops what was drawn for the world (before that world goes), and draws for another one.
  void Detach();
  [[nodiscard]] bool Attach(World& world, std::string& error);
  // Counts a frame on the clock (the runner steps the world itself).
  void Tick() noexcept { ++frames_; }
  // Draws the world now and writes it as a PNG; false with `error` on failure.
  [[nodiscard]] bool Screenshot(World& world, const std::string& file, std::string& error);
  [[nodiscard]] SDL_Surface* surface() const noexcept { return surface_; }
  [[nodiscard]] SceneRenderer* renderer() const noexcept { return scene_.get(); }

 private:
  void EnsureSize(World& world);

  int fps_;
  long long frames_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace taman
