// ParentsCorner: the parents' corner, reached through the grown-ups' gate. Its tabs hold the
// sound and narrator settings (the settings scene's own components), the options (the
// "ikut kemajuan" switch and the daily time limit), the children's profiles (add with a typed
// name and an avatar, change an avatar, remove) and each child's progress with the export of
// their record. The lists are built from the profiles and the record when shown.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class Image;
class ProgressView;
class SceneObject;
class Text;
class TextEntry;

class ParentsCorner : public Component {
 public:
  static void Describe(TypeBuilder<ParentsCorner>& t);

  std::vector<Ref<SceneObject>> panels;  // one a tab
  std::vector<Ref<Image>> tabButtons;
  std::vector<Ref<Image>> followButtons;  // off, on
  std::vector<Ref<Image>> limitButtons;   // as kLimitChoices
  Ref<SceneObject> childList;             // rows are built here
  Ref<TextEntry> nameEntry;
  Ref<SceneObject> avatarChoices;  // the avatars for a new child
  Ref<Text> childMessage;
  Ref<Text> addLabel;  // "Tambah", or "Simpan nama" while renaming
  Ref<ProgressView> progress;
  Ref<SceneObject> progressChildren;  // a button a child
  Ref<Text> exportMessage;
  AudioClipRef clipTap;

  void Start() override;

  void ShowTab(int index);
  void SetFollowProgress(bool on);
  void SetTimeLimit(int minutes);
  // Adds the child named in nameEntry with the avatar picked (or, after a tap on a child's name,
  // gives that child the name typed); a refusal is said on screen.
  void AddChild();
  // Puts the child's name in nameEntry to be changed.
  void StartRename(int childId);
  void PickAvatar(int index);
  // Writes the shown child's record to the documents folder and says where.
  void ExportRecord();
  void ShowProgressOf(int childId);

  [[nodiscard]] int shownTab() const noexcept { return tab_; }
  [[nodiscard]] int progressChild() const noexcept { return progressChild_; }

 private:
  void Tap();
  void RefreshOptions();
  void BuildChildren();
  void BuildAvatarChoices();
  void BuildProgressChildren();
  void Say(Ref<Text>& where, std::string text);

  int tab_ = 0;
  int avatar_ = 0;
  int progressChild_ = 0;
  int removeAsked_ = 0;  // the child whose remove button asks "sure?"
  int renaming_ = 0;     // the child whose name is being changed
};

}  // namespace taman
