// Start-up as shipped: the preloader is the build's first scene and opens "home" after its delay;
// every shipped scene loads, with every component of the app registered.
#include <gtest/gtest.h>

#include "platform/Assets.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "shell/PreLoaderManager.hpp"

namespace taman::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class ShippedScenes : public ::testing::Test {
 protected:
  ShippedScenes() : w(TAMAN_SOURCE_DIR "/assets") {
    w.assets().AddRoot(TAMAN_GENERATED_DIR);
    std::string error;
    EXPECT_TRUE(w.scenes().LoadSceneList(&error)) << error;
  }
  World w;
};

TEST_F(ShippedScenes, EveryListedSceneLoads) {
  ASSERT_FALSE(w.scenes().sceneList().empty());
  for (const auto& entry : w.scenes().sceneList())
    EXPECT_TRUE(w.scenes().LoadNow(entry.name)) << entry.name << ": " << w.scenes().lastError();
}

TEST_F(ShippedScenes, ThePreloaderComesFirstAndOpensHomeAfterItsDelay) {
  ASSERT_EQ(w.scenes().sceneList().front().name, "preloader");
  ASSERT_TRUE(w.scenes().LoadNow("preloader")) << w.scenes().lastError();
  auto* preloader = w.FindObjectOfType<PreLoaderManager>();
  ASSERT_NE(preloader, nullptr);
  // Its routine starts in frame 1 and waits `delay`; the load is applied at the end of the frame
  // that meets it.
  const int frames = static_cast<int>(preloader->delay * 60 + 0.5f);
  ASSERT_GT(frames, 0);
  for (int i = 0; i < frames; ++i) w.Step(kDt);
  EXPECT_EQ(w.scenes().activeSceneName(), "preloader");
  w.Step(kDt);
  EXPECT_EQ(w.scenes().activeSceneName(), "home");
}

}  // namespace
}  // namespace taman::testing
