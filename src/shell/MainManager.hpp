// MainManager: the "home" scene's greeter and its way out. It greets the child with a random
// clip shortly after entry, and on the back key says goodbye and quits 1.5 s later. Both clips
// play on the SoundSource of its own object at the stored effects volume.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SoundSource;

class MainManager : public Component {
 public:
  static void Describe(TypeBuilder<MainManager>& t);

  std::vector<AudioClipRef> clipHello;  // greetings; one is picked at random
  AudioClipRef clipJumpaLagi;           // the farewell

  static constexpr double kGreetingDelay = 0.1;
  static constexpr double kQuitDelay = 1.5;

  void Start() override;
  void Update() override;
  [[nodiscard]] std::string CheckConfiguration() const override;

  // Plays the farewell and quits kQuitDelay later. Each call replays the farewell and starts
  // its own countdown; the first to end quits.
  void QuitApplicationWithDelay();

 private:
  TimedRoutine IEGreet();
  TimedRoutine IEQuit();
  void PlayOnOwnSource(const AudioClipRef& clip);
};

}  // namespace taman
