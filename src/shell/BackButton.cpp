#include "shell/BackButton.hpp"

#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void BackButton::Describe(TypeBuilder<BackButton>& t) {
  t.Field("previousePage", &BackButton::previousePage);
  t.Field("quitApplication", &BackButton::quitApplication);
  t.Field("sceneNameToLoad", &BackButton::sceneNameToLoad);
}
TAMAN_REGISTER_COMPONENT(BackButton);

void BackButton::Update() {
  World& w = world();
  if (!w.input().state().backKeyDown) return;
  if (quitApplication) {
    w.Quit();
  } else if (previousePage) {
    // Never written yet: the empty name, which the scene manager refuses with a log line.
    w.scenes().LoadScene(Get(w.prefs(), kCurrentColoringMenu));
  } else {
    w.scenes().LoadScene(sceneNameToLoad);
  }
}

}  // namespace taman
