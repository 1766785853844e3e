/*
 * Runs a tabbed screen for parents: it switches panels, stores the follow switch and the daily
 * limit in the preferences, edits children through the active ChildSession, and shows or exports a
 * child's learning record. Start fills the lists; after a change to a child, the handlers rebuild
 * the rows from the profiles rather than patching them. Adding and renaming share one text box and
 * one button, and renaming_ decides which of the two the button does. Removing takes two taps,
 * with removeAsked_ holding the first. Buttons built here keep a Ref to the component and a
 * child's id, not a pointer to the child.
 */
#include "shell/ParentsCorner.hpp"

#include <algorithm>

#include "learning/LearningRecord.hpp"
#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/UserFolder.hpp"
#include "platform/World.hpp"
#include "platform/render/VectorPicture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "shell/ChildSession.hpp"
#include "shell/CornerLayout.hpp"
#include "shell/OneShotSound.hpp"
#include "shell/PlayTime.hpp"
#include "shell/ProgressView.hpp"
#include "shell/RecordExport.hpp"
#include "shell/TextEntry.hpp"

namespace taman {

// StartRename, PickAvatar and ShowProgressOf are not registered as operations; they are called
// from buttons that this code builds itself.
void ParentsCorner::Describe(TypeBuilder<ParentsCorner>& t) {
  t.Field("panels", &ParentsCorner::panels);
  t.Field("tabButtons", &ParentsCorner::tabButtons);
  t.Field("followButtons", &ParentsCorner::followButtons);
  t.Field("limitButtons", &ParentsCorner::limitButtons);
  t.Field("childList", &ParentsCorner::childList);
  t.Field("nameEntry", &ParentsCorner::nameEntry);
  t.Field("avatarChoices", &ParentsCorner::avatarChoices);
  t.Field("childMessage", &ParentsCorner::childMessage);
  t.Field("addLabel", &ParentsCorner::addLabel);
  t.Field("progress", &ParentsCorner::progress);
  t.Field("progressChildren", &ParentsCorner::progressChildren);
  t.Field("exportMessage", &ParentsCorner::exportMessage);
  t.Field("clipTap", &ParentsCorner::clipTap);
  t.Operation("ShowTab", &ParentsCorner::ShowTab);
  t.Operation("SetFollowProgress", &ParentsCorner::SetFollowProgress);
  t.Operation("SetTimeLimit", &ParentsCorner::SetTimeLimit);
  t.Operation("AddChild", &ParentsCorner::AddChild);
  t.Operation("ExportRecord", &ParentsCorner::ExportRecord);
}
TAMAN_REGISTER_COMPONENT(ParentsCorner);

namespace {

// The chosen button of a row shows in full colour, the others greyed.
constexpr Color kChosen = Color::White();
constexpr Color kPlain{0.62f, 0.62f, 0.62f, 1};
using corner::kInk;
// The frame of the avatar picked for a new child, and of the others.
constexpr Color kPicked{0.40f, 0.73f, 0.42f, 1};
constexpr Color kUnpicked{1, 1, 1, 0.6f};

// An empty Ref is skipped but still counts as a position, so the index stays that of the button in
// its row. An index that matches nothing greys the whole row.
void Highlight(std::vector<Ref<Image>>& images, int chosen) {
  for (std::size_t i = 0; i < images.size(); ++i)
    if (images[i]) images[i]->color = static_cast<int>(i) == chosen ? kChosen : kPlain;
}

using corner::Box;

Text& Label(World& w, SceneObject& parent, std::string text, int size, Vector2 topLeft, Vector2 box,
            TextAnchor align = TextAnchor::MiddleLeft) {
  return corner::Label(w, parent, "Label", std::move(text), size, topLeft, box, align);
}

SceneObject& TextButton(World& w, SceneObject& parent, std::string name, std::string text,
                        Vector2 topLeft, Vector2 size, std::function<void()> onClick) {
  SceneObject& o = Box(w, parent, std::move(name), topLeft, size);
  auto& img = o.AddComponent<Image>();
  img.picture = w.assets().Load<VectorPicture>("pictures/ui/button.svg", nullptr);
  o.AddComponent<Button>().onClick.AddListener(std::move(onClick));
  // The label is inset by 8 at each side: a button 180 wide gives it a box 164 wide that starts at
  // x 8.
  Label(w, o, std::move(text), 30, {8, 0}, {size.x - 16, size.y}, TextAnchor::MiddleCenter).color =
      Color::White();
  return o;
}

// Counting up by index relies on Destroy leaving the child list as it is during the loop. If it
// took the child out at once, the next one would slide into its slot and be skipped.
void ClearChildren(World& w, SceneObject& o) {
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (SceneObject* c = o.child(i)) w.Destroy(*c);
}

}  // namespace

void ParentsCorner::Start() {
  ShowTab(0);
  RefreshOptions();
  BuildAvatarChoices();
  BuildChildren();
  // progressChild_ has to be set before BuildProgressChildren, which picks the button in full
  // colour by it. Without a session it stays 0, and the view then falls back to the record's
  // current child.
  if (ChildSession* s = ChildSession::Active()) progressChild_ = s->profiles().currentId();
  BuildProgressChildren();
  if (progress)
    progress->Show(progressChild_ > 0 ? std::to_string(progressChild_)
                                      : LearningRecord::Of(world()).CurrentChild());
}

// The volume is read from the preferences at each tap, so a changed setting is heard on the next
// one.
void ParentsCorner::Tap() {
  if (clipTap) PlayOneShot(world(), clipTap, object().position(), Get(world().prefs(), kSfxVolume));
}

// The text goes to the log even when there is no Text to show it in.
void ParentsCorner::Say(Ref<Text>& where, std::string text) {
  if (where) where->SetText(text);
  world().log().Write("ParentsCorner: " + text);
}

void ParentsCorner::ShowTab(int index) {
  // Checked before the sound and before tab_ changes, so an index without a panel has no effect at
  // all.
  if (index < 0 || index >= static_cast<int>(panels.size())) return;
  if (started()) Tap();
  tab_ = index;
  for (std::size_t i = 0; i < panels.size(); ++i)
    if (panels[i]) panels[i]->SetActive(static_cast<int>(i) == index);
  Highlight(tabButtons, index);
  if (nameEntry) nameEntry->Focus(false);
  // A tab tap drops a rename in progress. If renaming_ were left set, the next press of the add
  // button would rename that child instead of adding one. Text typed for a new child is kept,
  // since the box is cleared only here, while renaming.
  if (renaming_) {
    renaming_ = 0;
    if (nameEntry) nameEntry->SetValue("");
    if (addLabel) addLabel->SetText("Tambah");
  }
}

void ParentsCorner::RefreshOptions() {
  Highlight(followButtons, FollowsProgress(world().prefs()) ? 1 : 0);
  const int minutes = Get(world().prefs(), kDailyLimitMinutes);
  // Stored minutes of 30 give index 2. A value that is not among the choices, say 45, matches
  // nothing and leaves the first button lit.
  int chosen = 0;
  for (int i = 0; i < static_cast<int>(std::size(kLimitChoices)); ++i)
    if (kLimitChoices[i] == minutes) chosen = i;
  Highlight(limitButtons, chosen);
}

void ParentsCorner::SetFollowProgress(bool on) {
  Tap();
  world().prefs().SetInt(kFollowProgressKey, on ? 1 : 0);
  world().prefs().Save();
  // The row is lit from the stored value, not from the argument, so it shows what the preferences
  // now hold.
  RefreshOptions();
}

void ParentsCorner::SetTimeLimit(int minutes) {
  const auto* end = std::end(kLimitChoices);
  // Only minutes listed in kLimitChoices get past here, so whatever is stored below has a button
  // that RefreshOptions can light.
  if (std::find(std::begin(kLimitChoices), end, minutes) == end) return;
  Tap();
  Set(world().prefs(), kDailyLimitMinutes, minutes);
  world().prefs().Save();
  RefreshOptions();
}

void ParentsCorner::BuildAvatarChoices() {
  if (!avatarChoices) return;
  World& w = world();
  ClearChildren(w, *avatarChoices);
  const auto& choices = Profiles::AvatarChoices();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // Six frames to a row, 80 apart and 72 wide, which leaves gaps of 8. Choice 7 falls in column
    // 1 of row 1, at {80, -80}.
    SceneObject& o =
        Box(w, *avatarChoices, "Avatar" + std::to_string(i),
            {static_cast<float>(i % 6) * 80, -static_cast<float>(i / 6) * 80}, {72, 72});
    auto& frame = o.AddComponent<Image>();
    frame.color = static_cast<int>(i) == avatar_ ? kPicked : kUnpicked;
    // The listener can outlive this component, so it holds a Ref and tests it before use.
    Ref<ParentsCorner> self(this);
    const int index = static_cast<int>(i);
    o.AddComponent<Button>().onClick.AddListener([self, index] {
      if (self) self->PickAvatar(index);
    });
    SceneObject& pic = Box(w, o, "Picture", {5, -5}, {62, 62});
    auto& img = pic.AddComponent<Image>();
    img.picture = w.assets().Load<VectorPicture>(Profiles::PicturePath(choices[i]), nullptr);
    img.preserveAspect = true;
    // The picture lies over most of the frame, which carries the button, so it must let taps
    // through.
    img.raycastTarget = false;
  }
}

