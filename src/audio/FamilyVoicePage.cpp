/*
 * Keeps one deck, one page of slots and one picked clip as state, and redraws all widgets from it.
 * Start reads the clips and sets up the per-deck index lists and recorded marks; ShowDeck,
 * SelectSlot and the page turns move the pick. Record hands a microphone to the recorder, Update
 * pumps it until the take ends, and Keep or Delete changes the file on disk and then its mark. The
 * handlers change state first and finish with Refresh. A take belongs to the clip it was made for,
 * so moving to another clip drops it.
 */
#include "audio/FamilyVoicePage.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "audio/VoiceActorManager.hpp"
#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

namespace {

constexpr Color kShown{1.0f, 0.84f, 0.31f, 1};      // the deck or clip picked
constexpr Color kRecorded{0.65f, 0.88f, 0.65f, 1};  // a clip the family recorded
// Also the tint of a deck that is not the one shown.
constexpr Color kPlain{0.88f, 0.95f, 1.0f, 1};

// A missing button, child or Text is passed over, so a scene that leaves out a label still works.
void SetLabel(SceneObject* button, int child, const std::string& text) {
  if (!button || !button->child(child)) return;
  if (Text* label = button->child(child)->GetComponent<Text>()) label->SetText(text);
}

void Tint(SceneObject* button, Color color) {
  if (!button) return;
  if (Image* image = button->GetComponent<Image>()) image->SetColor(color);
}

void Enable(const Ref<SceneObject>& button, bool on) {
  if (!button) return;
  if (Button* b = button->GetComponent<Button>()) b->SetInteractable(on);
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

}  // namespace

// Only the widget references and the page's actions are registered; deck_, page_ and picked_ stay
// out and begin at their defaults in the header.
void FamilyVoicePage::Describe(TypeBuilder<FamilyVoicePage>& t) {
  t.Field("deckButtons", &FamilyVoicePage::deckButtons);
  t.Field("clipButtons", &FamilyVoicePage::clipButtons);
  t.Field("textClip", &FamilyVoicePage::textClip);
  t.Field("textState", &FamilyVoicePage::textState);
  t.Field("textStatus", &FamilyVoicePage::textStatus);
  t.Field("textPage", &FamilyVoicePage::textPage);
  t.Field("buttonRecord", &FamilyVoicePage::buttonRecord);
  t.Field("buttonPlayBack", &FamilyVoicePage::buttonPlayBack);
  t.Field("buttonKeep", &FamilyVoicePage::buttonKeep);
  t.Field("buttonDelete", &FamilyVoicePage::buttonDelete);
  t.Field("buttonPreviousPage", &FamilyVoicePage::buttonPreviousPage);
  t.Field("buttonNextPage", &FamilyVoicePage::buttonNextPage);
  t.Operation("ShowDeck", &FamilyVoicePage::ShowDeck);
  t.Operation("SelectSlot", &FamilyVoicePage::SelectSlot);
  t.Operation("NextPage", &FamilyVoicePage::NextPage);
  t.Operation("PreviousPage", &FamilyVoicePage::PreviousPage);
  t.Operation("PlayGenerated", &FamilyVoicePage::PlayGenerated);
  t.Operation("Record", &FamilyVoicePage::Record);
  t.Operation("PlayBack", &FamilyVoicePage::PlayBack);
  t.Operation("Keep", &FamilyVoicePage::Keep);
  t.Operation("Delete", &FamilyVoicePage::Delete);
}
TAMAN_REGISTER_COMPONENT(FamilyVoicePage);

void FamilyVoicePage::Start() {
  SoundSource* source = GetComponent<SoundSource>();
  if (!source) source = &object().AddComponent<SoundSource>();
  // Play and Record test this reference before use; a source already on the object is reused.
  player_ = Ref<SoundSource>(source);
  clips_ = FamilyVoices::AllClips(world());
  // byDeck_ and recorded_ are filled in step: position n in a deck means the same clip in both,
  // and picked_ is such a position. A clip added to one must be added to the other.
  byDeck_.assign(FamilyVoices::kDecks.size(), {});
  recorded_.assign(FamilyVoices::kDecks.size(), {});
  for (int i = 0; i < static_cast<int>(clips_.size()); ++i) {
    const FamilyVoices::Clip& clip = clips_[static_cast<std::size_t>(i)];
    byDeck_[static_cast<std::size_t>(clip.deck)].push_back(i);
    recorded_[static_cast<std::size_t>(clip.deck)].push_back(FamilyVoices::Recorded(clip));
  }
  // Needs its own pass after clips_ is complete, because Label compares a clip with all the others
  // to find equal texts. labels_ runs parallel to clips_, not to a deck.
  for (const FamilyVoices::Clip& clip : clips_) labels_.push_back(Label(clip));
  if (clips_.empty()) world().log().Write("keluarga: no narration index, no clips to record");
  if (FamilyVoices::Folder().empty()) SetStatus("Rakaman tidak dapat disimpan di komputer ini.");
  Refresh();
}

// Only Keep writes a take to disk, so one still unsaved here is lost with the page.
void FamilyVoicePage::OnDestroy() { recorder_.Discard(); }

// Returns a reference, so the case without lists, as before Start, needs an empty vector that
// outlives the call.
const std::vector<int>& FamilyVoicePage::DeckClips() const {
  static const std::vector<int> none;
  return deck_ < static_cast<int>(byDeck_.size()) ? byDeck_[static_cast<std::size_t>(deck_)] : none;
}

// Rounds up: 26 clips on 10 slots give (26 + 9) / 10 = 3 pages. An empty deck still counts as one
// page, and with no slot buttons the divisor is held at 1.
int FamilyVoicePage::PageCount() const {
  const int slots = std::max<int>(1, static_cast<int>(clipButtons.size()));
  return std::max(1, (static_cast<int>(DeckClips().size()) + slots - 1) / slots);
}

// Goes from the position in the deck through byDeck_ to the entry in clips_. The pointer stays
// good because clips_ is filled only in Start. It is null for a deck without clips, which the
// handlers test first.
const FamilyVoices::Clip* FamilyVoicePage::selected() const {
  const std::vector<int>& clips = DeckClips();
  if (picked_ < 0 || picked_ >= static_cast<int>(clips.size())) return nullptr;
  return &clips_[static_cast<std::size_t>(clips[static_cast<std::size_t>(picked_)])];
}

int FamilyVoicePage::ClipCount(int deck) const {
  return deck >= 0 && deck < static_cast<int>(byDeck_.size())
             ? static_cast<int>(byDeck_[static_cast<std::size_t>(deck)].size())
             : 0;
}

// Counts the marks in memory rather than looking at the disk, so Keep and Delete have to update
// them.
int FamilyVoicePage::RecordedCount(int deck) const {
  if (deck < 0 || deck >= static_cast<int>(recorded_.size())) return 0;
  const auto& marks = recorded_[static_cast<std::size_t>(deck)];
  return static_cast<int>(std::count(marks.begin(), marks.end(), 1));
}

// What a parent reads for a clip: what is said, with the letter itself for the Rumi letters
// ("B (bi)"), and the table's id where two clips of a deck say the same ("ha pedas", "ha").
std::string FamilyVoicePage::Label(const FamilyVoices::Clip& clip) const {
  if (FamilyVoices::kDecks[static_cast<std::size_t>(clip.deck)].folder == "rumi") {
    std::string letter = clip.id;
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char may hold.
    for (char& c : letter) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Where the text is already the capital letter, the brackets would only repeat it.
    return letter == clip.text ? letter : letter + " (" + clip.text + ")";
  }
  const auto same = std::count_if(clips_.begin(), clips_.end(), [&](const FamilyVoices::Clip& o) {
    return o.deck == clip.deck && o.text == clip.text;
  });
  // The count includes the clip itself, so 2 is the first value that means another clip shares the
  // text.
  if (same < 2) return clip.text;
  std::string id = clip.id;
  std::replace(id.begin(), id.end(), '_', ' ');
  return id;
}

// Names a clip in the log by deck folder and id, for example "rumi/b".
std::string FamilyVoicePage::Name(const FamilyVoices::Clip& clip) const {
  return std::string(FamilyVoices::kDecks[static_cast<std::size_t>(clip.deck)].folder) + "/" +
         clip.id;
}

// An index outside the decks changes nothing, not even the take. The page and pick go back to 0
// because the old ones may lie past the end of the new deck.
void FamilyVoicePage::ShowDeck(int deck) {
  if (deck < 0 || deck >= static_cast<int>(FamilyVoices::kDecks.size())) return;
  DropTake();
  deck_ = deck;
  page_ = 0;
  picked_ = 0;
  Refresh();
}

// Turns a slot on the page into a position in the deck: with 10 slots, slot 3 of the second page
// is 1 * 10 + 3 = 13. Slots past the deck's last clip are ignored.
void FamilyVoicePage::SelectSlot(int slot) {
  const int index = page_ * static_cast<int>(clipButtons.size()) + slot;
  if (slot < 0 || index >= static_cast<int>(DeckClips().size())) return;
  Pick(index);
}

void FamilyVoicePage::Pick(int indexInDeck) {
  // Picking the same clip again keeps its take; any other pick drops it, or Keep would save it
  // under the wrong clip.
  if (indexInDeck != picked_) DropTake();
  picked_ = indexInDeck;
  Refresh();
}

// Picks the first clip of the new page, so the pick does not stay on a page out of view. page_
// must change before Pick, which redraws from it.
void FamilyVoicePage::NextPage() {
  if (page_ + 1 >= PageCount()) return;
  ++page_;
  Pick(page_ * static_cast<int>(clipButtons.size()));
}

void FamilyVoicePage::PreviousPage() {
  if (page_ == 0) return;
  --page_;
  Pick(page_ * static_cast<int>(clipButtons.size()));
}

void FamilyVoicePage::PlayGenerated() {
  const FamilyVoices::Clip* clip = selected();
  if (!clip) return;
  const int stored = Get(world().prefs(), kVoiceActor);
  // A stored number that is not a voice would index outside kVoiceFolders, so voice 0 stands in.
  const int voice = VoiceActorManager::IsVoiceId(stored) ? stored : 0;
  const std::string file = std::string("audio/narration/") +
                           VoiceActorManager::kVoiceFolders[voice] + "/" + clip->line + ".wav";
  std::string error;
  AudioClipRef generated = world().assets().Load<AudioClip>(file, &error);
  // Loading may fail; the reason is logged and Play ignores the null clip.
  if (!generated) world().log().Write("keluarga: " + error);
  Play(std::move(generated));
}

// One button starts and ends a take.
void FamilyVoicePage::Record() {
  const FamilyVoices::Clip* clip = selected();
  if (!clip) return;
  if (recorder_.recording()) {  // pressed again while recording: that is the end of the take
    recorder_.Stop();
    EndTake();
    return;
  }
  // The old take goes before the microphone is tried, so it is gone even if none opens.
  DropTake();
  if (player_) player_->Stop();  // the microphone should not hear the page itself
  // This reason is logged if the platform offers no way to open a microphone; otherwise
  // openMicrophone can replace it with its own.
  std::string why = "no microphone is known to the app";
  std::unique_ptr<AudioInput> input;
  if (world().platform().openMicrophone) input = world().platform().openMicrophone(why);
  if (!input) {
    world().log().Write("keluarga: cannot record: " + why);
    SetStatus("Tiada mikrofon: rakaman tidak dapat dibuat.");
    Refresh();
    return;
  }
  recorder_.Start(std::move(input));
  takeOfPicked_ = true;
  // No real second is -1, so the first Update shows "Merakam... 0" at once.
  shownSecond_ = -1;
  world().log().Write("keluarga: recording " + Name(*clip));
  // Called directly so the status and buttons change with the press.
  Update();
}

void FamilyVoicePage::Update() {
  if (!recorder_.recording()) return;
  // A false Pump means the take has ended without a press of the button; both ways meet in
  // EndTake.
  if (!recorder_.Pump()) {
    EndTake();
    return;
  }
  // The cast cuts off the fraction, so 2.9 seconds shows as 2. Text and buttons are redrawn only
  // when this number changes, while Pump runs on every call.
  const int second = static_cast<int>(recorder_.recordedSeconds());
  if (second != shownSecond_) {
    shownSecond_ = second;
    SetStatus("Merakam... " + std::to_string(second) + " / " +
              std::to_string(static_cast<int>(TakeRecorder::kLongestTake)) + " saat");
    Refresh();
  }
}

void FamilyVoicePage::EndTake() {
  if (recorder_.hasTake()) {
    // Samples divided by rate: 66150 samples at 44100 per second give "1.50 s" in the log. The
    // cast keeps the fraction.
    const double length = static_cast<double>(recorder_.take().size()) / recorder_.sampleRate();
    world().log().Write("keluarga: a take of " + Seconds(length));
    SetStatus("Dengar rakaman, kemudian simpan atau rakam lagi.");
  } else {
    world().log().Write("keluarga: the take holds no speech");
    SetStatus("Tiada suara kedengaran. Cuba rakam lagi.");
  }
  Refresh();
}

// Clears the recorder and the flag together and leaves the redraw to the caller.
void FamilyVoicePage::DropTake() {
  recorder_.Discard();
  takeOfPicked_ = false;
}

void FamilyVoicePage::Play(AudioClipRef clip) {
  if (!clip || !player_) return;
  player_->Stop();
  player_->clip = std::move(clip);
  // Read on each play, so a changed volume counts from the next clip; with nothing stored it is
  // full volume.
  player_->volume = Has(world().prefs(), kSfxVolume) ? Get(world().prefs(), kSfxVolume) : 1.0f;
  player_->loop = false;
  player_->Play();
}

void FamilyVoicePage::PlayBack() {
  const FamilyVoices::Clip* clip = selected();
  if (!clip || recorder_.recording()) return;
  // An unsaved take comes before the kept file, so a parent hears the new one before deciding to
  // replace the old.
  if (takeOfPicked_ && recorder_.hasTake()) {
    Play(AudioClip::FromSamples("take", recorder_.take(), 1, recorder_.sampleRate()));
    return;
  }
  std::string error;
  AudioClipRef kept = AudioClip::Load(FamilyVoices::FileOf(*clip), &error);
  if (!kept) {
    world().log().Write("keluarga: cannot play " + Name(*clip) + ": " + error);
    SetStatus("Rakaman ini rosak. Rakam lagi.");
    Refresh();
    return;
  }
  Play(std::move(kept));
}

void FamilyVoicePage::Keep() {
  const FamilyVoices::Clip* clip = selected();
  if (!clip || !takeOfPicked_ || !recorder_.hasTake()) return;
  const std::filesystem::path file = FamilyVoices::FileOf(*clip);
  std::string error;
  // On failure the page does not drop the take or touch the mark.
  if (file.empty() || !recorder_.Keep(file, &error)) {
    world().log().Write("keluarga: cannot keep " + Name(*clip) + ": " +
                        (file.empty() ? std::string("no folder for recordings") : error));
    SetStatus("Rakaman tidak dapat disimpan.");
    Refresh();
    return;
  }
  world().log().Write("keluarga: kept " + Name(*clip));
  // selected() was not null, so deck_ and picked_ are valid indices here.
  recorded_[static_cast<std::size_t>(deck_)][static_cast<std::size_t>(picked_)] = 1;
  DropTake();
  SetStatus("Disimpan.");
  Refresh();
}

void FamilyVoicePage::Delete() {
  const FamilyVoices::Clip* clip = selected();
  if (!clip) return;
  DropTake();
  std::error_code ec;
  const std::filesystem::path file = FamilyVoices::FileOf(*clip);
  // With the error code, remove reports failure by returning false instead of throwing; it also
  // returns false if there was no file.
  if (!file.empty() && std::filesystem::remove(file, ec))
    world().log().Write("keluarga: deleted " + Name(*clip));
  // Asks the disk again rather than writing 0, so a file that could not be removed still shows as
  // recorded.
  recorded_[static_cast<std::size_t>(deck_)][static_cast<std::size_t>(picked_)] =
      FamilyVoices::Recorded(*clip);
  SetStatus("");
  Refresh();
}

// Only stores the line; it appears at the next Refresh.
void FamilyVoicePage::SetStatus(std::string line) { status_ = std::move(line); }

// Changes widgets only, never the page's state, so it can be called after any change.
void FamilyVoicePage::Refresh() {
  for (std::size_t d = 0; d < deckButtons.size(); ++d) {
    SceneObject* button = deckButtons[d].get();
    const int deck = static_cast<int>(d);
    if (d < FamilyVoices::kDecks.size())
      SetLabel(button, 0, std::string(FamilyVoices::kDecks[d].title));
    SetLabel(button, 1,
             std::to_string(RecordedCount(deck)) + " / " + std::to_string(ClipCount(deck)));
    Tint(button, deck == deck_ ? kShown : kPlain);
  }
  const std::vector<int>& clips = DeckClips();
  const int slots = static_cast<int>(clipButtons.size());
  for (int s = 0; s < slots; ++s) {
    SceneObject* button = clipButtons[static_cast<std::size_t>(s)].get();
    if (!button) continue;
    // The inverse of a press: SelectSlot computes the same index from the same slot.
    const int index = page_ * slots + s;
    const bool used = index < static_cast<int>(clips.size());
    button->SetActive(used);
    // Past this point index lies within the deck, which the lookups in labels_ and recorded_ rely
    // on.
    if (!used) continue;
    SetLabel(button, 0, labels_[static_cast<std::size_t>(clips[static_cast<std::size_t>(index)])]);
    const bool recorded =
        recorded_[static_cast<std::size_t>(deck_)][static_cast<std::size_t>(index)] != 0;
    // The pick's colour wins over the recorded one, so a recorded clip turns green only once
    // another is picked.
    Tint(button, index == picked_ ? kShown : recorded ? kRecorded : kPlain);
  }
  if (textPage) textPage->SetText(std::to_string(page_ + 1) + " / " + std::to_string(PageCount()));
  Enable(buttonPreviousPage, page_ > 0);
  Enable(buttonNextPage, page_ + 1 < PageCount());

  const FamilyVoices::Clip* clip = selected();
  // The test of clip comes first because picked_ is no valid index in an empty deck.
  const bool recorded =
      clip && recorded_[static_cast<std::size_t>(deck_)][static_cast<std::size_t>(picked_)] != 0;
  const bool take = takeOfPicked_ && recorder_.hasTake();
  const bool recording = recorder_.recording();
  if (textClip)
    textClip->SetText(
        clip ? labels_[static_cast<std::size_t>(DeckClips()[static_cast<std::size_t>(picked_)])]
             : "");
  // The order decides: a clip with a kept file and a new take reads as a new take, and while
  // recording neither is mentioned.
  if (textState)
    textState->SetText(!clip       ? ""
                       : recording ? "Sedang merakam"
                       : take      ? "Rakaman baru, belum disimpan"
                       : recorded  ? "Sudah dirakam"
                                   : "Belum dirakam");
  if (textStatus) textStatus->SetText(status_);
  SetLabel(buttonRecord.get(), 0,
           recording          ? "Berhenti"
           : take || recorded ? "Rakam lagi"
                              : "Rakam");
  // Stays enabled during recording, since the same button stops the take.
  Enable(buttonRecord, clip != nullptr);
  Enable(buttonPlayBack, !recording && (take || recorded));
  Enable(buttonKeep, !recording && take);
  // Delete is for the kept file, so an unsaved take alone does not enable it.
  Enable(buttonDelete, !recording && recorded);
}

}  // namespace taman
