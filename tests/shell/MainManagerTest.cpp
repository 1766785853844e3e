// The shipped "home" scene: the greeting shortly after entry and the back key's farewell and quit.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>

#include "ShellTestSupport.hpp"
#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/audio/SoundSource.hpp"
#include "shell/MainManager.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::testing {
namespace {

class HomeScene : public ::testing::Test {
 protected:
  HomeScene() : w(AssetsAt(TAMAN_SOURCE_DIR "/assets")) {
    w.assets().AddRoot(TAMAN_GENERATED_DIR);
    w.platform().quit = [this] { ++quitCalls; };
    Set(w.prefs(), kSfxVolume, 0.4f);
    std::string error;
    EXPECT_TRUE(w.scenes().LoadSceneList(&error)) << error;
    EXPECT_TRUE(w.scenes().LoadNow("home")) << w.scenes().lastError();
    manager = w.FindObjectOfType<MainManager>();
    source = manager ? manager->GetComponent<SoundSource>() : nullptr;
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }

  World w;
  int quitCalls = 0;
  MainManager* manager = nullptr;
  SoundSource* source = nullptr;
};

TEST_F(HomeScene, GreetsOnePointOneSecondAfterEntryAtTheStoredEffectsVolume) {
  ASSERT_NE(source, nullptr);
  ASSERT_FALSE(manager->clipHello.empty());
  // Start runs in frame 1; its routine waits 0.1 s, which frame 7 meets.
  Steps(6);
  EXPECT_FALSE(source->isPlaying());
  Steps(1);
  EXPECT_TRUE(source->isPlaying());
  // One of the greetings (home may hold several; the draw is random).
  EXPECT_NE(std::find(manager->clipHello.begin(), manager->clipHello.end(), source->clip),
            manager->clipHello.end());
  EXPECT_FLOAT_EQ(source->volume, 0.4f);
}

TEST_F(HomeScene, BackTwiceReplaysTheFarewellAndQuitsOnePointFiveSecondsAfterTheFirstPress) {
  ASSERT_NE(source, nullptr);
  Steps(10);  // the greeting is playing
  ASSERT_NE(std::find(manager->clipHello.begin(), manager->clipHello.end(), source->clip),
            manager->clipHello.end());

  w.input().QueueBackKey();
  Steps(1);  // first press: frame 11
  EXPECT_EQ(source->clip, manager->clipJumpaLagi) << "the farewell replaces the greeting";
  EXPECT_TRUE(source->isPlaying());

  Steps(29);
  const float before = source->time();
  ASSERT_GT(before, 0.4f);
  w.input().QueueBackKey();
  Steps(1);  // second press: frame 41, half a second in
  EXPECT_EQ(source->clip, manager->clipJumpaLagi);
  EXPECT_LT(source->time(), 0.05f) << "the farewell starts again from the beginning";
  EXPECT_TRUE(source->isPlaying());

  // 1.5 s after frame 11 is frame 101.
  Steps(59);
  EXPECT_FALSE(w.quitRequested());
  Steps(1);
  EXPECT_TRUE(w.quitRequested());
  // The second countdown ends too, but the app quits once.
  Steps(40);
  EXPECT_EQ(quitCalls, 1);
}

TEST_F(HomeScene, ASceneWithoutSoundSourceOrGreetingIsRefused) {
  const struct {
    const char* json;
    const char* complaint;
  } cases[] = {
      {R"({"objects": [{"name": "M", "components": [
           {"type": "MainManager", "clipHello": ["audio/narration/jumpa_lagi.wav"]}]}]})",
       "SoundSource"},
      {R"({"objects": [{"name": "M", "components": [
           {"type": "SoundSource"}, {"type": "MainManager", "clipHello": []}]}]})",
       "clipHello"},
  };
  for (const auto& c : cases) {
    const std::string file = ::testing::TempDir() + "/home_broken.json";
    {
      std::FILE* f = std::fopen(file.c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fputs(c.json, f);
      std::fclose(f);
    }
    EXPECT_FALSE(w.scenes().LoadFile(file, "broken"));
    EXPECT_NE(w.scenes().lastError().find(c.complaint), std::string::npos)
        << w.scenes().lastError();
    EXPECT_EQ(w.scenes().activeSceneName(), "home");
  }
}

}  // namespace
}  // namespace taman::testing
