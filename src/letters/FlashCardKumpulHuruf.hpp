// FlashCardKumpulHuruf: the drifting letter of the letter-collection game. After every frame's
// updates it drifts toward negative x at the controller's propsSpeed; when the character (tagged
// "Player") enters its trigger it reports the touch to MiniGameKumpulHuruf once and stops.
#pragma once

#include <string_view>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class FlashCardKumpulHuruf : public Component {
 public:
  static constexpr std::string_view kPlayerTag = "Player";

  static void Describe(TypeBuilder<FlashCardKumpulHuruf>& t);

  bool flag = true;  // drifts while true

  void LateUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  // The character has touched this letter (it is collected, or flying to its slot).
  [[nodiscard]] bool touched() const noexcept { return touched_; }

 private:
  bool touched_ = false;
};

}  // namespace taman
