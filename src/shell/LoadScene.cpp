/*
 * Turns bound button events into scene changes and quitting. The immediate operations go straight
 * to the world's scene manager, while the delayed ones start a routine that waits delayTime
 * seconds first. A scene name can be passed with the call or stored beforehand in sceneName_,
 * which the variants without an argument read.
 */
#include "shell/LoadScene.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void LoadScene::Describe(TypeBuilder<LoadScene>& t) {
  t.Field("delayTime", &LoadScene::delayTime);
  t.Operation("GoToScene", &LoadScene::GoToScene);
  t.Operation("SetSceneName", &LoadScene::SetSceneName);
  // Overloads share one registered name and differ only in their parameter, so each needs a cast
  // to select it.
  t.Operation("LoadLevel", static_cast<void (LoadScene::*)()>(&LoadScene::LoadLevel));
  t.Operation("LoadLevel", static_cast<void (LoadScene::*)(int)>(&LoadScene::LoadLevel));
  t.Operation("LoadLevel", static_cast<void (LoadScene::*)(std::string)>(&LoadScene::LoadLevel));
  t.Operation("RestartLevel", &LoadScene::RestartLevel);
  t.Operation("LoadLevelWithDelay",
              static_cast<void (LoadScene::*)()>(&LoadScene::LoadLevelWithDelay));
  t.Operation("LoadLevelWithDelay",
              static_cast<void (LoadScene::*)(std::string)>(&LoadScene::LoadLevelWithDelay));
  t.Operation("LoadLevelWithTransition", &LoadScene::LoadLevelWithTransition);
  t.Operation("QuitApplication", &LoadScene::QuitApplication);
  t.Operation("QuitApplicationWithDelay", &LoadScene::QuitApplicationWithDelay);
  t.Operation("LoadPreviousColoringMenu", &LoadScene::LoadPreviousColoringMenu);
}
TAMAN_REGISTER_COMPONENT(LoadScene);

// Each new instance overwrites the static reference, so Instance() gives the one that woke last.
void LoadScene::Awake() { instance = Ref<LoadScene>(this); }

// Leaves sceneName_ untouched, unlike LoadLevel with a name.
void LoadScene::GoToScene(std::string name) { world().scenes().LoadScene(name); }

void LoadScene::SetSceneName(std::string levelName) { sceneName_ = std::move(levelName); }

void LoadScene::LoadLevel() { world().scenes().LoadScene(sceneName_); }

void LoadScene::LoadLevel(int levelID) { world().scenes().LoadScene(levelID); }

// Stores the name before loading, so sceneName() and a later call without an argument refer to
// this scene too.
void LoadScene::LoadLevel(std::string levelName) {
  sceneName_ = std::move(levelName);
  world().scenes().LoadScene(sceneName_);
}

void LoadScene::RestartLevel() { world().scenes().LoadScene(world().scenes().activeSceneName()); }

// Passes the name as stored at this moment; a SetSceneName during the wait does not redirect the
// load.
void LoadScene::LoadLevelWithDelay() { StartRoutine(IELoadLevelWithDelay(sceneName_)); }

// The name goes to the routine only and is not stored in sceneName_.
void LoadScene::LoadLevelWithDelay(std::string levelID) {
  StartRoutine(IELoadLevelWithDelay(std::move(levelID)));
}

TimedRoutine LoadScene::IELoadLevelWithDelay(std::string name) {
  // `name` is the routine's own copy, taken when the operation was called.
  co_await Wait(delayTime);
  world().scenes().LoadScene(name);
}

void LoadScene::LoadLevelWithTransition(Ref<SceneObject> go) {
  if (!go) return;
  go->SetActive(true);
  // The object is activated before its tween is played. A result of 0 means nothing by that name
  // was started, which is only logged: the object stays shown and no scene is loaded from here.
  if (world().tweens().Play(*go, "transition in") == 0)
    world().log().Write("LoadScene: '" + go->name() + "' has no tween \"transition in\"");
}

void LoadScene::QuitApplication() { world().Quit(); }

void LoadScene::QuitApplicationWithDelay() { StartRoutine(IEQuitApplicationWithDelay()); }

TimedRoutine LoadScene::IEQuitApplicationWithDelay() {
  co_await Wait(delayTime);
  world().Quit();
}

void LoadScene::LoadPreviousColoringMenu() {
  world().scenes().LoadScene(Get(world().prefs(), kCurrentColoringMenu));
}

}  // namespace taman
