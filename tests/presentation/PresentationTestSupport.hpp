// Shared helpers of the presentation tests: worlds that load one fixture scene from scenes/
// through the real scene loader, stepped at a fixed frame rate.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "../support/SceneFixture.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman::presentationtest {

inline constexpr float kDt = 1.0f / 60;

inline std::unique_ptr<World> MakeWorld(int width = 1280, int height = 720,
                                        std::uint64_t seed = 0) {
  World::Options options = test::FolderOptions("presentation", seed);
  options.screenWidth = width;
  options.screenHeight = height;
  return std::make_unique<World>(std::move(options));
}

// Loads scenes/<name>.json; false with the loader's error as a test failure.
inline bool LoadFixture(World& w, const std::string& name) {
  const bool ok = w.scenes().LoadFile(
      std::string(TAMAN_TEST_DIR "/presentation/scenes/") + name + ".json", name);
  if (!ok) ADD_FAILURE() << w.scenes().lastError();
  return ok;
}

using test::FindAny;
using test::Press;
using test::Release;
using test::Steps;

}  // namespace taman::presentationtest
