// SoundAssistant: the scene-side companion of SoundManager. The assistant that drives a scene's
// sound (flag false) initialises the manager when it is created and hands it the scene's music
// on its first frame; any assistant binds the settings controls (volume sliders, on/off buttons
// whose child 1 is the "off" mark, a pause button with a "Text" label) to the manager's
// operations and shows the stored settings on them.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class Button;
class Slider;
class SoundManager;
class SoundSource;

class SoundAssistant : public Component {
 public:
  static void Describe(TypeBuilder<SoundAssistant>& t);

  AudioClipRef sfx;        // the clip of PlaySfx
  Ref<SoundSource> music;  // the scene's music
  Ref<Slider> sliderSfx;
  Ref<Slider> sliderMusic;
  Ref<SceneObject> btnSfxStatus;    // child 1: shown while effects are off
  Ref<SceneObject> btnMusicStatus;  // child 1: shown while music is off
  Ref<Button> btnPause;             // its child "Text" shows the last pause action
  bool flag = false;  // true: only refresh the controls; false: also drive the scene's sound

  void Awake() override;
  void Start() override;

  void PlaySfx();
  void PlayMusic();
  void SetMusicVolume();
  void SetSfxVolume();
  void TurnOnOffMusic();
  void PauseUnpauseMusic();
  void TurnOnOffSfx();

 private:
  [[nodiscard]] SoundManager& Manager() const;
  // Shows the stored settings on the controls that are present.
  void UpdateSoundStatus();
};

}  // namespace taman
