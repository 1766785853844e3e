// VoiceActorManager: the voice choice on a fresh install, read back from the store, refused
// when out of range, and carried into later scenes.
#include <gtest/gtest.h>

#include "AudioTestSupport.hpp"
#include "audio/PlayAudio.hpp"
#include "audio/VoiceActorManager.hpp"
#include "platform/PreferenceStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {
namespace {

using Voice = VoiceActorManager::VoiceActor;

// Steps VoiceActorManager through simulated frames and compares its id, its enum value and the
// stored preference. A test either builds a manager in code or loads the "player" scene and takes
// the one on _SCRIPTS_, then steps a frame before it reads the fields. The last test goes on to
// PlayAudio and checks which file its temporary sound source was given.
class Voices : public AudioWorld {
 protected:
  // A manager configured with Dorvi, started on the next frame.
  VoiceActorManager& ConfiguredDorvi() {
    auto& m = w.CreateObject("Voices").AddComponent<VoiceActorManager>();
    // Set before any frame runs, so the manager starts with Dorvi in place. Id 1 differs from the
    // 0 an empty store reads as, which lets a test tell an overwritten field from an untouched
    // one.
    m.voiceActorId = 1;
    m.voiceActor = Voice::Dorvi;
    return m;
  }
};

TEST_F(Voices, FreshInstallStoresTheFirstVoice) {
  VoiceActorManager& m = ConfiguredDorvi();
  EXPECT_EQ(m.GetVoiceActor(), 0) << "nothing stored reads as 0";
  // Reading must not create the key; the frame stepped next does.
  EXPECT_FALSE(Has(w.prefs(), kVoiceActor));
  Steps(1);
  EXPECT_EQ(Get(w.prefs(), kVoiceActor), 0);
  EXPECT_EQ(m.voiceActorId, 0);
  EXPECT_EQ(m.voiceActor, Voice::Tamsa);
}

TEST_F(Voices, AStoredChoiceIsAppliedAndAnyOtherValueIgnored) {
  // 0 and 2 replace the configured id 1, while 7 and -1 lie outside 0 to 2 and leave Dorvi in
  // place.
  const struct {
    int stored;
    int id;
    Voice voice;
  } cases[] = {
      {0, 0, Voice::Tamsa}, {2, 2, Voice::Vessa}, {7, 1, Voice::Dorvi}, {-1, 1, Voice::Dorvi}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Set(w.prefs(), kVoiceActor, c.stored);
    VoiceActorManager& m = ConfiguredDorvi();
    Steps(1);
    EXPECT_EQ(m.voiceActorId, c.id);
    EXPECT_EQ(m.voiceActor, c.voice);
    EXPECT_EQ(Get(w.prefs(), kVoiceActor), c.stored) << "reading never rewrites the key";
    EXPECT_EQ(VoiceActorManager::Instance().get(), &m) << "the newest manager";
  }
}

TEST_F(Voices, SetVoiceActorStoresOnlyTheThreeVoices) {
  Load("player");
  Steps(1);
  auto& m = Comp<VoiceActorManager>("_SCRIPTS_");
  m.SetVoiceActor(2);
  // One past each end of the range. Both must be dropped, not clamped: clamping -1 would leave 0
  // instead of 2.
  m.SetVoiceActor(3);
  m.SetVoiceActor(-1);
  EXPECT_EQ(m.voiceActorId, 2);
  EXPECT_EQ(m.voiceActor, Voice::Vessa);
  EXPECT_EQ(m.GetVoiceActor(), 2);

  // The choice holds in the next scene with a narrating manager.
  LoadLater("quiet");
  LoadLater("player");
  Steps(1);
  auto& next = Comp<VoiceActorManager>("_SCRIPTS_");
  EXPECT_NE(&next, &m);
  EXPECT_EQ(next.voiceActorId, 2);
  EXPECT_EQ(next.voiceActor, Voice::Vessa);
}

// A quiz names Tamsa's file for its question; the child hears the voice they chose, where that
// voice has the line.
TEST_F(Voices, NarrationNamedInOneVoicePlaysInTheChosenOne) {
  namespace fs = std::filesystem;
  const fs::path narration = ClipRoot() / "audio" / "narration";
  for (const char* voice : VoiceActorManager::kVoiceFolders)
    fs::create_directories(narration / voice);
  // Tamsa gets both lines, Dorvi only soalan and Vessa none, so the cases cover a swap of voice as
  // well as a fall back to the named file.
  WriteWav(narration / "Tamsa" / "soalan.wav", 0.25);
  WriteWav(narration / "Dorvi" / "soalan.wav", 0.25);
  WriteWav(narration / "Tamsa" / "hanya_tamsa.wav", 0.25);
  std::string error;
  auto Clip = [&](const std::string& path) {
    AudioClipRef c = w.assets().Load<AudioClip>(path, &error);
    // ASSERT macros need a function returning void, so this lambda records the failure and returns
    // the null clip.
    if (!c) ADD_FAILURE() << error;
    return c;
  };
  Load("player");
  Steps(1);
  const struct {
    int chosen;
    std::string named;
    fs::path heard;
  } cases[] = {
      {1, "audio/narration/Tamsa/soalan.wav", narration / "Dorvi" / "soalan.wav"},
      {0, "audio/narration/Dorvi/soalan.wav", narration / "Tamsa" / "soalan.wav"},
      {1, "audio/narration/Tamsa/hanya_tamsa.wav", narration / "Tamsa" / "hanya_tamsa.wav"},
      {2, "audio/narration/Tamsa/soalan.wav", narration / "Tamsa" / "soalan.wav"},
      {1, "audio/click.wav", ClipRoot() / "audio" / "click.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named + " in voice " + std::to_string(c.chosen));
    Comp<VoiceActorManager>("_SCRIPTS_").SetVoiceActor(c.chosen);
    // One second outlasts the 0.25 s clip of the round before, so just one temporary source is
    // left to count below.
    Steps(Frames(1.0));
    Comp<PlayAudio>("_SCRIPTS_").PlayAudioClip(Clip(c.named));
    const auto playing = TempAudios();
    ASSERT_EQ(playing.size(), 1u);
    const SoundSource* source = playing[0]->GetComponent<SoundSource>();
    ASSERT_TRUE(source && source->clip);
    EXPECT_EQ(source->clip->file(), c.heard);
  }
}

}  // namespace
}  // namespace taman::audiotest
