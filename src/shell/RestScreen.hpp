// RestScreen: the calm screen shown once the day's play time is used up. It says goodbye gently
// (a clip after a moment, quiet music, no alarm) and stays: a new day, or a limit taken away,
// sends the child home again; a parent who passes the gate lets the child play on for the rest
// of the day.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SoundSource;

class RestScreen : public Component {
 public:
  static void Describe(TypeBuilder<RestScreen>& t);

  AudioClipRef clipGoodbye;
  float goodbyeDelay = 1.0f;
  Ref<SoundSource> music;  // a quiet loop
  float musicVolume = 0.2f;
  std::string homeScene = "home";

  void Start() override;
  void Update() override;
  // Bound to the parents' button: past the gate, the limit is lifted for today.
  void LetPlay();

 private:
  TimedRoutine IEGoodbye();
  bool leaving_ = false;
};

}  // namespace taman
