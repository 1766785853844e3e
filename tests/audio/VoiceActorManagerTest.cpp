// VoiceActorManager: the voice choice on a fresh install, read back from the store, refused
// when out of range, and carried into later scenes.
#include <gtest/gtest.h>

#include "AudioTestSupport.hpp"
#include "audio/VoiceActorManager.hpp"
#include "platform/PreferenceStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {
namespace {

using Voice = VoiceActorManager::VoiceActor;

class Voices : public AudioWorld {
 protected:
  // A manager configured with Dorvi, started on the next frame.
  VoiceActorManager& ConfiguredDorvi() {
    auto& m = w.CreateObject("Voices").AddComponent<VoiceActorManager>();
    m.voiceActorId = 1;
    m.voiceActor = Voice::Dorvi;
    return m;
  }
};

TEST_F(Voices, FreshInstallStoresTheFirstVoice) {
  VoiceActorManager& m = ConfiguredDorvi();
  EXPECT_EQ(m.GetVoiceActor(), 0) << "nothing stored reads as 0";
  EXPECT_FALSE(Has(w.prefs(), kVoiceActor));
  Steps(1);
  EXPECT_EQ(Get(w.prefs(), kVoiceActor), 0);
  EXPECT_EQ(m.voiceActorId, 0);
  EXPECT_EQ(m.voiceActor, Voice::Tamsa);
}

TEST_F(Voices, AStoredChoiceIsAppliedAndAnyOtherValueIgnored) {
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

}  // namespace
}  // namespace taman::audiotest
