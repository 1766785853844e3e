// FamilyVoicePage: the parents' page "suara keluarga", where a parent records the narration in
// their own voice. It lists the eight decks with how many of their clips are recorded, and the
// clips of the deck shown, a page of slots at a time; for the clip picked it plays the generated
// voice, records a take (at most TakeRecorder::kLongestTake seconds, cut to the speech and
// levelled), plays the take or the kept recording back, keeps the take, or deletes the recording.
// The microphone is opened only when Record is pressed and closed when the take ends; nothing is
// written unless Keep is pressed. Without a microphone the status line says so and the rest works.
#pragma once

#include <string>
#include <vector>

#include "audio/FamilyVoices.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/TakeRecorder.hpp"

namespace taman {

class SceneObject;
class SoundSource;
class Text;

class FamilyVoicePage : public Component {
 public:
  static void Describe(TypeBuilder<FamilyVoicePage>& t);

  // Deck i of FamilyVoices::kDecks; child 0 its title, child 1 its count ("3 / 26").
  std::vector<Ref<SceneObject>> deckButtons;
  // The slots of one page of clips; child 0 the clip's text.
  std::vector<Ref<SceneObject>> clipButtons;
  Ref<Text> textClip;             // the clip picked, large
  Ref<Text> textState;            // recorded or not, a take waiting
  Ref<Text> textStatus;           // the microphone: recording, or why there is none
  Ref<Text> textPage;             // "1 / 3"
  Ref<SceneObject> buttonRecord;  // child 0: its label (Rakam, Berhenti, Rakam lagi)
  Ref<SceneObject> buttonPlayBack;
  Ref<SceneObject> buttonKeep;
  Ref<SceneObject> buttonDelete;
  Ref<SceneObject> buttonPreviousPage;
  Ref<SceneObject> buttonNextPage;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowDeck(int deck);
  void SelectSlot(int slot);
  void NextPage();
  void PreviousPage();
  void PlayGenerated();
  void Record();
  void PlayBack();
  void Keep();
  void Delete();

  // For tests and the labels: the clip picked (null before the clips are read).
  [[nodiscard]] const FamilyVoices::Clip* selected() const;
  [[nodiscard]] int deck() const noexcept { return deck_; }
  [[nodiscard]] int RecordedCount(int deck) const;
  [[nodiscard]] int ClipCount(int deck) const;
  [[nodiscard]] const TakeRecorder& recorder() const noexcept { return recorder_; }

 private:
  [[nodiscard]] const std::vector<int>& DeckClips() const;
  [[nodiscard]] int PageCount() const;
  void Pick(int indexInDeck);
  void EndTake();
  void DropTake();
  void Play(AudioClipRef clip);
  void Refresh();
  void SetStatus(std::string line);
  [[nodiscard]] std::string Name(const FamilyVoices::Clip& clip) const;
  [[nodiscard]] std::string Label(const FamilyVoices::Clip& clip) const;

  std::vector<FamilyVoices::Clip> clips_;
  std::vector<std::string> labels_;          // what each clip's slot reads
  std::vector<std::vector<int>> byDeck_;     // indices into clips_
  std::vector<std::vector<char>> recorded_;  // per deck, per clip
  int deck_ = 0;
  int page_ = 0;
  int picked_ = 0;  // index within the deck
  TakeRecorder recorder_;
  bool takeOfPicked_ = false;  // the recorder's take is of the clip picked
  std::string status_;
  int shownSecond_ = -1;
  Ref<SoundSource> player_;
};

}  // namespace taman
