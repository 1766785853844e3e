// FullScreenButtonController: a button that switches the window between full screen and a window
// of the same size.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class FullScreenButtonController : public Component {
 public:
  static void Describe(TypeBuilder<FullScreenButtonController>& t);
  // Subscribes OnButtonClick to the press of the Button on the same object.
  void Start() override;

  void OnButtonClick();
};

}  // namespace taman
