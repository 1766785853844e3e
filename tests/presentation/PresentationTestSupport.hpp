// Shared helpers of the presentation tests: worlds that load one fixture scene from scenes/
// through the real scene loader, stepped at a fixed frame rate.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman::presentationtest {

inline constexpr float kDt = 1.0f / 60;

inline std::unique_ptr<World> MakeWorld(int width = 1280, int height = 720,
                                        std::uint64_t seed = 0) {
  World::Options options;
  options.assetsRoot = TAMAN_TEST_DIR "/presentation";
  options.screenWidth = width;
  options.screenHeight = height;
  options.seed = seed;
  return std::make_unique<World>(std::move(options));
}

// Loads scenes/<name>.json; false with the loader's error as a test failure.
inline bool LoadFixture(World& w, const std::string& name) {
  const bool ok = w.scenes().LoadFile(
      std::string(TAMAN_TEST_DIR "/presentation/scenes/") + name + ".json", name);
  if (!ok) ADD_FAILURE() << w.scenes().lastError();
  return ok;
}

inline void Steps(World& w, int frames) {
  for (int i = 0; i < frames; ++i) w.Step(kDt);
}

// A press at a screen point in one frame and its release in the next.
inline void Press(World& w, Vector2 at) {
  w.input().QueuePointerDown(at);
  w.Step(kDt);
}
inline void Release(World& w) {
  w.input().QueuePointerUp();
  w.Step(kDt);
}

// An object by its path of names from a root ("Canvas/Play"), inactive ones included.
inline SceneObject* FindAny(World& w, std::string_view path) {
  const std::size_t slash = path.find('/');
  for (const auto& root : w.roots()) {
    if (!root->life().Alive() || root->name() != path.substr(0, slash)) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* o = root->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

}  // namespace taman::presentationtest
