// WorldButton: a button drawn in the world rather than on the screen canvas, so it moves and
// scales with what it belongs to (the award panel, which slides in with its stars). A tap on its
// collider (pressed and released over it) plays its clip and calls onClick; it shrinks a little
// while it is held, so a child sees the press.
#pragma once

#include "platform/Component.hpp"
#include "platform/EventList.hpp"
#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class WorldButton : public Component {
 public:
  static constexpr float kHeldScale = 0.9f;

  static void Describe(TypeBuilder<WorldButton>& t);

  EventList onClick;
  AudioClipRef clip;  // played with the tap

  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void Awake() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  Vector3 restScale_{1, 1, 1};
};

}  // namespace taman
