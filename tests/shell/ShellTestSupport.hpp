// Shared helpers of the shell tests: worlds over the fixture scenes or the shipped assets, stepping
// at a fixed frame rate, and finding objects whether or not they are active.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman::testing {

inline constexpr float kDt = 1.0f / 60;

// Options for a world over one asset root, with an in-memory store.
inline World::Options AssetsAt(std::string root) {
  World::Options options;
  options.assetsRoot = std::move(root);
  return options;
}

// A world over tests/shell/scenes/ with the fixture scene list read.
class FixtureWorld : public ::testing::Test {
 protected:
  FixtureWorld() : w(AssetsAt(TAMAN_TEST_DIR "/shell")) {
    std::string error;
    if (!w.scenes().LoadSceneList(&error)) ADD_FAILURE() << error;
    w.platform().quit = [this] { ++quitCalls; };
  }
  void Load(std::string_view scene) {
    ASSERT_TRUE(w.scenes().LoadNow(scene)) << w.scenes().lastError();
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }

  World w;
  int quitCalls = 0;
};

// An object by its path of names from a root, inactive ones included (World::Find skips those).
inline SceneObject* FindAny(World& w, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : w.roots()) {
    if (root->name() != first || !root->life().Alive()) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* o = root->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

}  // namespace taman::testing
