// KumpulHurufRound: makes one round of the letter-collection game from a word of the first-words
// table. Before the controller sends its first letter it picks a word of 3 to 6 letters that was
// not among the last few played, draws each letter's glyph as a picture for the bubbles, lays the
// word's empty slots out in a row (left to right for Rumi, right to left for Jawi) with the
// word's picture beside them, and fills the controller's letters, slots and narration from it.
// The word is spoken when the round starts and again once it is complete.
//
// The last words played are kept in the preference store (one list per script), so "the next
// word" of the award panel, which reloads the scene, and the next visit both get a fresh one. The
// script the child last chose with the switch is kept there too.
#pragma once

#include <string>
#include <vector>

#include "letters/KumpulHurufWords.hpp"
#include "platform/Component.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/Ref.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class MiniGameKumpulHuruf;
class PreferenceStore;
class Random;
class SceneObject;

class KumpulHurufRound : public Component {
 public:
  static constexpr const char* kScriptKey = "Kumpul Huruf Jawi";  // 1: Jawi, 0: Rumi
  static constexpr const char* kRecentRumiKey = "Kumpul Huruf Recent Rumi";
  static constexpr const char* kRecentJawiKey = "Kumpul Huruf Recent Jawi";
  static constexpr double kWordAgainDelay = 1.0;  // after the last letter is touched
  static constexpr double kSwitchDelay = 0.25;    // from the switch's tap to the new round

  static void Describe(TypeBuilder<KumpulHurufRound>& t);

  bool jawi = false;  // the script when the child has not chosen one yet
  int minLetters = 3;
  int maxLetters = 6;
  int recentWords = 5;  // how many of the last words are not played again
  // Narrators' clip folders in voice-id order.
  std::vector<std::string> voices{"Tamsa", "Dorvi", "Vessa"};
  ObjectTemplate slotTemplate;   // background renderer, child 1 the (hidden) glyph renderer
  Ref<SceneObject> slotRow;      // the slots become its children, centred on it
  Ref<SceneObject> picture;      // shows the word's picture beside the slots
  float pictureGap = 1.7f;       // from the end slot's centre to the picture's centre
  Ref<SceneObject> switchLabel;  // a text on the script switch: the letter of the other script

  void Awake() override;
  void Update() override;
  [[nodiscard]] std::string CheckConfiguration() const override;

  // Bindable: the Rumi/Jawi switch. Remembers the other script and starts a round in it.
  void SwitchScript();

  [[nodiscard]] bool jawiRound() const noexcept { return jawiRound_; }
  [[nodiscard]] const KumpulHurufWords::Word& word() const noexcept { return word_; }

  // The recently played words of a script, oldest first.
  [[nodiscard]] static std::vector<std::string> Recent(const PreferenceStore& prefs, bool jawi);
  // Picks among `words` one not in `recent` (the last `keep` entries of it count); when every
  // word is recent, any but the very last one played.
  [[nodiscard]] static std::size_t Choose(const std::vector<KumpulHurufWords::Word>& words,
                                          const std::vector<std::string>& recent, std::size_t keep,
                                          Random& random);
  // A letter drawn in white (tinted by the renderer) from the app's fonts.
  [[nodiscard]] static VectorPictureRef GlyphPicture(const std::string& glyph, bool jawi);

 private:
  void Fill(MiniGameKumpulHuruf& game);
  void LayOut(MiniGameKumpulHuruf& game);
  void SpeakWord();
  TimedRoutine IESpeakWordAgain();
  TimedRoutine IESwitchSoon();

  bool jawiRound_ = false;
  bool ready_ = false;
  bool startSpoken_ = false;
  bool endSpoken_ = false;
  double shownAt_ = 0;  // scene time the word was chosen
  KumpulHurufWords::Word word_;
};

}  // namespace taman
