// SoundAssistant and SoundManager together, on scenes loaded from files and driven through the
// input layer: first-run defaults, the switches, the pause label, the volume sliders and the
// background music across scene loads.
#include <gtest/gtest.h>

#include "AudioTestSupport.hpp"
#include "audio/SoundAssistant.hpp"
#include "audio/SoundManager.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {
namespace {

// Screen points of the controls in settings.json (canvas units are pixels at 1280 × 720).
constexpr Vector2 kMusicButton{340, 560};
constexpr Vector2 kSfxButton{490, 560};
constexpr Vector2 kPauseButton{640, 560};
constexpr Vector2 kSfxPlay{790, 560};
// Sliders span x 440..840; the music slider is at y 260, the effects slider at y 160.
constexpr Vector2 SliderAt(float y, float value) { return {440 + 400 * value, y}; }
constexpr float kMusicSliderY = 260, kSfxSliderY = 160;
// settings_b.json
constexpr Vector2 kPlayMusicB{640, 560};

class SoundScenes : public AudioWorld {
 protected:
  SoundManager& Manager() { return SoundManager::Instance(w); }
  SoundSource& Music() { return Comp<SoundSource>("Music"); }
  std::string PauseLabel() { return Comp<Text>("Canvas/PauseButton/Text").text; }
  bool OffMarkShown(std::string_view button) { return Obj(button).child(1)->activeSelf(); }
};

TEST_F(SoundScenes, FreshInstallStoresTheManagersDefaultsAndLoopsTheMusicAtThem) {
  PreferenceStore& prefs = w.prefs();
  ASSERT_FALSE(Has(prefs, kFirstTime));
  Load("settings");
  Steps(1);

  EXPECT_EQ(Get(prefs, kFirstTime), 1);
  EXPECT_FLOAT_EQ(Get(prefs, kMusicVolume), 0.3f);
  EXPECT_FLOAT_EQ(Get(prefs, kSfxVolume), 1.0f);
  EXPECT_EQ(Get(prefs, kMusicStatus), 1);
  EXPECT_EQ(Get(prefs, kSfxStatus), 1);
  EXPECT_TRUE(Manager().MusicOn);
  EXPECT_TRUE(Manager().SfxOn);
  // The manager was made on first use, on an object of its own that outlives the scene.
  EXPECT_TRUE(Manager().object().survivesSceneLoad());

  EXPECT_EQ(Manager().backgroundMusic().get(), &Music());
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_TRUE(Music().loop);
  EXPECT_FLOAT_EQ(Music().volume, 0.3f);
  // The sliders show the stored volumes; no pause action yet, so the label is empty.
  EXPECT_FLOAT_EQ(Comp<Slider>("Canvas/MusicSlider").value(), 0.3f);
  EXPECT_FLOAT_EQ(Comp<Slider>("Canvas/SfxSlider").value(), 1.0f);
  EXPECT_EQ(PauseLabel(), "");
  EXPECT_FALSE(OffMarkShown("Canvas/MusicButton"));
  EXPECT_FALSE(OffMarkShown("Canvas/SfxButton"));

  Steps(Frames(2.0));  // four times the clip's length
  EXPECT_TRUE(Music().isPlaying()) << "background music loops";
}

TEST_F(SoundScenes, StoredSettingsWinOverTheDefaults) {
  PreferenceStore& prefs = w.prefs();
  Set(prefs, kFirstTime, 1);
  Set(prefs, kMusicVolume, 0.7f);
  Set(prefs, kSfxVolume, 0.4f);
  Set(prefs, kMusicStatus, 1);
  Set(prefs, kSfxStatus, 2);  // anything but 1 reads as off
  Load("settings");
  Steps(1);
  EXPECT_FLOAT_EQ(Manager().MusicVolume, 0.7f);
  EXPECT_FLOAT_EQ(Manager().SfxVolume, 0.4f);
  EXPECT_FALSE(Manager().SfxOn);
  EXPECT_FLOAT_EQ(Music().volume, 0.7f);
  EXPECT_FLOAT_EQ(Get(prefs, kMusicVolume), 0.7f);
  // Only a stored 0 shows the off mark.
  EXPECT_FALSE(OffMarkShown("Canvas/SfxButton"));
}

TEST_F(SoundScenes, PauseButtonShowsTheLastActionOnItsLabel) {
  Load("settings");
  Steps(1);
  TapScreen(kPauseButton);
  EXPECT_EQ(PauseLabel(), "Pause");
  EXPECT_FALSE(Music().isPlaying());
  const float heldAt = Music().time();
  Steps(10);
  EXPECT_FLOAT_EQ(Music().time(), heldAt) << "paused music holds its place";

  TapScreen(kPauseButton);
  EXPECT_EQ(PauseLabel(), "Is Playing");
  EXPECT_EQ(Get(w.prefs(), kMusicPause), "Is Playing");
  EXPECT_TRUE(Music().isPlaying());
  Steps(1);
  EXPECT_NEAR(Music().time(), heldAt + kDt, 1e-4) << "resumed where it was";
}

TEST_F(SoundScenes, MusicSwitchedOffStaysOffInTheNextSceneUntilSwitchedOn) {
  Load("settings");
  Steps(1);
  TapScreen(kMusicButton);
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_EQ(Get(w.prefs(), kMusicStatus), 0);
  EXPECT_TRUE(OffMarkShown("Canvas/MusicButton"));
  EXPECT_TRUE(w.log().Contains("flag = false"));
  // Pausing does nothing while music is off.
  TapScreen(kPauseButton);
  EXPECT_EQ(PauseLabel(), "");

  LoadLater("settings_b");
  Steps(1);
  SoundSource& musicB = Music();
  EXPECT_FALSE(musicB.isPlaying()) << "music off: the new scene's music is not started";
  EXPECT_FALSE(Manager().backgroundMusic()) << "nor registered; the old one went with its scene";
  EXPECT_TRUE(OffMarkShown("Canvas/MusicButton"));

  // Switching on plays no registered source (there is none) and then hands over this scene's.
  TapScreen(kMusicButton);
  EXPECT_TRUE(w.log().Contains("flag = true"));
  EXPECT_EQ(Get(w.prefs(), kMusicStatus), 1);
  EXPECT_FALSE(OffMarkShown("Canvas/MusicButton"));
  EXPECT_EQ(Manager().backgroundMusic().get(), &musicB);
  EXPECT_TRUE(musicB.isPlaying());
  EXPECT_TRUE(musicB.loop);
}

TEST_F(SoundScenes, SwitchingMusicBackOnReplaysTheStillRegisteredSource) {
  Load("settings");
  Steps(1);
  TapScreen(kMusicButton);  // off: stopped but still registered
  EXPECT_EQ(Manager().backgroundMusic().get(), &Music());
  EXPECT_FALSE(Music().isPlaying());
  TapScreen(kMusicButton);  // on again
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(Manager().backgroundMusic().get(), &Music());
}

TEST_F(SoundScenes, EachScenesMusicReplacesThePreviousOne) {
  Load("lasting");  // its music object stays through loads
  Steps(1);
  SoundSource& lasting = Music();
  ASSERT_TRUE(lasting.isPlaying());

  LoadLater("quiet");
  Steps(Frames(1.0));
  EXPECT_TRUE(lasting.isPlaying()) << "music on a lasting object plays on through a load";
  EXPECT_EQ(Manager().backgroundMusic().get(), &lasting);

  LoadLater("settings_b");
  Steps(1);
  SoundSource* musicB = nullptr;
  for (SoundSource* s : w.FindObjectsOfType<SoundSource>())
    if (s != &lasting) musicB = s;
  ASSERT_NE(musicB, nullptr);
  EXPECT_EQ(Manager().backgroundMusic().get(), musicB);
  EXPECT_TRUE(musicB->isPlaying());
  EXPECT_FALSE(lasting.isPlaying()) << "the previous scene's music is stopped";

  // PlayMusic hands the same source over again: it starts from the top.
  Steps(10);
  TapScreen(kPlayMusicB);
  EXPECT_LT(musicB->time(), 0.05f);
}

TEST_F(SoundScenes, MusicSliderWithoutARegisteredSourceChangesNothing) {
  // Music off on a later run: nothing gets registered, so the music slider has no effect.
  Set(w.prefs(), kFirstTime, 1);
  Set(w.prefs(), kMusicVolume, 0.3f);
  Set(w.prefs(), kSfxVolume, 1.0f);
  Set(w.prefs(), kMusicStatus, 0);
  Set(w.prefs(), kSfxStatus, 1);
  Load("settings");
  Steps(1);
  ASSERT_FALSE(Manager().backgroundMusic());

  auto& slider = Comp<Slider>("Canvas/MusicSlider");
  TapScreen(SliderAt(kMusicSliderY, 0.75f));
  EXPECT_NEAR(slider.value(), 0.75f, 0.01f) << "the slider itself moved";
  EXPECT_FLOAT_EQ(Get(w.prefs(), kMusicVolume), 0.3f);
  EXPECT_FLOAT_EQ(Manager().MusicVolume, 0.3f);
  EXPECT_FLOAT_EQ(Music().volume, 1.0f) << "the unregistered source is untouched";
  // The next refresh puts the slider back to the stored volume.
  TapScreen(kSfxButton);
  EXPECT_FLOAT_EQ(slider.value(), 0.3f);
}

TEST_F(SoundScenes, VolumeSlidersStoreTheirValues) {
  Load("settings");
  Steps(1);
  TapScreen(SliderAt(kMusicSliderY, 0.6f));
  EXPECT_NEAR(Get(w.prefs(), kMusicVolume), 0.6f, 0.01f);
  EXPECT_NEAR(Music().volume, 0.6f, 0.01f) << "the registered music follows";

  // An effect keeps the volume it started with; the next one uses the new value.
  TapScreen(kSfxPlay);
  ASSERT_EQ(TempAudios().size(), 1u);
  SoundSource& first = *TempAudios()[0]->GetComponent<SoundSource>();
  EXPECT_FLOAT_EQ(first.volume, 1.0f);
  TapScreen(SliderAt(kSfxSliderY, 0.25f));
  EXPECT_NEAR(Get(w.prefs(), kSfxVolume), 0.25f, 0.01f);
  EXPECT_FLOAT_EQ(first.volume, 1.0f);
  TapScreen(kSfxPlay);
  ASSERT_EQ(TempAudios().size(), 2u);
  EXPECT_NEAR(TempAudios()[1]->GetComponent<SoundSource>()->volume, 0.25f, 0.01f);
}

TEST_F(SoundScenes, EffectsSwitchSilencesTheAssistantsEffect) {
  Load("settings");
  Steps(1);
  TapScreen(kSfxPlay);
  ASSERT_EQ(Played(), std::vector<std::string>{"click"});
  SceneObject* effect = TempAudios()[0];
  EXPECT_EQ(effect->position(), (Vector3{1, 2, 0})) << "played where the assistant stands";

  TapScreen(kSfxButton);
  EXPECT_FALSE(Manager().SfxOn);
  EXPECT_EQ(Get(w.prefs(), kSfxStatus), 0);
  EXPECT_TRUE(OffMarkShown("Canvas/SfxButton"));
  TapScreen(kSfxPlay);
  EXPECT_EQ(Played(), std::vector<std::string>{"click"}) << "no new effect while off";

  TapScreen(kSfxButton);
  EXPECT_EQ(Get(w.prefs(), kSfxStatus), 1);
  EXPECT_FALSE(OffMarkShown("Canvas/SfxButton"));
}

TEST_F(SoundScenes, ARefreshOnlyAssistantCopiesTheStoredVolumeIntoTheManager) {
  Load("lasting");
  Steps(1);
  SoundSource& lasting = Music();
  Set(w.prefs(), kMusicVolume, 0.9f);  // as a settings screen without the manager stores it
  LoadLater("quiet");
  Steps(1);
  EXPECT_FLOAT_EQ(Comp<Slider>("Canvas/MusicSlider").value(), 0.9f);
  EXPECT_FLOAT_EQ(Manager().MusicVolume, 0.9f);
  EXPECT_FLOAT_EQ(lasting.volume, 0.3f) << "the playing music keeps its volume";
}

}  // namespace
}  // namespace taman::audiotest
