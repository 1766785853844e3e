// Shared helpers of the shell tests: worlds over the fixture scenes or the shipped assets, stepping
// at a fixed frame rate, and finding objects whether or not they are active.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../support/SceneFixture.hpp"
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

// A world over tests/shell/ with its scene list, counting the quit requests.
class FixtureWorld : public test::SceneFixture {
 protected:
  FixtureWorld() : SceneFixture(test::FolderOptions("shell")) {
    w.platform().quit = [this] { ++quitCalls; };
  }

  void Load(std::string_view scene) { test::LoadScene(w, scene); }

  int quitCalls = 0;
};

// An object by its path from a root, active or not; null if there is none.
using test::FindAny;

}  // namespace taman::testing
