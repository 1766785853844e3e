// PlayAudio: the clip player every scene and game uses. It narrates the current flash card (its
// name in the chosen voice, the first word's syllables and readings, its pop sound), plays the
// praise, jingle and try-again clips of the quizzes, clips addressed by a stored id, and any clip
// a caller hands it. Each clip plays once on its own TempAudio object at the effects volume
// stored at that moment; the on/off switches of SoundManager do not apply here.
//
// A clip that cannot be found (a voice beyond a card's clips, an empty praise list, a clip id
// outside the list, no current card) plays nothing and writes one log line naming this component
// and the index; the caller goes on.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SoundSource;

class PlayAudio : public Component {
 public:
  static void Describe(TypeBuilder<PlayAudio>& t);

  AudioClipRef audioJinggle;                  // a correct answer's jingle
  std::vector<AudioClipRef> audioCompliment;  // praise, one picked at random
  AudioClipRef audioCubaLagi;                 // try again
  std::vector<AudioClipRef> audioClipList;    // addressed by the clip-id operations
  bool playAudioAtStart = false;              // plays audioClipList[clipId] on the first frame

  // The most recently created PlayAudio that still exists. (When the newest goes, say with the
  // answer choice that carried it, callers fall back on the one created before it.)
  [[nodiscard]] static Ref<PlayAudio> Instance();

  void Awake() override;
  void Start() override;

  // Narration of the current flash card.
  void PlayAudioClipAlphabet();
  void PlayAudioClipSukuKataOne();
  void PlayAudioClipSukuKataTwo();
  void PlayAudioClipSukuKataThree();
  void PlayAudioClipWord();
  void PlayAudioClipWordArab();
  void PlayAudioClipPop();
  // Quiz feedback.
  void PlayAudioClipJingle();
  void PlayAudioClipCubaLagi();
  void PlayAudioClipCompliment();
  // Plays `clip`; nothing at all when there is none.
  void PlayAudioClip(AudioClipRef clip);
  // Stores the id for every PlayAudio from now on. A negative id silences the clip-id operations.
  void SetAudioClipId(int id);
  void PlayAudioClipId();
  // Plays audioClipList[id], unless the stored id (not `id`) is negative.
  void PlayAudioClipId(int id);

  // Plays `sfx` on a TempAudio object at `location` with the stored effects volume.
  virtual Ref<SoundSource> PlaySound(AudioClipRef sfx, Vector3 location, bool loop);

  [[nodiscard]] int clipId() const noexcept { return clipId_; }
  // The source of the clip this player started last (empty once that clip has ended).
  [[nodiscard]] Ref<SoundSource> lastSound() const noexcept { return lastSound_; }

 private:
  void Play(AudioClipRef clip);
  // One log line naming this component, the operation and what was missing.
  void Refuse(std::string_view operation, std::string_view problem);
  // The parts of the current card the narration plays.
  enum class CardClip { Name, SukuKata, Word, WordArab, Pop };
  void PlayCardClip(std::string_view operation, CardClip which, int index = 0);

  int clipId_ = 0;
  Ref<SoundSource> lastSound_;
};

}  // namespace taman
