/*
 * Stores the active scene's name under kCurrentColoringMenu at start; SetMenuName is also a
 * registered operation, so another name can be stored the same way.
 */
#include "colouring/SetColoringMenu.hpp"

#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void SetColoringMenu::Describe(TypeBuilder<SetColoringMenu>& t) {
  t.Operation("SetMenuName", &SetColoringMenu::SetMenuName);
}
TAMAN_REGISTER_COMPONENT(SetColoringMenu);

void SetColoringMenu::Start() { SetMenuName(world().scenes().activeSceneName()); }

void SetColoringMenu::SetMenuName(std::string name) {
  Set(world().prefs(), kCurrentColoringMenu, name);
}

}  // namespace taman
