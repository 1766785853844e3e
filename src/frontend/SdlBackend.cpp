#include "frontend/SdlBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "frontend/SceneRenderer.hpp"
#include "frontend/StartRasters.hpp"
#include "platform/World.hpp"
#include "platform/canvas/RsvgLibrary.hpp"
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

}  // namespace

std::pair<int, int> SdlBackend::FitToDesktop(int w, int h, int usableW, int usableH) {
  if (usableW <= 0 || usableH <= 0 || w <= 0 || h <= 0) return {w, h};
  // Room is left for the window's frame and the desktop's panels.
  const float k = std::min({1.0f, usableW * 0.95f / w, usableH * 0.9f / h});
  return {static_cast<int>(w * k), static_cast<int>(h * k)};
}

bool SdlBackend::InvisibleDriver(const char* current, const char* requested) {
  if (!current) return false;
  const std::string driver(current);
  if (driver != "offscreen" && driver != "dummy") return false;
  std::string list = requested ? requested : "";
  std::transform(list.begin(), list.end(), list.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (list.compare(start, end - start, driver) == 0) return false;
    start = end + 1;
  }
  return true;
}

bool SdlBackend::NoDisplayNamed() {
  const auto set = [](const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return false;
  // Wayland also answers on its default socket when no name is set.
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return true;
  std::error_code ec;
  return !std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec);
}

bool SdlBackend::HardwareRendererAvailable() {
  static const bool available = HasGpuDevice() && GlRendererIsHardware();
  return available;
}

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
  if (prefault_.joinable()) prefault_.join();
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Init(World& world, std::string& error) {
  SDL_SetHint(SDL_HINT_APP_NAME, "Taman");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Said before SDL looks for one: its probing prints lines of its own (Wayland's about
  // XDG_RUNTIME_DIR) and then settles on a driver that shows nothing.
  constexpr const char* kNoDisplay =
      "no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless";
  if (NoDisplayNamed()) {
    error = kNoDisplay;
    return false;
  }
  // Only X named: a display that does not answer is not tried again on Wayland (which prints
  // its own complaints) and the offscreen driver.
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  const bool onlyX = x11 && *x11 && !(wayland && *wayland) && !(driver && *driver);
  if (onlyX) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = onlyX ? std::string("no display: cannot open DISPLAY ") + x11 + " (" + SDL_GetError() +
                        "); check DISPLAY, or use --headless"
                  : std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  if (InvisibleDriver(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
    error = kNoDisplay;
    return false;
  }
  // Without kept rasters the first frame rasterises: the picture library loads beside the
  // window's making. Not sooner: with a second thread at SDL's start Xlib reads its files slower.
  if (StartRasters* start = StartRasters::active(); !start || !start->loaded())
    RsvgLibrary::Preload();
  const bool hardware = HardwareRendererAvailable();
  // Must be set before the window exists: the window then draws into a plain X11/Wayland image.
  if (!hardware) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Rect usable{}, display{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
  if (SDL_GetDisplayBounds(0, &display) != 0) display = {};
  auto [windowW, windowH] =
      FitToDesktop(world.screen().width(), world.screen().height(), usable.w, usable.h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const bool full = world.screen().fullScreen();
  if (full) {
    // Made full screen from the start at the screen's own size: a window switched over later
    // may keep its old size where no window manager resizes it, and the picture would be cut.
    windowedWidth_ = windowW;
    windowedHeight_ = windowH;
    if (display.w > 0 && display.h > 0) {
      windowW = display.w;
      windowH = display.h;
    }
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  window_ = SDL_CreateWindow("Taman", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW,
                             windowH, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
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
  // The software renderer draws straight into the window's own image, which keeps its pixels:
  // a frame may redraw and send only what changed. A GPU's back buffer is not kept.
  framebuffer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (framebuffer_) prefault_ = Prefault(SDL_GetWindowSurface(window_));
  scene_->UseDamage(framebuffer_);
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
  wait_.Sent();  // resizing reads some of the display's events
  const bool isFull = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (s.fullScreen() && !isFull) {
    windowedWidth_ = ww;
    windowedHeight_ = wh;
    // Without a window manager nobody acts on the full-screen request and the window keeps its
    // size while SDL reports the screen's, so the picture would be cut: the window is first
    // made as large as the screen itself.
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    }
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
    if (w > 0 && h > 0) {
      SDL_SetWindowSize(window_, w, h);
      if (isFull) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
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
    have = wait_.Wait(window_, e, static_cast<int>(std::ceil(waitSeconds * 1000)));
  else
    have = SDL_PollEvent(&e) == 1;
  hadEvents_ = have;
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
  if (forceRedraw_) scene_->Invalidate();
  scene_->Draw();
  forceRedraw_ = false;
  wait_.Sent();
  if (!framebuffer_) {
    SDL_RenderPresent(renderer_);
    return true;
  }
  SDL_RenderFlush(renderer_);
  if (scene_->drewWhole()) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const std::vector<SDL_Rect>& rects = scene_->damage();
    if (rects.empty()) return false;
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  return true;
}

}  // namespace taman
