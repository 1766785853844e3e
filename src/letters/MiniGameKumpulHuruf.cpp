/*
 * Runs the word game as a chain of timed steps. IEStartGenerator moves currentAnswerIndex on,
 * waits, clears the field and has IESpawnAnswer put out one letter; CheckAnswer counts the touch,
 * flies the letter to its slot and either starts the chain again or ends the game. ChangeColor
 * finishes the landing. The steps share currentAnswerIndex (letters sent), totalCorrectAnswer
 * (letters collected) and entry 0 of listOfAnswerGo, and they rely on the flight (0.5 s) being
 * shorter than the wait for the next letter (1 s).
 */
#include "letters/MiniGameKumpulHuruf.hpp"

#include "audio/PlayAudio.hpp"
#include "audio/VoiceActorManager.hpp"
#include "flashcards/FireworksShow.hpp"
#include "flashcards/PlayParticleEffect.hpp"
#include "letters/KumpulHurufRound.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Graphic.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "rewards/StarAward.hpp"

namespace taman {
namespace {

constexpr float kSlotSpacing = 1.4f;

// Words one configuration error, for example "clipHuruf needs 5 clips (one per letter), found 3".
std::string NeedAtLeast(const char* field, std::size_t have, std::size_t need, const char* what) {
  return std::string(field) + " needs " + std::to_string(need) + " " + what +
         " (one per letter), found " + std::to_string(have);
}

}  // namespace

// lettersMissed is not listed here, as it is only counted while the game runs.
void MiniGameKumpulHuruf::Describe(TypeBuilder<MiniGameKumpulHuruf>& t) {
  t.Field("parentQuestion", &MiniGameKumpulHuruf::parentQuestion);
  t.Field("setOfAlphabets", &MiniGameKumpulHuruf::setOfAlphabets);
  t.Field("questionAlphabets", &MiniGameKumpulHuruf::questionAlphabets);
  t.Field("listOfQuestionGo", &MiniGameKumpulHuruf::listOfQuestionGo);
  t.Field("clipHuruf", &MiniGameKumpulHuruf::clipHuruf);
  t.Field("clipHurufVoiceActor2", &MiniGameKumpulHuruf::clipHurufVoiceActor2);
  t.Field("clipHurufVoiceActor3", &MiniGameKumpulHuruf::clipHurufVoiceActor3);
  t.Field("parentAnswer", &MiniGameKumpulHuruf::parentAnswer);
  t.Field("flashCardAnswerPrefabs", &MiniGameKumpulHuruf::flashCardAnswerPrefabs);
  t.Field("totalSetOfAnswer", &MiniGameKumpulHuruf::totalSetOfAnswer);
  t.Field("spawnAnswerPoints", &MiniGameKumpulHuruf::spawnAnswerPoints);
  t.Field("listOfAnswerGo", &MiniGameKumpulHuruf::listOfAnswerGo);
  t.Field("currentAnswerIndex", &MiniGameKumpulHuruf::currentAnswerIndex);
  t.Field("clipCollect", &MiniGameKumpulHuruf::clipCollect);
  t.Field("clipCompliment", &MiniGameKumpulHuruf::clipCompliment);
  t.Field("propsSpeed", &MiniGameKumpulHuruf::propsSpeed);
  t.Field("totalCorrectAnswer", &MiniGameKumpulHuruf::totalCorrectAnswer);
  t.Field("totalStar", &MiniGameKumpulHuruf::totalStar);
  t.Field("star", &MiniGameKumpulHuruf::star);
  t.Field("panelGameOver", &MiniGameKumpulHuruf::panelGameOver);
  t.Operation("StartGenerator", &MiniGameKumpulHuruf::StartGenerator);
  t.Operation("DestroyAllChild", &MiniGameKumpulHuruf::DestroyAllChild);
  t.Operation("CheckAnswer", &MiniGameKumpulHuruf::CheckAnswer);
  t.Operation("ChangeColor", &MiniGameKumpulHuruf::ChangeColor);
  t.Operation("RepositionQuestion", &MiniGameKumpulHuruf::RepositionQuestion);
  t.Operation("ShufflePosition", &MiniGameKumpulHuruf::ShufflePosition);
}
TAMAN_REGISTER_COMPONENT(MiniGameKumpulHuruf);

// Other components, such as the scrolling scenery, reach the game through this shared reference; a
// later controller's Awake replaces it.
void MiniGameKumpulHuruf::Awake() { instance = Ref<MiniGameKumpulHuruf>(this); }

void MiniGameKumpulHuruf::Start() { StartRoutine(IEStartGenerator(kFirstLetterDelay)); }

// Returns the first problem found as text. With a round on the object and no word yet, letters is
// 0, so the slot and clip checks below have nothing to compare and pass.
std::string MiniGameKumpulHuruf::CheckConfiguration() const {
  const std::size_t letters = setOfAlphabets.size();
  // A round on this object fills the word, its slots and clips before the first letter is sent.
  const bool filledByRound = object().GetComponent<KumpulHurufRound>() != nullptr;
  if (letters == 0 && !filledByRound) return "setOfAlphabets is empty: there is no word to collect";
  if (spawnAnswerPoints.empty() || !spawnAnswerPoints[0])
    return "spawnAnswerPoints needs a spawn point in entry 0";
  if (!parentAnswer) return "parentAnswer is not set";
  if (!flashCardAnswerPrefabs) return "flashCardAnswerPrefabs is not set";
  if (listOfQuestionGo.size() < letters)
    return NeedAtLeast("listOfQuestionGo", listOfQuestionGo.size(), letters, "slots");
  // The size check above must come first, since this loop indexes the list. Slots beyond the
  // word's length may stay null.
  for (std::size_t i = 0; i < letters; ++i)
    if (!listOfQuestionGo[i]) return "listOfQuestionGo entry " + std::to_string(i) + " is not set";
  // Null entries are allowed (that letter is silent); a short list would stop the game.
  if (clipHuruf.size() < letters)
    return NeedAtLeast("clipHuruf", clipHuruf.size(), letters, "clips");
  if (clipHurufVoiceActor2.size() < letters)
    return NeedAtLeast("clipHurufVoiceActor2", clipHurufVoiceActor2.size(), letters, "clips");
  if (clipHurufVoiceActor3.size() < letters)
    return NeedAtLeast("clipHurufVoiceActor3", clipHurufVoiceActor3.size(), letters, "clips");
  return StarAward::CheckStage(StarAward::LetterCollection(), StarAward::Stage::Of(*this));
}

void MiniGameKumpulHuruf::StartGenerator(float delay) { StartRoutine(IEStartGenerator(delay)); }

// The index starts at -1, so the first run makes it 0. Clearing comes after the wait: when a touch
// starts this routine, the collected letter needs that time to reach its slot, and clearing
// earlier would remove it in flight.
TimedRoutine MiniGameKumpulHuruf::IEStartGenerator(double delay) {
  ++currentAnswerIndex;  // also counts the letters sent
  co_await Wait(delay);
  DestroyAllChild();
  SpawnQuestion();
  co_await Wait(0);
}

// A parent that is not set is passed over. The walk goes by index, so it counts on Destroy leaving
// the child list unchanged until the loop is done.
void MiniGameKumpulHuruf::DestroyAllChild() {
  for (SceneObject* parent : {parentAnswer.get(), parentQuestion.get()}) {
    if (!parent) continue;
    for (std::size_t i = 0; i < parent->childCount(); ++i) world().Destroy(*parent->child(i));
  }
}

// Copies the word afresh for each letter, so a word that a round filled in after loading is the
// one used.
void MiniGameKumpulHuruf::SpawnQuestion() {
  questionAlphabets = setOfAlphabets;
  StartRoutine(IESpawnAnswer());
}

TimedRoutine MiniGameKumpulHuruf::IESpawnAnswer() {
  totalSetOfAnswer = static_cast<int>(setOfAlphabets.size());
  // Drops the reference to the previous letter. The list is as long as the word, but only entry 0
  // is filled below.
  listOfAnswerGo.assign(static_cast<std::size_t>(totalSetOfAnswer), nullptr);
  const auto index = static_cast<std::size_t>(currentAnswerIndex);
  SceneObject* spawn = spawnAnswerPoints.empty() ? nullptr : spawnAnswerPoints[0].get();
  // The sign is tested on the int, because a negative index cast to size_t turns into a huge
  // number.
  if (currentAnswerIndex < 0 || index >= questionAlphabets.size() || !spawn) {
    // Only a scene that calls StartGenerator beyond the word gets here.
    Report("no letter " + std::to_string(currentAnswerIndex) + " to send");
    co_return;
  }
  SceneObject* letter = flashCardAnswerPrefabs.Instantiate(world(), spawn->position());
  if (!letter) co_return;  // the template's own error is in the log
  letter->SetRotation(object().rotation());
  // Not keeping the world placement: the spawn point's world position becomes the local one.
  letter->SetParent(parentAnswer.get(), /*keepWorld=*/false);
  if (!listOfAnswerGo.empty()) listOfAnswerGo[0] = letter;
  SceneObject* glyph = letter->child(1);
  if (VectorRenderer* r = glyph ? glyph->GetComponent<VectorRenderer>() : nullptr)
    r->picture = questionAlphabets[index];
  else
    Report("the letter template has no glyph renderer as child 1");
  co_await Wait(0);
}

void MiniGameKumpulHuruf::CheckAnswer() {
  if (wordComplete()) return;  // a scene event after the last letter has nothing to collect
  world().log().Write("correct");
  ++totalCorrectAnswer;
  // The count has already gone up, so the first touch gives k = 0: the first slot and the first
  // clip.
  const auto k = static_cast<std::size_t>(totalCorrectAnswer - 1);

  SceneObject* letter = listOfAnswerGo.empty() ? nullptr : listOfAnswerGo[0].get();
  // With no letter recorded in entry 0, the first child of parentAnswer is taken instead.
  if (!letter && parentAnswer && parentAnswer->childCount() > 0) letter = parentAnswer->child(0);
  SceneObject* slot = k < listOfQuestionGo.size() ? listOfQuestionGo[k].get() : nullptr;
  if (letter) {
    TweenSystem& tweens = world().tweens();
    // Stops any move already running on the letter, so it does not compete with the flight to the
    // slot.
    tweens.Pause(*letter);
    if (slot) {
      // The callback runs half a second later, when this controller may be gone, so it holds a Ref
      // and tests it. Without a slot there is no flight, and ChangeColor is not called from here.
      Ref<MiniGameKumpulHuruf> self(this);
      tweens.MoveTo(*letter, slot->position(), kFlightTime, 0, [self] {
        if (self) self->ChangeColor();
      });
    }
    // Off at once, so a second touch in this very step cannot count the letter again.
    for (Collider2D* c : letter->GetComponents<Collider2D>()) c->SetEnabled(false);
  }

  // The letter just touched is already counted. In a three-letter word the third touch gives 3 >=
  // 3 and ends the game at once, while that letter is still flying.
  if (!wordComplete())
    StartRoutine(IEStartGenerator(kNextLetterDelay));
  else
    GameOver();

  if (letter) Burst(letter->position(), kCollectBurst);
  NarrateLetter(static_cast<int>(k));
}

// Works out the slot from the count instead of being told it. That holds because the next letter
// is sent 1 s after the touch and this one lands after 0.5 s, so the count has not moved on.
void MiniGameKumpulHuruf::ChangeColor() {
  const int k = totalCorrectAnswer - 1;
  // k is -1 when this is called before any letter has been collected.
  if (k < 0 || static_cast<std::size_t>(k) >= listOfQuestionGo.size()) return;
  SceneObject* slot = listOfQuestionGo[static_cast<std::size_t>(k)].get();
  if (!slot) return;
  if (Graphic* background = slot->GetComponent<Graphic>()) background->color = kSlotGreen;
  // The slot now shows the letter itself, so the bubble that brought it goes: left there, the
  // last one would hide the finished word.
  if (SceneObject* glyph = slot->child(1)) {
    glyph->SetActive(true);
    if (Graphic* g = glyph->GetComponent<Graphic>()) g->color = kGlyphGrey;
  }
  // Entry 0 is still the landed letter here, as the next one has not been sent yet. It may also be
  // empty or already destroyed.
  if (!listOfAnswerGo.empty())
    if (SceneObject* landed = listOfAnswerGo[0].get(); landed && !landed->destroyed())
      world().Destroy(*landed);
  if (Ref<PlayAudio> audio = PlayAudio::Instance()) audio->PlayAudioClip(clipCollect);
  Burst(slot->position(), kSlotBurst);
}

// Starts on the last touch, not on the last landing. The stars are a fixed 3, whatever
// lettersMissed says.
void MiniGameKumpulHuruf::GameOver() {
  world().log().Write("Game Over");
  if (panelGameOver) panelGameOver->SetActive(true);
  totalStar = kStarsWon;
  // The award's first step credits the wallet, before anything is animated.
  AnimateStarCollected(totalStar);
  StartRoutine(IESpawnParticleEffect());
}

void MiniGameKumpulHuruf::AnimateStarCollected(int stars) {
  StarAward::Start(*this, StarAward::LetterCollection(), StarAward::Stage::Of(*this), stars);
}

// The show picks the points and calls back for each burst. Range leaves out its upper end, so
// kinds 3 to 7 come up.
TimedRoutine MiniGameKumpulHuruf::IESpawnParticleEffect() {
  return FireworksShow::Run(world(), [this](Vector3 at) {
    Burst(at, world().random().Range(kFireworkFirst, kFireworkEnd));
  });
}

void MiniGameKumpulHuruf::Burst(Vector3 at, int kind) {
  if (Ref<PlayParticleEffect> bursts = PlayParticleEffect::Instance())
    bursts->SpawnParticleEffect(at, kind);
  else
    Report("no PlayParticleEffect for burst " + std::to_string(kind));
}

// The clip lists run parallel to the word: voice 1 with index 2 plays clipHurufVoiceActor2[2].
void MiniGameKumpulHuruf::NarrateLetter(int index) {
  // No voice manager in the scene: the first voice, as on a fresh install.
  const Ref<VoiceActorManager> voices = VoiceActorManager::Instance();
  const int voice = voices ? voices->voiceActorId : 0;
  const std::vector<AudioClipRef>* clips = voice == 0   ? &clipHuruf
                                           : voice == 1 ? &clipHurufVoiceActor2
                                           : voice == 2 ? &clipHurufVoiceActor3
                                                        : nullptr;
  if (!clips) return;  // a voice outside 0..2 narrates nothing
  const auto i = static_cast<std::size_t>(index);
  if (i >= clips->size()) return;
  if (Ref<PlayAudio> audio = PlayAudio::Instance())
    audio->PlayAudioClip((*clips)[i]);
  else
    Report("no PlayAudio to narrate letter " + std::to_string(index));
}

// Adds 1.4 per place to each slot's own x, then shifts the row back by half its span. Three slots
// stacked at x = 2 go to 2, 3.4 and 4.8; the span is 2.8, so they end at 0.6, 2 and 3.4. The gap
// comes out as exactly 1.4 only when the slots start at the same x.
void MiniGameKumpulHuruf::RepositionQuestion() {
  std::vector<SceneObject*> slots;
  for (const Ref<SceneObject>& s : listOfQuestionGo)
    if (s) slots.push_back(s.get());
  // front() and back() below need at least one slot.
  if (slots.empty()) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Vector3 p = slots[i]->position();
    slots[i]->SetPosition({p.x + kSlotSpacing * static_cast<float>(i), p.y, 0});
  }
  const float span = slots.back()->position().x - slots.front()->position().x;
  for (SceneObject* s : slots) {
    const Vector3 p = s->position();
    s->SetPosition({p.x - span * 0.5f, p.y, 0});
  }
}

// The first object takes the second's full position, z included; the second gets the first's x and
// y with z set to 0.
void MiniGameKumpulHuruf::ShufflePosition(Ref<SceneObject> first, Ref<SceneObject> second) {
  if (!first || !second) return;
  const Vector3 remembered = first->position();
  first->SetPosition(second->position());
  second->SetPosition({remembered.x, remembered.y, 0});
}

void MiniGameKumpulHuruf::Report(const std::string& what) {
  world().log().Write("MiniGameKumpulHuruf: " + what);
}

}  // namespace taman
