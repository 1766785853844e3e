/*
 * Translates the audio type of a tapped card part into one PlayAudio operation and runs it on the
 * player of the object found in Start. A click first chooses the member function, then looks for
 * the player, calls it and logs what was heard. A missing player ends the click with a log line.
 */
#include "audio/PlayAudioAlphabet.hpp"

#include <filesystem>
#include <string>

#include "audio/PlayAudio.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"

namespace taman {

// The numbers repeat the enumerators' values in the header, so the two lists have to change
// together.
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
    case AudioType::syllable_one:
      say = &PlayAudio::PlayAudioClipSukuKataOne;
      break;
    case AudioType::syllable_two:
      say = &PlayAudio::PlayAudioClipSukuKataTwo;
      break;
    case AudioType::syllable_three:
      say = &PlayAudio::PlayAudioClipSukuKataThree;
      break;
    default:
      return;  // an unknown type stays silent
  }
  // The component is looked up at each click; only its object has to exist when Start runs.
  PlayAudio* player = goScript ? goScript->GetComponent<PlayAudio>() : nullptr;
  if (!player) {
    world().log().Write("PlayAudioAlphabet on '" + object().name() + "': no " + kScriptsObject +
                        " object with a PlayAudio; nothing played");
    return;
  }
  // Taken before the call because a refused operation leaves the previous source in place, and
  // that one must not be reported as newly heard.
  const Ref<SoundSource> before = player->lastSound();
  (player->*say)();
  // One developer line a spoken tap, naming the voice folder and file actually heard, so a
  // script can tell which narrator said which syllable.
  const Ref<SoundSource> heard = player->lastSound();
  // An equal source means nothing new started, and an empty one means there is no sound to name.
  if (heard && heard != before && heard->clip) {
    const std::filesystem::path& file = heard->clip->file();
    // Keeps only the last folder and the file name: a path ending in keluarga/kata/bola.wav is
    // logged as kata/bola.wav.
    world().log().Write("PlayAudioAlphabet on '" + object().name() + "': says " +
                        (file.parent_path().filename() / file.filename()).string());
  }
}

}  // namespace taman
