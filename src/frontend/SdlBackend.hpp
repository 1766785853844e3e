// SdlBackend: the desktop window. It picks the GPU renderer with vsync where the machine has a
// GPU and otherwise SDL's plain framebuffer with the software renderer (a software OpenGL stack
// would cost many times more per frame), follows window resizes and the app's resolution and
// full-screen requests, and redraws and sends only what changed in the picture. It refuses to
// run on a video driver that shows nothing (no display) unless that driver was asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "frontend/FrameLoopWait.hpp"
#include "frontend/InputMapper.hpp"
#include "frontend/PlatformBackend.hpp"

struct SDL_Surface;
struct SDL_Window;
struct SDL_Renderer;

namespace taman {

class SceneRenderer;

class SdlBackend final : public PlatformBackend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  [[nodiscard]] bool Init(World& world, std::string& error) override;
  void PollInput(World& world, double waitSeconds) override;
  [[nodiscard]] double Now() override;
  bool Present(World& world) override;

  // Gives the window its icon (the app's SVG, rasterised or kept by the last start): left until
  // the first frame is on the screen, as the first use of the SVG library costs milliseconds.
  void SetIcon(World& world);
  [[nodiscard]] bool vsync() const noexcept { return vsync_; }
  // Whether the last PollInput took any event (input, or the window's own).
  [[nodiscard]] bool hadEvents() const noexcept { return hadEvents_; }
  [[nodiscard]] const std::string& rendererName() const noexcept { return rendererName_; }
  [[nodiscard]] SDL_Window* window() const noexcept { return window_; }
  [[nodiscard]] SDL_Renderer* renderer() const noexcept { return renderer_; }
  // Whether a GPU renderer that is not a software rasteriser can be had (asked once).
  [[nodiscard]] static bool HardwareRendererAvailable();
  // Whether the video driver SDL settled on (`current`) shows nothing on any screen although
  // nobody asked for it in SDL_VIDEODRIVER (`requested`, may be null or a comma list): SDL
  // falls back on such a driver when no display answers.
  [[nodiscard]] static bool InvisibleDriver(const char* current, const char* requested);
  // Whether the environment names no display at all (DISPLAY, WAYLAND_DISPLAY, Wayland's
  // default socket, SDL_VIDEODRIVER): then no window can be seen.
  [[nodiscard]] static bool NoDisplayNamed();
  // The window's size for a wanted size on a desktop with `usableW` x `usableH` free: the same
  // shape, made smaller when it would not fit (0 x 0 means the desktop is not known).
  [[nodiscard]] static std::pair<int, int> FitToDesktop(int w, int h, int usableW, int usableH);

 private:
  void HandleWindowEvent(World& world, const SDL_Event& e);
  void ApplyScreenRequest(World& world);
  void SyncSize(World& world);
  void ToggleFullScreen(World& world);
  // Has the kernel give `surface`'s pixels their pages, on the thread returned.
  static std::thread Prefault(SDL_Surface* surface);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  InputMapper input_;
  EventWait wait_;
  std::uint64_t seenRevision_ = 0;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // the window's size before going full screen
  bool vsync_ = false;
  bool forceRedraw_ = true;
  bool framebuffer_ = false;
  bool hadEvents_ = false;  // drawing in the window's own image, sent by rectangles
  std::string rendererName_;
  std::thread prefault_;  // gives the window's image its pages before the first frame
};

}  // namespace taman