// Recolours the frames in place instead of rebuilding them. This relies on child i of
// avatarChoices being choice i, the order in which BuildAvatarChoices adds them.
void ParentsCorner::PickAvatar(int index) {
  if (index < 0 || index >= static_cast<int>(Profiles::AvatarChoices().size())) return;
  Tap();
  avatar_ = index;
  if (!avatarChoices) return;
  for (std::size_t i = 0; i < avatarChoices->childCount(); ++i)
    if (SceneObject* c = avatarChoices->child(i))
      if (auto* img = c->GetComponent<Image>())
        img->color = static_cast<int>(i) == index ? kPicked : kUnpicked;
}

void ParentsCorner::BuildChildren() {
  if (!childList) return;
  World& w = world();
  ClearChildren(w, *childList);
  ChildSession* session = ChildSession::Active();
  if (!session) {
    Label(w, *childList, "Profil anak tidak tersedia dalam larian ini.", 28, {0, 0}, {560, 60});
    return;
  }
  const auto& kids = session->profiles().children();
  Ref<ParentsCorner> self(this);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const ChildProfile& kid = kids[i];
    // The listeners keep the id and look the child up when tapped, because a reference into the
    // profiles may no longer hold by then.
    const int id = kid.id;
    SceneObject& row = Box(w, *childList, "Child" + std::to_string(i),
                           {0, -static_cast<float>(i) * 80}, {560, 74});
    // The avatar is a button: each tap shows the next picture.
    SceneObject& face = Box(w, row, "Avatar", {0, 0}, {74, 74});
    auto& img = face.AddComponent<Image>();
    img.picture = w.assets().Load<VectorPicture>(Profiles::PicturePath(kid.avatar), nullptr);
    img.preserveAspect = true;
    face.AddComponent<Button>().onClick.AddListener([self, id] {
      if (!self) return;
      ChildSession* s = ChildSession::Active();
      const ChildProfile* k = s ? s->profiles().Find(id) : nullptr;
      if (!k) return;
      const auto& choices = Profiles::AvatarChoices();
      auto at = std::find(choices.begin(), choices.end(), k->avatar);
      // Steps to the next picture and wraps: with 5 choices, index 4 gives (4 + 1) % 5 = 0. An
      // avatar that is no longer among the choices starts again at the first.
      const std::size_t next =
          at == choices.end() ? 0 : (at - choices.begin() + 1) % choices.size();
      self->Tap();
      s->profiles().SetAvatar(id, choices[next]);
      // This destroys the row whose button is running the listener, and self is still used on the
      // next line, so Destroy must not free the listener before it returns.
      self->BuildChildren();
      self->BuildProgressChildren();
    });
    // A tap on the name puts it in the box to be changed.
    SceneObject& name = Box(w, row, "Name", {88, 0}, {270, 74});
    name.AddComponent<Button>().onClick.AddListener([self, id] {
      if (self) self->StartRename(id);
    });
    // No image is added to the name object, so the label itself has to take the taps for the
    // button.
    Label(w, name, kid.name, 34, {0, 0}, {270, 74}).raycastTarget = true;
    // A sole child gets no remove button, so the list can't be emptied from this screen.
    if (kids.size() > 1) {
      // Only one row asks at a time: if child 2 is asked about and the button of child 3 is
      // tapped, the question moves to 3 and the rebuild puts "Buang" back on 2.
      const bool asked = removeAsked_ == id;
      TextButton(w, row, "Remove", asked ? "Pasti?" : "Buang", {372, -2}, {180, 70}, [self, id] {
        if (!self) return;
        self->Tap();
        if (self->removeAsked_ != id) {
          // The first tap only asks: a child's stars and paintings go with them.
          self->removeAsked_ = id;
          self->Say(self->childMessage, "Tekan \"Pasti?\" untuk membuang anak ini.");
        } else {
          // Cleared before the removal is tried, so after a refusal two new taps are needed.
          self->removeAsked_ = 0;
          ChildSession* s = ChildSession::Active();
          if (!s) return;
          const Profiles::Result r = s->Remove(self->world(), id);
          self->Say(self->childMessage, r.ok ? "Anak telah dibuang." : r.reason);
          if (self->progressChild_ == id) self->progressChild_ = s->profiles().currentId();
        }
        self->BuildChildren();
        self->BuildProgressChildren();
      });
    }
  }
}

