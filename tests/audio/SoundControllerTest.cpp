// SoundController: the settings screen that writes the volumes itself, and its one registered
// instance.
#include <gtest/gtest.h>

#include "AudioTestSupport.hpp"
#include "audio/SoundController.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/ui/Slider.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {
namespace {

// Turns a slider value into a screen point: x 440 stands for 0 and x 840 for 1, so 0.25 gives x
// 540.
constexpr Vector2 SliderAt(float y, float value) { return {440 + 400 * value, y}; }
constexpr float kMusicSliderY = 260, kSfxSliderY = 160;

// Adds nothing to AudioWorld, and each test loads its own scene. Stored settings have to be
// written before that load, because the controller reads them as it starts.
class Controller : public AudioWorld {};

TEST_F(Controller, FirstRunStoresItsOwnDefaults) {
  Load("controller");
  Steps(1);
  EXPECT_EQ(NewLog(), std::vector<std::string>{"first time"});
  EXPECT_EQ(Get(w.prefs(), kFirstTime), 1);
  // SoundManager stores 0.3 under this same key on its first run. Both classes also share
  // kFirstTime, so whichever meets an empty store first decides the starting music volume.
  EXPECT_FLOAT_EQ(Get(w.prefs(), kMusicVolume), 0.8f);
  EXPECT_FLOAT_EQ(Get(w.prefs(), kSfxVolume), 1.0f);
  EXPECT_EQ(Get(w.prefs(), kMusicStatus), 1);
  EXPECT_EQ(Get(w.prefs(), kSfxStatus), 1);
  EXPECT_FLOAT_EQ(Comp<Slider>("Canvas/MusicSlider").value(), 0.8f);
  EXPECT_FLOAT_EQ(Comp<Slider>("Canvas/SfxSlider").value(), 1.0f);
  EXPECT_FLOAT_EQ(Comp<SoundSource>("Music").volume, 0.8f);
  EXPECT_FLOAT_EQ(Comp<SoundSource>("Effects").volume, 1.0f);
  EXPECT_FALSE(Comp<SoundSource>("Music").isPlaying()) << "it never starts the music";
}

TEST_F(Controller, LaterRunsReadTheStoredSettings) {
  // This flag makes the run count as a later one; without it the controller would take its
  // first-run path.
  Set(w.prefs(), kFirstTime, 1);
  Set(w.prefs(), kMusicVolume, 0.2f);
  Set(w.prefs(), kSfxVolume, 0.4f);
  Set(w.prefs(), kMusicStatus, 0);
  Set(w.prefs(), kSfxStatus, 1);
  Load("controller");
  Steps(1);
  EXPECT_EQ(NewLog(), std::vector<std::string>{"not first time"});
  auto& c = Comp<SoundController>("Controller");
  EXPECT_FALSE(c.MusicOn);
  EXPECT_TRUE(c.SfxOn);
  EXPECT_FLOAT_EQ(c.MusicVolume, 0.2f);
  // Music being switched off does not mute the source: it still gets the stored volume.
  EXPECT_FLOAT_EQ(Comp<SoundSource>("Music").volume, 0.2f);
  EXPECT_FLOAT_EQ(Comp<SoundSource>("Effects").volume, 0.4f);
  EXPECT_FLOAT_EQ(Get(w.prefs(), kMusicVolume), 0.2f);
}

TEST_F(Controller, SlidersDriveTheirSourcesAndTheStore) {
  Load("controller");
  Steps(1);
  TapScreen(SliderAt(kMusicSliderY, 0.25f));
  TapScreen(SliderAt(kSfxSliderY, 0.5f));
  // The tolerance of 0.01 equals 4 pixels on the 400-pixel track.
  EXPECT_NEAR(Comp<SoundSource>("Music").volume, 0.25f, 0.01f);
  EXPECT_NEAR(Get(w.prefs(), kMusicVolume), 0.25f, 0.01f);
  EXPECT_NEAR(Comp<SoundSource>("Effects").volume, 0.5f, 0.01f);
  EXPECT_NEAR(Get(w.prefs(), kSfxVolume), 0.5f, 0.01f);
}

TEST_F(Controller, ASecondControllerEitherLeavesOrTakesOver) {
  // The first controller survives loads; the newcomer's flag decides which one stays.
  const struct {
    const char* scene;
    bool newcomerStays;
  } cases[] = {{"controller_keep", false}, {"controller_replace", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    // Each case gets a world of its own, since a controller that survives loads would otherwise
    // carry over into the next case.
    World fresh(std::string(TAMAN_TEST_DIR "/audio"));
    fresh.assets().AddRoot(ClipRoot());
    ASSERT_TRUE(fresh.scenes().LoadSceneList());
    ASSERT_TRUE(fresh.scenes().LoadNow("controller"));
    fresh.Step(kDt);
    // Held as a Ref because in the replacing case this controller is destroyed before it is
    // compared below.
    const Ref<SoundController> first = SoundController::Instance();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->object().survivesSceneLoad());

    fresh.scenes().LoadScene(c.scene);
    // Two frames are run so that the load, the removal of the losing controller and the first
    // frame of a staying newcomer are over before the count.
    fresh.Step(kDt);
    fresh.Step(kDt);
    const auto live = fresh.FindObjectsOfType<SoundController>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(SoundController::Instance().get(), live[0]);
    // With controller_keep the live one is the first, so both sides are true; with
    // controller_replace both are false.
    EXPECT_EQ(live[0] == first.get(), !c.newcomerStays);
    // The newcomer that removed itself did not run its first frame.
    EXPECT_EQ(fresh.log().Contains("not first time"), c.newcomerStays);
    // The 0.8 was stored by the first controller's own first run, which is why a newcomer that
    // stays logs "not first time".
    if (c.newcomerStays) {
      EXPECT_FLOAT_EQ(live[0]->MusicVolume, 0.8f) << "stored value wins";
    }
  }
}

}  // namespace
}  // namespace taman::audiotest
