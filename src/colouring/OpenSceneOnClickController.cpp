/*
 * Clears the selected page and then loads the scene in SceneName on a click; clearing comes first,
 * so the scene loads without an earlier choice.
 */
#include "colouring/OpenSceneOnClickController.hpp"

#include "platform/World.hpp"
#include "platform/canvas/PageDescription.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {

void OpenSceneOnClickController::Describe(TypeBuilder<OpenSceneOnClickController>& t) {
  t.Field("SceneName", &OpenSceneOnClickController::SceneName);
}
TAMAN_REGISTER_COMPONENT(OpenSceneOnClickController);

void OpenSceneOnClickController::OnPointerClick(const PointerEvent&) {
  PageDescription::ClearSelected();
  world().scenes().LoadScene(SceneName);
}

}  // namespace taman
