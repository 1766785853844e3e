// The world of the audio tests that play through PlayAudio: player.json loaded and one frame run,
// with effects at full volume so every clip is heard.
#pragma once

#include "AudioTestSupport.hpp"
#include "audio/PlayAudio.hpp"
#include "platform/PreferenceStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {

class PlayerWorld : public AudioWorld {
 protected:
  void SetUp() override {
    Set(w.prefs(), kSfxVolume, 1.0f);
    Load("player");
    Steps(1);
  }
  PlayAudio& Scripts() { return Comp<PlayAudio>("_SCRIPTS_"); }
};

}  // namespace taman::audiotest
