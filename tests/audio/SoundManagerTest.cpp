// SoundManager on its own: its effects on TempAudio objects, the music volume rule, and the one
// instance per process.
#include <gtest/gtest.h>

#include "AudioTestSupport.hpp"
#include "audio/SoundManager.hpp"
#include "platform/PreferenceStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {
namespace {

// Builds a one-channel clip in memory, so no sound file is needed. Its length follows from the
// sample count: 0.5 s takes half of kRate samples, with any fraction cut off.
AudioClipRef Tone(const char* name, double seconds) {
  return AudioClip::FromSamples(
      name, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.1f), 1, kRate);
}

class Manager : public AudioWorld {
 protected:
  // Made with the fixture, after the base class has built w. InitializeSound is left to the tests
  // that depend on the switches or stored volumes; effects also play without it.
  SoundManager& sm = SoundManager::Instance(w);
};

TEST_F(Manager, AnEffectLivesForItsClipsLengthAtTheVolumeOfTheMoment) {
  sm.InitializeSound();
  sm.SetSfxVolume(0.6f);
  // The returned Ref does not keep the effect alive: it turns false when the object goes, which
  // the end of this test relies on.
  const Ref<SoundSource> s = sm.PlaySound(Tone("pop", 0.5), Vector3{2, -1, 0}, false);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->object().name(), "TempAudio");
  EXPECT_EQ(s->object().position(), (Vector3{2, -1, 0}));
  EXPECT_FLOAT_EQ(s->volume, 0.6f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(s->object().survivesSceneLoad());

  sm.SetSfxVolume(0.2f);
  EXPECT_FLOAT_EQ(s->volume, 0.6f) << "a playing effect keeps its volume";
  EXPECT_FLOAT_EQ(Get(w.prefs(), kSfxVolume), 0.2f);
  Steps(Frames(0.5) - 1);
  EXPECT_TRUE(s) << "still there a frame before the clip's end";
  Steps(1);
  EXPECT_FALSE(s) << "gone once the clip's length has passed";
}

TEST_F(Manager, APositionlessEffectPlaysAtTheOrigin) {
  // In this overload the second argument is the loop flag, not a position.
  const Ref<SoundSource> s = sm.PlaySound(Tone("pop", 0.25), false);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->object().position(), (Vector3{0, 0, 0}));
}

TEST_F(Manager, ALoopingEffectLivesUntilStopped) {
  const Ref<SoundSource> s = sm.PlaySound(Tone("hum", 0.25), Vector3{}, true);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->loop);
  // Four times the clip's length, so an effect removed after its length, as a non-looping one is,
  // would be gone by now.
  Steps(Frames(1.0));
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->isPlaying());
  // Stopping also removes the effect's object, which is seen to be gone after the next frame.
  sm.StopLoopingSound(s);
  Steps(1);
  EXPECT_FALSE(s);
}

TEST_F(Manager, EffectsOffPlaysNothing) {
  sm.InitializeSound();
  sm.SetOnOffSfx();
  EXPECT_FALSE(sm.SfxOn);
  EXPECT_EQ(Get(w.prefs(), kSfxStatus), 0);
  // A refused effect gives back an empty Ref, so callers have to test it before use.
  EXPECT_FALSE(sm.PlaySound(Tone("pop", 0.25), Vector3{}, false));
  EXPECT_FALSE(sm.PlaySound(Tone("pop", 0.25), true));
  EXPECT_TRUE(TempAudios().empty());
}

TEST_F(Manager, MusicVolumeIsSetAndStoredOnlyWithARegisteredSource) {
  sm.InitializeSound();
  // Without registered music the call is dropped entirely: both the field and the store keep the
  // default 0.3.
  sm.SetMusicVolume(0.9f);
  EXPECT_FLOAT_EQ(sm.MusicVolume, 0.3f);
  EXPECT_FLOAT_EQ(Get(w.prefs(), kMusicVolume), 0.3f);

  SoundSource& music = w.CreateObject("Music").AddComponent<SoundSource>();
  music.clip = Tone("song", 0.5);
  // Registers the source, which is what lets the same SetMusicVolume call take effect on the
  // field, the source and the store.
  sm.PlayBackgroundMusic(Ref<SoundSource>(music));
  sm.SetMusicVolume(0.9f);
  EXPECT_FLOAT_EQ(sm.MusicVolume, 0.9f);
  EXPECT_FLOAT_EQ(music.volume, 0.9f);
  EXPECT_FLOAT_EQ(Get(w.prefs(), kMusicVolume), 0.9f);

  // A destroyed source counts as none.
  w.Destroy(music.object());
  // The frame lets the destroyed object go; after that 0.1 is refused and the stored 0.9 stays.
  Steps(1);
  sm.SetMusicVolume(0.1f);
  EXPECT_FLOAT_EQ(Get(w.prefs(), kMusicVolume), 0.9f);
}

TEST_F(Manager, MusicOffNeitherRegistersNorPlays) {
  sm.InitializeSound();
  // Flips the switch and returns the new state, so false means the music is now off.
  EXPECT_FALSE(sm.SetOnOffMusic());
  SoundSource& music = w.CreateObject("Music").AddComponent<SoundSource>();
  music.clip = Tone("song", 0.5);
  sm.PlayBackgroundMusic(Ref<SoundSource>(music));
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FALSE(sm.backgroundMusic());
  // With music off, pausing does not even store a pause action, so the key stays absent.
  sm.PauseUnpauseBackgroundMusic();
  EXPECT_FALSE(Has(w.prefs(), kMusicPause));
}

TEST_F(Manager, ASecondManagerPlacedLaterRemovesItsWholeObject) {
  SceneObject& another = w.CreateObject("Another");
  // Taken before the component is added, because the reference "another" must not be used once the
  // newcomer has removed its object.
  const Ref<SceneObject> other(another);
  another.AddComponent<SoundManager>();
  Steps(1);
  EXPECT_FALSE(other) << "the newcomer's object is gone";
  EXPECT_EQ(&SoundManager::Instance(w), &sm);
}

}  // namespace
}  // namespace taman::audiotest
