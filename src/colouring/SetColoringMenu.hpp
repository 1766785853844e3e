// SetColoringMenu: a colouring or writing menu scene remembers itself, on its first frame, as the
// menu the canvas scenes' back key returns to ("Current Coloring Menu").
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class SetColoringMenu : public Component {
 public:
  static void Describe(TypeBuilder<SetColoringMenu>& t);
  // Stores the active scene's name.
  void Start() override;

  void SetMenuName(std::string name);
};

}  // namespace taman