void ParentsCorner::AddChild() {
  Tap();
  ChildSession* session = ChildSession::Active();
  if (!session || !nameEntry) {
    Say(childMessage, "Profil anak tidak tersedia dalam larian ini.");
    return;
  }
  if (renaming_) {
    const Profiles::Result r = session->profiles().Rename(renaming_, nameEntry->value());
    // A refused name returns with renaming_ and the typed text untouched, so it can be corrected
    // and saved with the same button.
    if (!r.ok) {
      Say(childMessage, r.reason);
      return;
    }
    // The name is read back from the profiles, so the message shows it as they keep it. This must
    // come before renaming_ is cleared, and it counts on a successful result meaning that Find has
    // the child.
    Say(childMessage, "Nama ditukar: " + session->profiles().Find(renaming_)->name + ".");
    renaming_ = 0;
    if (addLabel) addLabel->SetText("Tambah");
    nameEntry->SetValue("");
    nameEntry->Focus(false);
    BuildChildren();
    BuildProgressChildren();
    return;
  }
  const auto& choices = Profiles::AvatarChoices();
  // The test for an empty list also keeps the remainder from dividing by zero; the new child then
  // gets an empty avatar.
  const std::string avatar =
      choices.empty() ? "" : choices[static_cast<std::size_t>(avatar_) % choices.size()];
  const Profiles::Result r = session->profiles().Add(nameEntry->value(), avatar);
  if (!r.ok) {
    Say(childMessage, r.reason);
    return;
  }
  Say(childMessage, "Selamat datang, " + session->profiles().Find(r.id)->name + "!");
  // Only the name is cleared. avatar_ keeps its value, so the same picture stays picked for the
  // next child.
  nameEntry->SetValue("");
  nameEntry->Focus(false);
  BuildChildren();
  BuildProgressChildren();
}

