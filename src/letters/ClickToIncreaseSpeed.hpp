// ClickToIncreaseSpeed: the speed button of the letter-collection scene. While it is held the
// letters and scenery drift at 3 world units per second; when the press ends, wherever the
// pointer is then, they drift at 1.5.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class ClickToIncreaseSpeed : public Component {
 public:
  static constexpr float kFastSpeed = 3;
  static constexpr float kNormalSpeed = 1.5f;

  static void Describe(TypeBuilder<ClickToIncreaseSpeed>& t);

  void OnMouseDown() override;
  void OnMouseUp() override;
};

}  // namespace taman
