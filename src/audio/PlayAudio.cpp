/*
 * Turns narration, quiz and clip-id requests into one clip each and plays it on a TempAudio
 * object. The card operations go through PlayCardClip, which reads the current deck and chooses
 * the clip; the operations with a list of their own choose with Pick. Both end in Play, which
 * starts the sound at this object's position and keeps the returned source in lastSound_. A failed
 * choice goes to Refuse instead, which logs it and leaves lastSound_ as it was. Awake adds each
 * player to a list shared by the whole process, and Instance searches that list from its newest
 * end.
 */
#include "audio/PlayAudio.hpp"

#include <algorithm>
#include <string>

#include "audio/NarratedDeck.hpp"
#include "audio/TempAudio.hpp"
#include "audio/VoiceActorManager.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {
namespace {

// Every PlayAudio created, oldest first; dead entries are dropped as new ones come.
std::vector<Ref<PlayAudio>>& Created() {
  // Built on the first call, so the list exists however early that call comes.
  static std::vector<Ref<PlayAudio>> created;
  return created;
}

// Picks entry `index` of `clips`, or says why there is none: "<label> <index> is outside <list>".
bool Pick(const std::vector<AudioClipRef>& clips, int index, std::string_view label,
          std::string_view list, AudioClipRef& out, std::string& problem) {
  // With 3 clips, indices 0 to 2 pass while 3 and -1 fail; an empty list refuses every index. On
  // failure only `problem` is written and `out` keeps its value.
  if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
    problem = std::string(label) + " " + std::to_string(index) + " is outside " +
              std::string(list) + " (" + std::to_string(clips.size()) + " clips)";
    return false;
  }
  out = clips[static_cast<std::size_t>(index)];
  return true;
}

}  // namespace

void PlayAudio::Describe(TypeBuilder<PlayAudio>& t) {
  t.Field("audioJinggle", &PlayAudio::audioJinggle);
  t.Field("audioCompliment", &PlayAudio::audioCompliment);
  t.Field("audioCubaLagi", &PlayAudio::audioCubaLagi);
  t.Field("audioClipList", &PlayAudio::audioClipList);
  t.Field("playAudioAtStart", &PlayAudio::playAudioAtStart);
  t.Operation("PlayAudioClipAlphabet", &PlayAudio::PlayAudioClipAlphabet);
  t.Operation("PlayAudioClipSukuKataOne", &PlayAudio::PlayAudioClipSukuKataOne);
  t.Operation("PlayAudioClipSukuKataTwo", &PlayAudio::PlayAudioClipSukuKataTwo);
  t.Operation("PlayAudioClipSukuKataThree", &PlayAudio::PlayAudioClipSukuKataThree);
  t.Operation("PlayAudioClipWord", &PlayAudio::PlayAudioClipWord);
  t.Operation("PlayAudioClipWordArab", &PlayAudio::PlayAudioClipWordArab);
  t.Operation("PlayAudioClipPop", &PlayAudio::PlayAudioClipPop);
  t.Operation("PlayAudioClipJingle", &PlayAudio::PlayAudioClipJingle);
  t.Operation("PlayAudioClipCubaLagi", &PlayAudio::PlayAudioClipCubaLagi);
  t.Operation("PlayAudioClipCompliment", &PlayAudio::PlayAudioClipCompliment);
  t.Operation("PlayAudioClip", &PlayAudio::PlayAudioClip);
  t.Operation("SetAudioClipId", &PlayAudio::SetAudioClipId);
  // The name is overloaded, so the cast has to say which version is meant; both are registered
  // under the same name and differ only in the int argument.
  t.Operation("PlayAudioClipId", static_cast<void (PlayAudio::*)()>(&PlayAudio::PlayAudioClipId));
  t.Operation("PlayAudioClipId",
              static_cast<void (PlayAudio::*)(int)>(&PlayAudio::PlayAudioClipId));
  t.Operation("PlaySound", &PlayAudio::PlaySound);
}
TAMAN_REGISTER_COMPONENT(PlayAudio);

Ref<PlayAudio> PlayAudio::Instance() {
  auto& created = Created();
  // Dead entries can still be in the list, because only Awake removes them. With A, B and C
  // created in that order and C gone, the walk skips C and returns B.
  for (auto it = created.rbegin(); it != created.rend(); ++it)
    if (*it) return *it;
  return {};
}

void PlayAudio::Awake() {
  auto& created = Created();
  // Dropping dead entries here keeps the list from growing with every scene that comes and goes.
  std::erase_if(created, [](const Ref<PlayAudio>& r) { return !r; });
  created.emplace_back(this);
}

void PlayAudio::Start() {
  // Has to come before the check below, because PlayAudioClipId() plays whatever clipId_ holds.
  // This is the only place this player reads the stored id.
  clipId_ = Get(world().prefs(), kAudioClipId);
  if (playAudioAtStart) PlayAudioClipId();
}

Ref<SoundSource> PlayAudio::PlaySound(AudioClipRef sfx, Vector3 location, bool loop) {
  // Read now: a volume changed a moment ago applies to this clip, not to those already playing.
  const float volume = Get(world().prefs(), kSfxVolume);
  return TempAudio::Play(world(), std::move(sfx), location, volume, loop);
}

void PlayAudio::Play(AudioClipRef clip) {
  // Replaced only when a clip is actually handed on, which lets PlayAudioAlphabet compare
  // lastSound() before and after a call to see whether something new started.
  lastSound_ = PlaySound(std::move(clip), object().position(), false);
}