void ParentsCorner::StartRename(int childId) {
  ChildSession* session = ChildSession::Active();
  const ChildProfile* kid = session ? session->profiles().Find(childId) : nullptr;
  // Returns before renaming_ is set, so the button goes on adding children when there is nothing
  // to rename.
  if (!kid || !nameEntry) return;
  Tap();
  renaming_ = childId;
  nameEntry->SetValue(kid->name);
  nameEntry->Focus(true);
  if (addLabel) addLabel->SetText("Simpan nama");
  Say(childMessage, "Taip nama baharu untuk " + kid->name + ", kemudian tekan \"Simpan nama\".");
}

void ParentsCorner::BuildProgressChildren() {
  if (!progressChildren) return;
  World& w = world();
  ClearChildren(w, *progressChildren);
  ChildSession* session = ChildSession::Active();
  if (!session) return;
  Ref<ParentsCorner> self(this);
  const auto& kids = session->profiles().children();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const int id = kids[i].id;
    // One row of buttons 150 apart and 144 wide: the third starts at x 300.
    SceneObject& b = TextButton(w, *progressChildren, "Child" + std::to_string(i), kids[i].name,
                                {static_cast<float>(i) * 150, 0}, {144, 60}, [self, id] {
                                  if (self) self->ShowProgressOf(id);
                                });
    // TextButton adds an Image to each object it makes, so the result needs no null test.
    b.GetComponent<Image>()->color = id == progressChild_ ? kChosen : kPlain;
  }
}

void ParentsCorner::ShowProgressOf(int childId) {
  Tap();
  progressChild_ = childId;
  BuildProgressChildren();
  if (progress) progress->Show(std::to_string(childId));
  // The message spoke of an export for the child shown before.
  if (exportMessage) exportMessage->SetText("");
}

void ParentsCorner::ExportRecord() {
  Tap();
  World& w = world();
  // The child on view comes first, so the file matches the screen; the record's current child
  // serves when there is no view or it shows nobody.
  const std::string child = progress && !progress->child().empty()
                                ? progress->child()
                                : LearningRecord::Of(w).CurrentChild();
  std::string name = "Anak " + child;
  // The record names a child by text and the profiles by number, so "3" is looked up as 3. Text
  // that is no number becomes 0, and without a matching profile the "Anak" name stays.
  if (ChildSession* s = ChildSession::Active())
    if (const ChildProfile* k = s->profiles().Find(std::atoi(child.c_str()))) name = k->name;
  const auto answers = LearningRecord::Of(w).Answers(child);
  const std::filesystem::path folder = UserFolder::Documents();
  if (folder.empty()) {
    Say(exportMessage, "Tiada folder dokumen untuk menyimpan.");
    return;
  }
  const std::filesystem::path file = folder / ExportFileName(name, Today(w));
  std::string error;
  if (!WriteFileAtomically(file, AnswersCsv(name, answers), &error)) {
    Say(exportMessage, "Tidak dapat disimpan: " + error);
    return;
  }
  // A child without answers still gets a file, and the message then counts 0.
  Say(exportMessage, std::to_string(answers.size()) + " jawapan disimpan di " + file.string());
}

}  // namespace taman
