// Input: the per-frame input state the app reads (back key, primary pointer, touches, pointer over
// UI). The front end or a script queues raw events; Sample() turns them into this frame's state at
// the start of the frame, so every component of a frame sees the same input.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.hpp"

namespace taman {

struct Touch {
  enum class Phase { Began, Moved, Stationary, Ended, Canceled };
  int fingerId = 0;
  Vector2 position;  // screen pixels, origin bottom-left
  Phase phase = Phase::Began;
};

struct InputState {
  bool backKeyDown = false;  // went down during this frame
  // Primary pointer: the mouse's first button, or the first touch.
  bool pointerDown = false;  // went down during this frame
  bool pointerHeld = false;  // is down at the end of this frame's events
  bool pointerUp = false;    // went up during this frame
  Vector2 pointerPosition;   // screen pixels, origin bottom-left
  std::vector<Touch> touches;
  bool pointerOverUI = false;  // filled in by the pointer router
  int pointerId = 0;           // -1 for the mouse, else the finger of the primary touch
  // Typed text (a parent writing a name): the characters typed during this frame (UTF-8), less
  // those the erase key took back within the frame; how often the erase key went down beyond
  // them (taking back earlier text, before this frame's text is added), and whether Enter did.
  std::string text;
  int eraseKeyDowns = 0;
  bool enterKeyDown = false;
};

class Input {
 public:
  // Raw events, applied at the next Sample().
  void QueuePointerDown(Vector2 screen, int pointerId = -1);
  void QueuePointerMove(Vector2 screen);
  void QueuePointerUp();
  void QueueBackKey();
  void QueueText(std::string utf8);
  void QueueEraseKey();
  void QueueEnterKey();
  // Replaces the touches reported from the next frame on (the front end's finger list).
  void QueueTouches(std::vector<Touch> touches);

  // Start of a frame: turns the queued events into this frame's state.
  void Sample();
  [[nodiscard]] const InputState& state() const noexcept { return state_; }
  InputState& mutableState() noexcept { return state_; }

  // Whether a mouse press also counts as a touch (phones simulate the mouse from touches).
  bool simulateMouseWithTouches = true;

 private:
  struct RawEvent {
    enum class Kind { Down, Move, Up, Back, Text, Erase, Enter } kind;
    Vector2 position;
    int pointerId = -1;
    std::string text = {};
  };
  std::vector<RawEvent> queue_;
  std::vector<Touch> pendingTouches_;
  std::vector<Touch> touches_;
  bool touchesQueued_ = false;
  bool held_ = false;
  InputState state_;
};

}  // namespace taman
