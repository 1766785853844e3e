#include "audio/PlayAudioAlphabet.hpp"

#include <string>

#include "audio/PlayAudio.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(PlayAudioAlphabet::AudioType, {{"alphabet", 0},
                                                   {"word", 1},
                                                   {"wordArab", 2},
                                                   {"syllable_one", 3},
                                                   {"syllable_two", 4},
                                                   {"syllable_three", 5}});

void PlayAudioAlphabet::Describe(TypeBuilder<PlayAudioAlphabet>& t) {
  t.Field("audioType", &PlayAudioAlphabet::audioType);
}
TAMAN_REGISTER_COMPONENT(PlayAudioAlphabet);

void PlayAudioAlphabet::Start() { goScript = Ref<SceneObject>(world().Find(kScriptsObject)); }

void PlayAudioAlphabet::OnPointerClick(const PointerEvent&) {
  void (PlayAudio::*say)() = nullptr;
  switch (audioType) {
    case AudioType::alphabet:
      say = &PlayAudio::PlayAudioClipAlphabet;
      break;
    case AudioType::word:
      say = &PlayAudio::PlayAudioClipWord;
      break;
    case AudioType::wordArab:
      say = &PlayAudio::PlayAudioClipWordArab;
      break;
    default:
      return;  // syllable tiles (and unknown types) stay silent
  }
  PlayAudio* player = goScript ? goScript->GetComponent<PlayAudio>() : nullptr;
  if (!player) {
    world().log().Write("PlayAudioAlphabet on '" + object().name() + "': no " + kScriptsObject +
                        " object with a PlayAudio; nothing played");
    return;
  }
  (player->*say)();
}

}  // namespace taman
