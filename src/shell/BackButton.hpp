// BackButton: what the device's back key does in a scene other than "home": quit, return to the
// remembered colouring menu, or open a configured scene — in that order of precedence.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class BackButton : public Component {
 public:
  static void Describe(TypeBuilder<BackButton>& t);

  bool previousePage = false;    // back goes to the menu under "Current Coloring Menu"
  bool quitApplication = false;  // back quits; wins over previousePage
  std::string sceneNameToLoad;   // where back goes when neither flag is set

  void Update() override;
};

}  // namespace taman
