// LoadScene: the navigation component. Scenes bind their buttons' press events to its
// operations to open scenes by name or build index, restart, quit, or go back to the remembered
// colouring menu. Delayed operations run as routines of this component, so a scene change made
// in the meantime (which destroys it) cancels them.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class LoadScene : public Component {
 public:
  static void Describe(TypeBuilder<LoadScene>& t);

  float delayTime = 0;  // seconds; the wait of the delayed operations

  // The last LoadScene created.
  [[nodiscard]] static Ref<LoadScene> Instance() { return instance; }

  void Awake() override;

  void GoToScene(std::string name);
  void SetSceneName(std::string levelName);
  void LoadLevel();
  void LoadLevel(int levelID);
  void LoadLevel(std::string levelName);
  void RestartLevel();
  void LoadLevelWithDelay();
  // Despite its name, `levelID` is a scene name.
  void LoadLevelWithDelay(std::string levelID);
  // Shows `go` and plays its "transition in" tween; the transition itself opens the next scene.
  void LoadLevelWithTransition(Ref<SceneObject> go);
  void QuitApplication();
  void QuitApplicationWithDelay();
  void LoadPreviousColoringMenu();

  [[nodiscard]] const std::string& sceneName() const noexcept { return sceneName_; }

 private:
  static inline Ref<LoadScene> instance;

  TimedRoutine IELoadLevelWithDelay(std::string name);
  TimedRoutine IEQuitApplicationWithDelay();

  std::string sceneName_;
};

}  // namespace taman
