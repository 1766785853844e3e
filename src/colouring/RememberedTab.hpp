// RememberedTab: a menu with tabs (the writing menu's Rumi and Jawi letters) opens on the tab the
// child chose last, also when a canvas scene's back key brings the child back to it. Each tab
// button calls Choose(i) from its onClick; the choice is kept in the preferences under `key`.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class SceneObject;

class RememberedTab : public Component {
 public:
  static void Describe(TypeBuilder<RememberedTab>& t);

  std::string key;                     // the preference key holding the chosen tab's index
  std::vector<Ref<SceneObject>> tabs;  // the tab buttons, by index; tab 0 is the scene's own

  [[nodiscard]] std::string CheckConfiguration() const override;
  // Presses the stored tab's button, so the menu shows what that tab shows.
  void Start() override;
  void Choose(int index);
};

}  // namespace taman
