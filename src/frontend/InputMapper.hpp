// InputMapper: SDL events to the engine's input queue. The left mouse button and the first
// finger down are the primary pointer; every finger is also reported as a touch. Positions are
// turned into drawable pixels with the origin at the bottom-left. Escape and the Android back key
// are the back key; typed text, Backspace and Enter go to the engine's text input.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/Input.hpp"

namespace taman {

class InputMapper {
 public:
  // `scaleX/Y`: drawable pixels per window coordinate; `width/height`: drawable pixels.
  void SetGeometry(float scaleX, float scaleY, int width, int height) noexcept;
  // Before the events of a poll. `frame` is the world's frame count: once it has moved on, the
  // finger list handed over last was seen, so ended fingers go and the rest hold still.
  void BeginPoll(std::uint64_t frame);
  // True when the event was input (it was queued on `input`).
  bool Handle(const SDL_Event& e, Input& input);
  // After the events of a poll: hands the finger list to the engine. Several polls before one
  // frame hand over the list with every change since that frame began, so none is missed.
  void EndPoll(Input& input);

 private:
  [[nodiscard]] Vector2 FromWindow(float x, float y) const noexcept;
  [[nodiscard]] Vector2 FromTouch(float nx, float ny) const noexcept;

  float scaleX_ = 1, scaleY_ = 1;
  int width_ = 1280, height_ = 720;
  bool mouseHeld_ = false;
  SDL_FingerID primary_ = -1;
  bool hasPrimary_ = false;
  std::map<SDL_FingerID, Touch> fingers_;
  bool fingersChanged_ = false;
  std::uint64_t frame_ = 0;
};

}  // namespace taman
