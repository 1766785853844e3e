/*
 * Gathers raw input in a queue and folds it into one snapshot per frame. The Queue calls only
 * record; Sample() replays the events in arrival order and empties the queue. Whether the pointer
 * is held and the finger list outlive a frame, while the one-frame flags and the typed text start
 * afresh.
 */
#include "platform/Input.hpp"

namespace taman {

void Input::QueuePointerDown(Vector2 screen, int pointerId) {
  queue_.push_back({RawEvent::Kind::Down, screen, pointerId});
}
void Input::QueuePointerMove(Vector2 screen) { queue_.push_back({RawEvent::Kind::Move, screen}); }
void Input::QueuePointerUp() { queue_.push_back({RawEvent::Kind::Up, {}}); }
void Input::QueueBackKey() { queue_.push_back({RawEvent::Kind::Back, {}}); }
void Input::QueueText(std::string utf8) {
  queue_.push_back({RawEvent::Kind::Text, {}, -1, std::move(utf8)});
}
void Input::QueueEraseKey() { queue_.push_back({RawEvent::Kind::Erase, {}}); }
void Input::QueueEnterKey() { queue_.push_back({RawEvent::Kind::Enter, {}}); }
void Input::QueueTouches(std::vector<Touch> touches) {
  // A second list before the next Sample() replaces the first; lists are not merged.
  pendingTouches_ = std::move(touches);
  touchesQueued_ = true;
}

void Input::Sample() {
  const Vector2 lastPosition = state_.pointerPosition;
  const int lastPointer = state_.pointerId;
  state_ = InputState{};
  // Position and pointer id are carried over, as a frame without pointer events would otherwise
  // report the defaults.
  state_.pointerPosition = lastPosition;
  state_.pointerId = lastPointer;
  for (const RawEvent& e : queue_) {
    switch (e.kind) {
      case RawEvent::Kind::Down:
        state_.pointerPosition = e.position;
        state_.pointerId = e.pointerId;
        // A further Down while held moves the pointer but is not a new press.
        if (!held_) state_.pointerDown = true;
        held_ = true;
        break;
      case RawEvent::Kind::Move:
        state_.pointerPosition = e.position;
        break;
      case RawEvent::Kind::Up:
        if (held_) state_.pointerUp = true;
        held_ = false;
        break;
      case RawEvent::Kind::Back:
        state_.backKeyDown = true;
        break;
      case RawEvent::Kind::Text:
        state_.text += e.text;
        break;
      case RawEvent::Kind::Erase:
        // Text typed earlier in the same frame is taken back first, so the order of keys holds.
        if (!state_.text.empty()) {
          // Removes one whole UTF-8 character: continuation bytes (10xxxxxx) go first, then the
          // lead byte. For C3 A9 the loop drops A9 and the line after it drops C3.
          while (!state_.text.empty() &&
                 (static_cast<unsigned char>(state_.text.back()) & 0xC0) == 0x80)
            state_.text.pop_back();
          if (!state_.text.empty()) state_.text.pop_back();
        } else {
          ++state_.eraseKeyDowns;
        }
        break;
      case RawEvent::Kind::Enter:
        state_.enterKeyDown = true;
        break;
    }
  }
  queue_.clear();
  // A press and release within one frame leave pointerDown and pointerUp set with pointerHeld
  // false.
  state_.pointerHeld = held_;
  if (touchesQueued_) {
    touches_ = std::move(pendingTouches_);
    pendingTouches_.clear();
    touchesQueued_ = false;
  }
  // Copied, so the last list is reported again each frame until a new one is queued.
  state_.touches = touches_;
}

}  // namespace taman
