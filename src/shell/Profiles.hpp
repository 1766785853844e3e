// Profiles: the children who play on this device (up to six), each with a name a parent typed and
// an avatar from the app's own pictures, and where each child's things are kept: a preference
// store of their own (stars, unlocked items, narrator...) and a paintings folder. The first child
// keeps the store and folder a one-child install always had, so an install from before profiles
// becomes the first child's without a file being moved. The list is a small JSON file beside
// them, replaced atomically on each change.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace taman {

struct ChildProfile {
  int id = 0;          // 1 for the first child; never reused after a removal
  std::string name;    // 1 to 20 characters, trimmed
  std::string avatar;  // a picture id: "words/kucing" is pictures/words/kucing.svg
};

// Where the list and each child's files are kept. Child 1 uses firstPrefs and firstPaintings;
// any other child n uses <othersRoot>/<n>/prefs.db and <othersRoot>/<n>/paintings.
struct ProfileLayout {
  std::filesystem::path list;            // empty: the list lives in memory only
  std::filesystem::path firstPrefs;      // empty: child 1's store lives in memory
  std::filesystem::path firstPaintings;  // empty: the painting store's default folder
  std::filesystem::path othersRoot;      // empty: every child but the first lives in memory

  // The user's data folder: profiles.json, prefs.db, paintings/ and children/<n>/.
  [[nodiscard]] static ProfileLayout ForDataDir(const std::filesystem::path& dataDir);
  // A run with --prefs FILE: FILE is the first child's store; the list is FILE-profiles.json
  // and the other children live in FILE-children/<n>/. `paintings` is child 1's folder.
  [[nodiscard]] static ProfileLayout ForPrefsFile(const std::filesystem::path& prefs,
                                                  const std::filesystem::path& paintings = {});
  // Nothing on disk (a headless run without --prefs).
  [[nodiscard]] static ProfileLayout InMemory() { return {}; }
};

class Profiles {
 public:
  static constexpr int kMaxChildren = 6;
  static constexpr int kMaxNameLength = 20;  // characters (code points), not bytes

  // What an edit did: on refusal `reason` is a sentence to show the parent.
  struct Result {
    bool ok = false;
    std::string reason;
    int id = 0;  // the child added (Add) or acted on
  };

  // The avatars a parent can pick from, as picture ids.
  [[nodiscard]] static const std::vector<std::string>& AvatarChoices();
  // The asset path of an avatar's picture ("words/kucing" -> "pictures/words/kucing.svg").
  [[nodiscard]] static std::string PicturePath(std::string_view avatar);
  // The name as it would be kept: spaces at both ends removed, runs of spaces made one.
  [[nodiscard]] static std::string CleanName(std::string_view name);
  // Why `name` (after CleanName) cannot be a child's name; empty when it can.
  [[nodiscard]] static std::string CheckName(std::string_view name);

  // Reads the list at layout.list. When there is none (a fresh install, or one from before
  // profiles), one child is made who owns the existing store and paintings; nothing is written
  // until a parent changes something. A list that cannot be read is moved aside (`notice` says
  // where) and the same is done; an entry whose name the app would not have written keeps its
  // child under a usable name.
  [[nodiscard]] static std::unique_ptr<Profiles> Open(ProfileLayout layout,
                                                      std::string* notice = nullptr);

  [[nodiscard]] const std::vector<ChildProfile>& children() const noexcept { return children_; }
  [[nodiscard]] std::size_t size() const noexcept { return children_.size(); }
  [[nodiscard]] const ChildProfile* Find(int id) const;
  [[nodiscard]] int currentId() const noexcept { return current_; }
  [[nodiscard]] const ChildProfile& current() const;

  Result Add(std::string_view name, std::string_view avatar);
  Result Rename(int id, std::string_view name);
  Result SetAvatar(int id, std::string_view avatar);
  // Never the last child. The child's store and paintings are deleted with them; when they were
  // the current child, the first one left becomes current. While the app runs, go through
  // ChildSession::Remove, which closes the child's store first.
  Result Remove(int id);
  Result SetCurrent(int id);

  // The child's store file (empty: in memory) and paintings folder (empty: the default one).
  [[nodiscard]] std::filesystem::path PrefsFileOf(int id) const;
  [[nodiscard]] std::filesystem::path PaintingsFolderOf(int id) const;
  [[nodiscard]] const ProfileLayout& layout() const noexcept { return layout_; }
  // The last failure to write the list (the edit stays in memory), empty when none.
  [[nodiscard]] const std::string& writeError() const noexcept { return writeError_; }

 private:
  explicit Profiles(ProfileLayout layout) : layout_(std::move(layout)) {}
  bool Write();
  ChildProfile* FindMutable(int id);

  ProfileLayout layout_;
  std::vector<ChildProfile> children_;
  int current_ = 1;
  int nextId_ = 2;
  std::string writeError_;
};

}  // namespace taman
