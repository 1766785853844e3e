#include "frontend/SdlBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/SceneRenderer.hpp"
#include "frontend/SvgImage.hpp"
#include "platform/Assets.hpp"
#include "platform/World.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

namespace {

bool HasGpuDevice() {
  std::error_code ec;
  for (const char* dev : {"/dev/dri", "/dev/nvidia0"})
    if (std::filesystem::exists(dev, ec)) return true;
  return false;
}

// Asks OpenGL who draws: llvmpipe and friends rasterise on the CPU.
bool GlRendererIsHardware() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return false;
  bool hardware = false;
  if (SDL_GLContext gl = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (name) {
      std::string n(name);
      std::transform(n.begin(), n.end(), n.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      hardware = n.find("llvmpipe") == std::string::npos &&
                 n.find("softpipe") == std::string::npos &&
                 n.find("software") == std::string::npos && n.find("swrast") == std::string::npos;
    }
    SDL_GL_DeleteContext(gl);
  }
  SDL_DestroyWindow(probe);
  return hardware;
}

// The reference size, made smaller (same shape) when the desktop has less room.
void FitToDisplay(int& w, int& h) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const float k = std::min({1.0f, usable.w * 0.95f / w, usable.h * 0.9f / h});
  w = static_cast<int>(w * k);
  h = static_cast<int>(h * k);
}

void SetIcon(SDL_Window* window, const Assets& assets) {
  const std::filesystem::path file = assets.Resolve("desktop/taman.svg");
  if (file.empty()) return;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (auto svg = SvgImage::Parse(text.str(), nullptr))
    if (SDL_Surface* icon = svg->Rasterize(64, 64)) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
}

}  // namespace

bool SdlBackend::HardwareRendererAvailable() {
  static const bool available = HasGpuDevice() && GlRendererIsHardware();
  return available;
}

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Init(World& world, std::string& error) {
  SDL_SetHint(SDL_HINT_APP_NAME, "Taman");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  const bool hardware = HardwareRendererAvailable();
  // Must be set before the window exists: the window then draws into a plain X11/Wayland image.
  if (!hardware) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int windowW = world.screen().width(), windowH = world.screen().height();
  FitToDisplay(windowW, windowH);
  window_ = SDL_CreateWindow("Taman", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW,
                             windowH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  SetIcon(window_, world.assets());
  if (hardware)
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  rendererName_ = info.name ? info.name : "?";
  // The software renderer may claim vsync without its present ever waiting.
  vsync_ =
      (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  scene_ = std::make_unique<SceneRenderer>(renderer_, &world.log());
  seenRevision_ = world.screen().revision();
  SyncSize(world);
  return true;
}

double SdlBackend::Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::SyncSize(World& world) {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  if (pw <= 0 || ph <= 0) return;
  input_.SetGeometry(ww > 0 ? static_cast<float>(pw) / ww : 1,
                     wh > 0 ? static_cast<float>(ph) / wh : 1, pw, ph);
  if (world.screen().width() != pw || world.screen().height() != ph) world.screen().SetSize(pw, ph);
  forceRedraw_ = true;
}

void SdlBackend::ToggleFullScreen(World& world) {
  world.screen().SetFullScreen(!world.screen().fullScreen());
}

void SdlBackend::ApplyScreenRequest(World& world) {
  const Screen& s = world.screen();
  if (s.revision() == seenRevision_) return;
  seenRevision_ = s.revision();
  const bool isFull = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (s.fullScreen() && !isFull) {
    windowedWidth_ = ww;
    windowedHeight_ = wh;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (!s.fullScreen()) {
    int w = s.width(), h = s.height();
    if (isFull) {
      SDL_SetWindowFullscreen(window_, 0);
      // Leaving full screen with the full-screen size still in the request means "as before".
      int pw = 0, ph = 0;
      SDL_GetRendererOutputSize(renderer_, &pw, &ph);
      if (windowedWidth_ > 0 && ((w == pw && h == ph) || (w == ww && h == wh))) {
        w = windowedWidth_;
        h = windowedHeight_;
      }
    }
    if (w > 0 && h > 0) SDL_SetWindowSize(window_, w, h);
  }
  // The window manager has the last word; the screen then reports what the window really is.
  SyncSize(world);
}

void SdlBackend::HandleWindowEvent(World& world, const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      world.NotifyApplicationPause(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      world.NotifyApplicationPause(false);
      SyncSize(world);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      SyncSize(world);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      forceRedraw_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      world.Quit();
      break;
    default:
      break;
  }
}

void SdlBackend::PollInput(World& world, double waitSeconds) {
  input_.BeginPoll(world.time().frameCount);
  SDL_Event e;
  bool have = false;
  // Rounded up: waking a little early would make the caller spin for the rest of the frame.
  if (waitSeconds > 0)
    have = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(waitSeconds * 1000))) == 1;
  else
    have = SDL_PollEvent(&e) == 1;
  while (have) {
    switch (e.type) {
      case SDL_QUIT:
        world.Quit();
        break;
      // Phones and tablets: the app leaves or regains the foreground.
      case SDL_APP_WILLENTERBACKGROUND:
        world.NotifyApplicationPause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        world.NotifyApplicationPause(false);
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(world, e);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        forceRedraw_ = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                              (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
          ToggleFullScreen(world);
          break;
        }
        input_.Handle(e, world.input());
        break;
      default:
        input_.Handle(e, world.input());
        break;
    }
    have = SDL_PollEvent(&e) == 1;
  }
  input_.EndPoll(world.input());
  ApplyScreenRequest(world);
}

bool SdlBackend::Present(World& world) {
  ApplyScreenRequest(world);
  const int w = world.screen().width(), h = world.screen().height();
  const bool changed = scene_->Prepare(world, w, h);
  if (!changed && !forceRedraw_) return false;
  scene_->Draw();
  SDL_RenderPresent(renderer_);
  forceRedraw_ = false;
  return true;
}

}  // namespace taman
