#include "frontend/FrameLoopWait.hpp"

#include <SDL_syswm.h>
#include <poll.h>

namespace taman {

namespace {

int XConnection([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display)
    return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

}  // namespace

bool EventWait::Wait(SDL_Window* window, SDL_Event& e, int ms) {
  if (fd_ == -2) fd_ = XConnection(window);
  if (fd_ < 0) return SDL_WaitEventTimeout(&e, ms) == 1;
  if (pumpFirst_ || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    pumpFirst_ = false;
    if (SDL_PollEvent(&e) == 1) return true;
  }
  pollfd p{fd_, POLLIN, 0};
  // Nothing arrived: nothing to read. Else input, or a signal (SDL makes SIGTERM a quit event
  // when it next reads its events).
  if (poll(&p, 1, ms) == 0) return false;
  return SDL_PollEvent(&e) == 1;
}

}  // namespace taman
