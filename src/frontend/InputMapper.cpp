/*
 * Turns SDL mouse, finger, key and text events into queued engine input. A poll is BeginPoll, then
 * Handle for each event, then EndPoll. Handle gives the primary pointer to the mouse or to one
 * finger, while fingers_ keeps the position and phase of the fingers for the touch list. BeginPoll
 * ages those phases once the world's frame has moved on, and EndPoll queues a copy of the list.
 */
#include "frontend/InputMapper.hpp"

namespace taman {

void InputMapper::SetGeometry(float scaleX, float scaleY, int width, int height) noexcept {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  width_ = width;
  height_ = height;
}

Vector2 InputMapper::FromWindow(float x, float y) const noexcept {
  // Window y grows downward and engine y upward: with scales of 2 and a height of 1440, the window
  // point (100, 50) becomes (200, 1340).
  return {x * scaleX_, static_cast<float>(height_) - y * scaleY_};
}

Vector2 InputMapper::FromTouch(float nx, float ny) const noexcept {
  // SDL gives touches as fractions of the window, so no scale is applied: at 1280x720, (0.25,
  // 0.25) becomes (320, 540).
  return {nx * static_cast<float>(width_), static_cast<float>(height_) * (1.0f - ny)};
}

bool InputMapper::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; their mouse copies would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      // While a finger is the primary pointer the press is dropped and mouseHeld_ stays false, so
      // its release is ignored too.
      if (hasPrimary_) return false;
      mouseHeld_ = true;
      input.QueuePointerDown(
          FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), -1);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || hasPrimary_) return false;
      input.QueuePointerMove(
          FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
        return false;
      mouseHeld_ = false;
      input.QueuePointerUp();
      return true;
    case SDL_FINGERDOWN: {
      const Vector2 p = FromTouch(e.tfinger.x, e.tfinger.y);
      fingers_[e.tfinger.fingerId] = {static_cast<int>(e.tfinger.fingerId), p, Touch::Phase::Began};
      fingersChanged_ = true;
      // Later fingers are touches only, and none of them takes over when the primary one lifts:
      // the next finger to land does.
      if (!hasPrimary_ && !mouseHeld_) {
        hasPrimary_ = true;
        primary_ = e.tfinger.fingerId;
        input.QueuePointerDown(p, static_cast<int>(e.tfinger.fingerId));
      }
      return true;
    }
    case SDL_FINGERMOTION: {
      const Vector2 p = FromTouch(e.tfinger.x, e.tfinger.y);
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        it->second.position = p;
        // A finger that lands and moves before the next frame stays Began, so that frame still
        // sees the touch start, at its newest position.
        if (it->second.phase != Touch::Phase::Began) it->second.phase = Touch::Phase::Moved;
        fingersChanged_ = true;
      }
      if (hasPrimary_ && e.tfinger.fingerId == primary_) input.QueuePointerMove(p);
      return true;
    }
    case SDL_FINGERUP: {
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        it->second.position = FromTouch(e.tfinger.x, e.tfinger.y);
        // The entry stays in the map until BeginPoll sees a new frame, so that EndPoll can hand
        // over the Ended phase.
        it->second.phase = Touch::Phase::Ended;
        fingersChanged_ = true;
      }
      if (hasPrimary_ && e.tfinger.fingerId == primary_) {
        hasPrimary_ = false;
        // The pointer goes to the lift position first, so the release counts there and not at the
        // last motion event.
        input.QueuePointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
        input.QueuePointerUp();
      }
      return true;
    }
    case SDL_KEYDOWN:
      // Repeats of a held key are dropped, so holding Backspace queues a single erase.
      if (e.key.repeat) return false;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        input.QueueBackKey();
        return true;
      }
      if (e.key.keysym.sym == SDLK_BACKSPACE) {
        input.QueueEraseKey();
        return true;
      }
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
        input.QueueEnterKey();
        return true;
      }
      return false;
    case SDL_TEXTINPUT:
      input.QueueText(e.text.text);
      return true;
    default:
      return false;
  }
}

void InputMapper::BeginPoll(std::uint64_t frame) {
  if (frame == frame_) return;
  frame_ = frame;
  if (!fingers_.empty()) fingersChanged_ = true;  // also hands over the list once it is empty
  std::erase_if(fingers_, [](auto& kv) { return kv.second.phase == Touch::Phase::Ended; });
  for (auto& [id, t] : fingers_) t.phase = Touch::Phase::Stationary;
}

void InputMapper::EndPoll(Input& input) {
  // When the last finger has been erased, the flag set in BeginPoll lets one empty list through;
  // after that nothing is queued until a finger lands.
  if (!fingersChanged_ && fingers_.empty()) return;
  std::vector<Touch> list;
  list.reserve(fingers_.size());
  for (auto& [id, t] : fingers_) list.push_back(t);
  input.QueueTouches(std::move(list));
  fingersChanged_ = false;
}

}  // namespace taman