void PlayAudio::Refuse(std::string_view operation, std::string_view problem) {
  // A full line reads, for example: PlayAudio on 'Card': PlayAudioClipWord: card 3 has no words;
  // nothing played.
  world().log().Write("PlayAudio on '" + object().name() + "': " + std::string(operation) + ": " +
                      std::string(problem) + "; nothing played");
}

// The one place the narration reads the flash-card deck.
void PlayAudio::PlayCardClip(std::string_view operation, CardClip which, int index) {
  // The deck is named as the scenes know it.
  const Ref<NarratedDeck> deck = NarratedDeck::Current();
  if (!deck) return Refuse(operation, "there is no GameManager");
  const int cardIndex = deck->currentCard();
  // ClipsOf accepts only indices inside the deck, so the check must come before that call. An
  // empty deck is refused here whatever its current card says.
  if (cardIndex < 0 || static_cast<std::size_t>(cardIndex) >= deck->cardCount())
    return Refuse(operation, "card index " + std::to_string(cardIndex) + " is outside the deck (" +
                                 std::to_string(deck->cardCount()) + " cards)");
  // CardClips holds references to the deck's own lists, so it is used at once and not kept; the
  // chosen clip is copied into `clip`.
  const NarratedDeck::CardClips card = deck->ClipsOf(static_cast<std::size_t>(cardIndex));
  std::string problem;
  AudioClipRef clip;
  switch (which) {
    case CardClip::Name:
      if (!Pick(card.names, index, "voice", "the card's audioAlphabet", clip, problem))
        return Refuse(operation, problem);
      break;
    case CardClip::Pop:
      clip = card.pop;
      break;
    // These three parts belong to the card's first word and share one check, because their entries
    // are empty when the card has no words. The name and the pop sound do not need a word.
    case CardClip::SukuKata:
    case CardClip::Word:
    case CardClip::WordArab: {
      if (!card.firstWord)
        return Refuse(operation, "card " + std::to_string(cardIndex) + " has no words");
      if (which == CardClip::Word) {
        clip = card.word;
      } else if (which == CardClip::WordArab) {
        clip = card.wordArab;
      } else if (!Pick(card.syllables, index, "syllable", "the first word's audioSukuKata", clip,
                       problem)) {
        return Refuse(operation, problem);
      }
      break;
    }
  }
  Play(std::move(clip));
}

void PlayAudio::PlayAudioClipAlphabet() {
  const Ref<VoiceActorManager> voices = VoiceActorManager::Instance();
  if (!voices) return Refuse("PlayAudioClipAlphabet", "there is no VoiceActorManager");
  // The voice id is used directly as an index into the card's names, so voice 2 needs a card with
  // at least three name clips; otherwise the call is refused and logged.
  PlayCardClip("PlayAudioClipAlphabet", CardClip::Name, voices->voiceActorId);
}

void PlayAudio::PlayAudioClipSukuKataOne() {
  // Syllables count from 0 in the list, so the first one is index 0 and a two-syllable word
  // refuses index 2.
  PlayCardClip("PlayAudioClipSukuKataOne", CardClip::SukuKata, 0);
}
void PlayAudio::PlayAudioClipSukuKataTwo() {
  PlayCardClip("PlayAudioClipSukuKataTwo", CardClip::SukuKata, 1);
}
void PlayAudio::PlayAudioClipSukuKataThree() {
  PlayCardClip("PlayAudioClipSukuKataThree", CardClip::SukuKata, 2);
}
void PlayAudio::PlayAudioClipWord() { PlayCardClip("PlayAudioClipWord", CardClip::Word); }
void PlayAudio::PlayAudioClipWordArab() {
  PlayCardClip("PlayAudioClipWordArab", CardClip::WordArab);
}
void PlayAudio::PlayAudioClipPop() { PlayCardClip("PlayAudioClipPop", CardClip::Pop); }

void PlayAudio::PlayAudioClipJingle() { Play(audioJinggle); }

void PlayAudio::PlayAudioClipCubaLagi() { Play(audioCubaLagi); }

void PlayAudio::PlayAudioClipCompliment() {
  // An empty praise list gives Range(0, 0). Whatever that returns, Pick refuses it, since no index
  // fits a list of zero clips.
  const int k = world().random().Range(0, static_cast<int>(audioCompliment.size()));
  AudioClipRef clip;
  std::string problem;
  if (!Pick(audioCompliment, k, "praise", "audioCompliment", clip, problem))
    return Refuse("PlayAudioClipCompliment", problem);
  Play(std::move(clip));
}

void PlayAudio::PlayAudioClip(AudioClipRef clip) {
  if (clip) Play(std::move(clip));
}

void PlayAudio::SetAudioClipId(int id) {
  // The preference and the member change together: other players read the preference in their
  // Start, while this one goes by clipId_.
  Set(world().prefs(), kAudioClipId, id);
  clipId_ = id;
}

void PlayAudio::PlayAudioClipId() { PlayAudioClipId(clipId_); }

void PlayAudio::PlayAudioClipId(int id) {
  // With clipId_ at -1, a call with id 2 plays nothing and logs nothing. With clipId_ at 0, a call
  // with id -1 passes this line, and Pick then refuses it with a log line.
  if (clipId_ < 0) return;
  AudioClipRef clip;
  std::string problem;
  if (!Pick(audioClipList, id, "clip id", "audioClipList", clip, problem))
    return Refuse("PlayAudioClipId", problem);
  Play(std::move(clip));
}

}  // namespace taman
