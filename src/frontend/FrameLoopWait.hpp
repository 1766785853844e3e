// EventWait: the window's sleep until input or a timeout. On X11 it sleeps on the display's
// connection itself: SDL's own wait reads the connection several times on every wake, which
// cost as much as the wake (a window that wakes 60 times a second used twice the CPU of one
// that only sleeps), and a wake that only times out needs none of it.
#pragma once

#include <SDL.h>

namespace taman {

class EventWait {
 public:
  // Waits up to `ms` for an event; true with the first one in `e`. Elsewhere than on X11 this is
  // SDL_WaitEventTimeout.
  bool Wait(SDL_Window* window, SDL_Event& e, int ms);
  // The window was sent a picture (or asked something else of the display): what arrived
  // meanwhile may sit read in Xlib's queue, where the connection no longer shows it.
  void Sent() noexcept { pumpFirst_ = true; }

 private:
  int fd_ = -2;  // the X connection; -1 when the window is not on X11
  bool pumpFirst_ = true;
};

}  // namespace taman
