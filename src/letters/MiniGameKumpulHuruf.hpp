// MiniGameKumpulHuruf: the controller of the letter-collection game. It sends the letters of a
// word one at a time from a spawn point; when the steered character touches the drifting letter,
// the letter flies into its slot, the slot turns green, the letter is spoken in the chosen voice
// and the next one is sent a second later. After the last letter the star award (3 stars,
// credited at once) and the fireworks show run. It also owns propsSpeed, the drift speed that the
// letters and the scenery read and the speed button sets.
//
// Depends on PlayAudio and VoiceActorManager (narration), PlayParticleEffect and FireworksShow
// (bursts), StarAward and StarManager (the award), all reached when the step that needs them runs.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/Ref.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class SceneObject;

class MiniGameKumpulHuruf : public Component {
 public:
  static void Describe(TypeBuilder<MiniGameKumpulHuruf>& t);

  // The slot colours once a letter has landed (8-bit RGBA 0, 210, 19 and 84, 84, 84).
  static constexpr Color kSlotGreen{0.0f, 210.0f / 255, 19.0f / 255, 1.0f};
  static constexpr Color kGlyphGrey{84.0f / 255, 84.0f / 255, 84.0f / 255, 1.0f};
  static constexpr double kFirstLetterDelay = 1.0;
  static constexpr double kNextLetterDelay = 1.0;
  static constexpr float kFlightTime = 0.5f;
  static constexpr int kCollectBurst = 1;   // at the letter when it is touched
  static constexpr int kSlotBurst = 2;      // at the slot when the letter lands
  static constexpr int kFireworkFirst = 3;  // fireworks use kinds 3 to 7
  static constexpr int kFireworkEnd = 8;
  static constexpr int kStarsWon = 3;

  Ref<SceneObject> parentQuestion;               // children go before each letter is sent
  std::vector<VectorPictureRef> setOfAlphabets;  // the word, in collection order
  std::vector<VectorPictureRef> questionAlphabets;
  std::vector<Ref<SceneObject>> listOfQuestionGo;  // slots; child 1 of each is the glyph
  std::vector<AudioClipRef> clipHuruf;             // narration, voice 0
  std::vector<AudioClipRef> clipHurufVoiceActor2;  // voice 1
  std::vector<AudioClipRef> clipHurufVoiceActor3;  // voice 2
  Ref<SceneObject> parentAnswer;                   // parent of the letter on the field
  ObjectTemplate flashCardAnswerPrefabs;           // the drifting letter; child 1 is its glyph
  int totalSetOfAnswer = 0;
  std::vector<Ref<SceneObject>> spawnAnswerPoints;  // only entry 0 is used
  std::vector<Ref<SceneObject>> listOfAnswerGo;     // entry 0: the letter just sent
  int currentAnswerIndex = -1;                      // the letter on the field
  AudioClipRef clipCollect;
  std::vector<AudioClipRef> clipCompliment;  // 0..2 praise, 3 the closing cheer
  float propsSpeed = 1.5f;                   // world units per second
  int lettersMissed = 0;  // run time: letters that drifted past and came round again
  int totalCorrectAnswer = 0;
  int totalStar = 0;
  std::vector<Ref<SceneObject>> star;
  Ref<SceneObject> panelGameOver;

  // The most recently created controller.
  [[nodiscard]] static Ref<MiniGameKumpulHuruf> Instance() { return instance; }

  void Awake() override;
  void Start() override;
  // A scene that would stop the game half way (no spawn point, fewer slots or narration clips
  // than letters, an award without its stars or praise) is refused at load.
  [[nodiscard]] std::string CheckConfiguration() const override;

  void StartGenerator(float delay);
  // Removes the letter on the field and the question objects.
  void DestroyAllChild();
  // The character touched the letter on the field.
  void CheckAnswer();
  // The collected letter has landed: tints its slot, shows the letter there and removes the
  // bubble that brought it.
  void ChangeColor();
  // Lays the slots out in a row 1.4 apart, centred where the row was.
  void RepositionQuestion();
  // Swaps the places of two objects.
  void ShufflePosition(Ref<SceneObject> first, Ref<SceneObject> second);

  // The whole word has been collected.
  [[nodiscard]] bool wordComplete() const noexcept {
    return totalCorrectAnswer >= static_cast<int>(setOfAlphabets.size());
  }

 private:
  TimedRoutine IEStartGenerator(double delay);
  void SpawnQuestion();
  TimedRoutine IESpawnAnswer();
  void GameOver();
  void AnimateStarCollected(int stars);
  TimedRoutine IESpawnParticleEffect();
  void Burst(Vector3 at, int kind);
  void NarrateLetter(int index);
  void Report(const std::string& what);

  static inline Ref<MiniGameKumpulHuruf> instance;
};

}  // namespace taman
