// SoundController: a self-contained sound settings screen. Its two sliders drive the volumes of
// two sound sources of the scene and write the volume settings straight to the preference store,
// without SoundManager. One controller is registered per process; a newcomer either replaces it
// or removes itself, as configured.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Slider;
class SoundSource;

class SoundController : public Component {
 public:
  static void Describe(TypeBuilder<SoundController>& t);

  bool MusicOn = true;       // read from the store on the first frame; nothing uses it after
  float MusicVolume = 0.8f;  // stored on a first run this controller initialises
  bool SfxOn = true;
  float SfxVolume = 1.0f;
  Ref<Slider> sliderSfx;
  Ref<Slider> sliderMusic;
  Ref<SoundSource> audioSourceMusic;
  Ref<SoundSource> audioSourceSfx;
  // A second controller: true makes it replace the registered one, false removes the newcomer.
  bool flagDestroyOtherWhenExist = false;
  bool flagDontDestroy = false;

  [[nodiscard]] static Ref<SoundController> Instance() { return instance; }

  void Awake() override;
  void Start() override;

  // Bound to the sliders' value changes: the source follows the slider and the value is stored.
  void SetMusicVolume();
  void SetSfxVolume();

 private:
  static inline Ref<SoundController> instance;
};

}  // namespace taman
