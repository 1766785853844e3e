// The children's profiles: names a parent may type, the six-child limit, removal, where each
// child's files are, the list surviving a restart, and an install from before profiles.
#include "shell/Profiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "../support/TempDir.hpp"
#include "platform/PreferenceStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::testing {
namespace {

namespace fs = std::filesystem;

// Fixes the name prefix for the folders made here; the tests use path() as the app's data folder
// or as the place of a prefs file.
class TempDir : public testkit::TempDir {
 public:
  TempDir() : testkit::TempDir("taman-profiles") {}
};

// Reads in binary so that comparing two results compares the exact bytes. A file that can't be
// opened gives an empty string, not an error.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Both helpers use at(), which throws if the list of choices is too short. The first choice is
// also the avatar an unknown one is replaced with when a list is read.
const std::string& Kucing() { return Profiles::AvatarChoices().at(0); }
const std::string& Arnab() { return Profiles::AvatarChoices().at(1); }

TEST(ProfileNames, AreCheckedAsAParentTypesThem) {
  // A null kept means the cleaned text is not compared for that row, just whether the name is
  // accepted.
  struct Case {
    const char* typed;
    const char* kept;  // after CleanName
    bool accepted;
  };
  const Case cases[] = {
      {"Aisyah", "Aisyah", true},
      {"  Ali  bin   Abu ", "Ali bin Abu", true},
      {"A", "A", true},
      {"", "", false},
      {"   \t ", "", false},
      {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", true},     // 20
      {"abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu", false},  // 21
      // Characters, not bytes: 20 Jawi letters are 40 bytes and fit; 21 do not.
      {"\u0639\u0627\u0626\u0634\u0629\u0639\u0627\u0626\u0634\u0629\u0639\u0627\u0626\u0634\u0629"
       "\u0639\u0627\u0626\u0634\u0629",
       nullptr, true},
      {"\u0639\u0627\u0626\u0634\u0629\u0639\u0627\u0626\u0634\u0629\u0639\u0627\u0626\u0634\u0629"
       "\u0639\u0627\u0626\u0634\u0629\u0639",
       nullptr, false},
      {"Nur\u00A0Iman", nullptr, true},  // a no-break space is a character like any other
      {"Ali\x01", nullptr, false},       // a control character
      {"Ali\xC3", nullptr, false},       // cut in the middle of a character
      {"\xC0\xAF", nullptr, false},      // an overlong form
      {"Ali\x7F", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.kept) {
      EXPECT_EQ(Profiles::CleanName(c.typed), c.kept);
    }
    // CheckName gets the text as typed, not the cleaned form, so it has to cope with outer and
    // repeated spaces itself. An empty answer means accepted; otherwise it is the reason to show.
    const std::string why = Profiles::CheckName(c.typed);
    EXPECT_EQ(why.empty(), c.accepted) << why;
  }
  EXPECT_NE(Profiles::CheckName(""), Profiles::CheckName(std::string(21, 'a')))
      << "an empty name and a long one are told apart";
}

// An avatar is stored as a short name and turned into a file by PicturePath, so a choice added
// without its picture under assets fails here.
TEST(ProfileAvatars, EveryChoiceIsAPictureTheAppShips) {
  ASSERT_FALSE(Profiles::AvatarChoices().empty());
  for (const auto& avatar : Profiles::AvatarChoices())
    EXPECT_TRUE(
        fs::is_regular_file(fs::path(TAMAN_SOURCE_DIR "/assets") / Profiles::PicturePath(avatar)))
        << avatar;
}

TEST(ProfileEdits, RefuseWithAReasonAndChangeNothing) {
  auto p = Profiles::Open(ProfileLayout::InMemory());
  // A new list already holds one child, with id 1; the counts and ids below build on that.
  ASSERT_EQ(p->size(), 1u);
  const auto added = p->Add("Aisyah", Arnab());
  ASSERT_TRUE(added.ok) << added.reason;

  struct Case {
    const char* what;
    Profiles::Result result;
  };
  // The nine calls run in order on the same profiles while this list is being built, before the
  // loop looks at any result. The checks after the loop therefore cover the combined effect of all
  // nine. " aisyah " is refused because names are compared after cleaning and without regard to
  // case.
  const std::vector<Case> refusals = {
      {"empty name", p->Add("  ", Kucing())},
      {"long name", p->Add(std::string(21, 'x'), Kucing())},
      {"name taken, other case", p->Add("AISYAH", Kucing())},
      {"avatar not among the choices", p->Add("Ali", "../../etc/passwd")},
      {"no such child", p->Rename(99, "Ali")},
      {"rename to a taken name", p->Rename(1, " aisyah ")},
      {"rename to a long name", p->Rename(added.id, std::string(25, 'y'))},
      {"bad avatar", p->SetAvatar(added.id, "words/meja-tidak-ada")},
      {"current: no such child", p->SetCurrent(42)},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.result.ok);
    EXPECT_FALSE(c.result.reason.empty());
  }
  ASSERT_EQ(p->size(), 2u);
  EXPECT_EQ(p->Find(added.id)->name, "Aisyah");
  EXPECT_EQ(p->Find(added.id)->avatar, Arnab());
  EXPECT_EQ(p->currentId(), 1);

  // A child may keep their own name in another case.
  EXPECT_TRUE(p->Rename(added.id, "aisyah").ok);
  // The check for a taken name leaves out the child being renamed, and the new spelling is what is
  // kept.
  EXPECT_EQ(p->Find(added.id)->name, "aisyah");
}

TEST(ProfileEdits, SixChildrenAtMostAndTheLastIsNeverRemoved) {
  auto p = Profiles::Open(ProfileLayout::InMemory());
  std::vector<int> ids = {1};
  // Starts at 2 because the first child is already there, so five are added, named Anak 12 to Anak
  // 16.
  for (int i = 2; i <= Profiles::kMaxChildren; ++i) {
    const auto r = p->Add("Anak " + std::to_string(i + 10), Kucing());
    ASSERT_TRUE(r.ok) << r.reason;
    ids.push_back(r.id);
  }
  const auto seventh = p->Add("Tujuh", Kucing());
  EXPECT_FALSE(seventh.ok);
  EXPECT_FALSE(seventh.reason.empty());
  EXPECT_EQ(p->size(), 6u);

  // Removing the current child makes the first one left current; ids are never given again.
  ASSERT_TRUE(p->SetCurrent(ids[2]).ok);
  // The third child is both current and removed, so the current place has to pass to another;
  // child 1 is first in the list.
  ASSERT_TRUE(p->Remove(ids[2]).ok);
  EXPECT_EQ(p->Find(ids[2]), nullptr);
  EXPECT_EQ(p->currentId(), 1);
  const auto again = p->Add("Tujuh", Kucing());
  ASSERT_TRUE(again.ok);
  // Compared with the highest id given so far, not with the one just freed. A reused id would lead
  // a new child to the paths of the one removed.
  EXPECT_GT(again.id, ids.back());

  // Child 1 goes as well: being first gives no protection, being the last one left does. ids[2] is
  // absent because it was removed above, so these five removals leave just the newest child, who
  // becomes current.
  for (int id : {1, ids[1], ids[3], ids[4], ids[5]}) ASSERT_TRUE(p->Remove(id).ok) << id;
  ASSERT_EQ(p->size(), 1u);
  const auto last = p->Remove(again.id);
  EXPECT_FALSE(last.ok);
  EXPECT_FALSE(last.reason.empty());
  EXPECT_EQ(p->current().id, again.id);
}

TEST(ProfileFiles, EachChildHasTheirOwnAndTheListOutlivesARestart) {
  TempDir dir;
  const auto layout = ProfileLayout::ForDataDir(dir.path());
  int aisyah = 0, ali = 0;
  {
    // This object lives in an inner scope, so the second Open can learn of the children from the
    // disk alone.
    auto p = Profiles::Open(layout);
    aisyah = p->Add("Aisyah", Arnab()).id;
    ali = p->Add("Ali", Profiles::AvatarChoices().at(2)).id;
    ASSERT_TRUE(p->SetCurrent(ali).ok);
    ASSERT_TRUE(p->Rename(1, "Hana").ok);
    EXPECT_TRUE(p->writeError().empty()) << p->writeError();
  }
  auto p = Profiles::Open(layout);
  ASSERT_EQ(p->size(), 3u);
  // The list keeps the order of adding, and a rename does not move a child.
  EXPECT_EQ(p->children()[0].name, "Hana");
  EXPECT_EQ(p->children()[1].name, "Aisyah");
  EXPECT_EQ(p->children()[1].avatar, Arnab());
  EXPECT_EQ(p->currentId(), ali);

  // The first child keeps the one-child paths; the others get folders of their own.
  EXPECT_EQ(p->PrefsFileOf(1), dir.path() / "prefs.db");
  EXPECT_EQ(p->PaintingsFolderOf(1), dir.path() / "paintings");
  // A set drops equal paths, so a size of 3 proves that no two children share a store or a folder.
  const std::set<fs::path> files = {p->PrefsFileOf(1), p->PrefsFileOf(aisyah), p->PrefsFileOf(ali)};
  const std::set<fs::path> folders = {p->PaintingsFolderOf(1), p->PaintingsFolderOf(aisyah),
                                      p->PaintingsFolderOf(ali)};
  EXPECT_EQ(files.size(), 3u);
  EXPECT_EQ(folders.size(), 3u);
  EXPECT_EQ(p->PrefsFileOf(ali), dir.path() / "children" / std::to_string(ali) / "prefs.db");
}

TEST(ProfileFiles, RemovingAChildDeletesTheirStoreAndPaintingsOnly) {
  TempDir dir;
  auto p = Profiles::Open(ProfileLayout::ForDataDir(dir.path()));
  const int ali = p->Add("Ali", Arnab()).id;
  for (int id : {1, ali}) {
    fs::create_directories(p->PaintingsFolderOf(id));
    // Both children get a painting of the same name, and each store holds its owner's id as the
    // star count. If the wrong child's files were deleted, child 1 would lose the painting or no
    // longer read 1.
    std::ofstream(p->PaintingsFolderOf(id) / "kucing.png") << "png";
    // The store closes at the end of each round, so no file is still open when the child is
    // removed.
    auto store = PreferenceStore::Open(p->PrefsFileOf(id));
    Set(*store, kTotalStarCollected, id);
  }
  ASSERT_TRUE(p->Remove(ali).ok);
  EXPECT_FALSE(fs::exists(p->PrefsFileOf(ali)));
  EXPECT_FALSE(fs::exists(dir.path() / "children" / std::to_string(ali)));
  EXPECT_TRUE(fs::exists(p->PaintingsFolderOf(1) / "kucing.png"));
  EXPECT_EQ(Get(*PreferenceStore::Open(p->PrefsFileOf(1)), kTotalStarCollected), 1);
  // Opening the list again shows that the removal was written, not just made in memory.
  EXPECT_EQ(Profiles::Open(ProfileLayout::ForDataDir(dir.path()))->size(), 1u);
}

// An install from before profiles: a store written by the app as it was, with stars, a bought
// item and a narrator, and a paintings folder with a painting and its thumbnail.
TEST(ProfileMigration, AnInstallFromBeforeProfilesBecomesTheFirstChildsWithNothingMoved) {
  TempDir dir;
  const fs::path prefs = dir.path() / "prefs.db";
  const fs::path paintings = dir.path() / "paintings";
  {
    auto store = PreferenceStore::Open(prefs);
    Set(*store, kTotalStarCollected, 17);
    Set(*store, kVoiceActor, 2);
    Set(*store, UnlockedItemKey("Page Kucing"), "unlock");
    store->Save();
  }
  fs::create_directories(paintings);
  std::ofstream(paintings / "kucing.png", std::ios::binary) << "painting bytes";
  std::ofstream(paintings / "kucing_thumb.png", std::ios::binary) << "thumbnail bytes";
  // Taken after the store above has been saved and closed, so the bytes are final and any later
  // difference comes from the profiles.
  const std::string prefsBefore = ReadAll(prefs);

  auto p = Profiles::Open(ProfileLayout::ForDataDir(dir.path()));
  ASSERT_EQ(p->size(), 1u);
  EXPECT_EQ(p->currentId(), 1);
  // The name made up for the first child must pass the same check as a typed one.
  EXPECT_TRUE(Profiles::CheckName(p->current().name).empty());
  EXPECT_EQ(p->PrefsFileOf(1), prefs);
  EXPECT_EQ(p->PaintingsFolderOf(1), paintings);
  // Opening moved and wrote nothing.
  EXPECT_FALSE(fs::exists(dir.path() / "profiles.json"));
  EXPECT_EQ(ReadAll(prefs), prefsBefore);

  // A second child is added: the first child's files stay where and as they were.
  const auto ali = p->Add("Ali", Arnab());
  ASSERT_TRUE(ali.ok) << ali.reason;
  // The list file first appears with the first edit; until then an old install looks the same on
  // disk.
  EXPECT_TRUE(fs::exists(dir.path() / "profiles.json"));
  EXPECT_EQ(ReadAll(prefs), prefsBefore);
  EXPECT_EQ(ReadAll(paintings / "kucing.png"), "painting bytes");
  EXPECT_EQ(ReadAll(paintings / "kucing_thumb.png"), "thumbnail bytes");
  // Opened after the byte comparisons, so that opening the store can't affect them.
  auto first = PreferenceStore::Open(p->PrefsFileOf(1));
  EXPECT_EQ(Get(*first, kTotalStarCollected), 17);
  EXPECT_EQ(Get(*first, kVoiceActor), 2);
  EXPECT_TRUE(first->HasKey(UnlockedItemKey("Page Kucing").name));
  // Adding a child does not create their store; the file is made when the store is first opened.
  EXPECT_FALSE(fs::exists(p->PrefsFileOf(ali.id)));
}

TEST(ProfileMigration, APrefsFileNamedOnTheCommandLineIsTheFirstChildsStore) {
  TempDir dir;
  const fs::path prefs = dir.path() / "run.db";
  auto p = Profiles::Open(ProfileLayout::ForPrefsFile(prefs));
  EXPECT_EQ(p->PrefsFileOf(1), prefs);
  EXPECT_TRUE(p->PaintingsFolderOf(1).empty());  // the painting store's own default
  const int ali = p->Add("Ali", Arnab()).id;
  // The store's path is the children folder, then the id, then the file, so two steps up reach the
  // folder named after the prefs file.
  EXPECT_EQ(p->PrefsFileOf(ali).parent_path().parent_path(), dir.path() / "run.db-children");
  EXPECT_EQ(Profiles::Open(ProfileLayout::ForPrefsFile(prefs))->size(), 2u);
}

TEST(ProfileMigration, AnUnusableListIsMovedAsideAndTheFirstChildGoesOn) {
  // In turn: text that is not JSON, no children, an id of 0, one id used twice, and seven children
  // where six are allowed. One such fault rejects the whole list, unlike an odd name or avatar,
  // which is repaired in place.
  const char* lists[] = {
      "{ not json",
      R"({"children": []})",
      R"({"children": [{"id": 1, "name": "A"}, {"id": 0, "name": "B"}]})",
      R"({"children": [{"id": 2, "name": "A"}, {"id": 2, "name": "B"}]})",
      R"({"children": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}, {"id": 3, "name": "C"},
          {"id": 4, "name": "D"}, {"id": 5, "name": "E"}, {"id": 6, "name": "F"},
          {"id": 7, "name": "G"}]})",
  };
  for (const char* text : lists) {
    SCOPED_TRACE(text);
    // A fresh folder for each case, so the count of files moved aside starts at zero every time.
    TempDir dir;
    const auto layout = ProfileLayout::ForDataDir(dir.path());
    std::ofstream(layout.list) << text;
    std::string notice;
    auto p = Profiles::Open(layout, &notice);
    ASSERT_EQ(p->size(), 1u);
    EXPECT_EQ(p->currentId(), 1);
    EXPECT_NE(notice.find("moved to"), std::string::npos) << notice;
    EXPECT_FALSE(fs::exists(layout.list));
    int aside = 0;
    // rfind with position 0 tests for a prefix. The dot at its end leaves out profiles.json
    // itself, so just the renamed copy is counted.
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("profiles.json.", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
  }
}

TEST(ProfileMigration, AnEntryWithANameTheAppWouldNotWriteKeepsTheChild) {
  TempDir dir;
  const auto layout = ProfileLayout::ForDataDir(dir.path());
  std::ofstream(layout.list) << R"({"current": 3, "children": [
      {"id": 1, "name": "Nur Aisyah Binti Al Hassan", "avatar": "words/kucing"},
      {"id": 3, "name": "", "avatar": "pictures/elsewhere"},
      {"id": 4, "name": "Ali\u0001", "avatar": "words/arnab"}]})";
  std::string notice;
  auto p = Profiles::Open(layout, &notice);
  // Repaired entries raise no notice, and the list is not moved aside.
  EXPECT_TRUE(notice.empty()) << notice;
  ASSERT_EQ(p->size(), 3u);
  EXPECT_EQ(p->children()[0].name, "Nur Aisyah Binti Al");  // cut to 20, the last a space
  // An empty name, or one with a control character, becomes Anak and the child's id. The id itself
  // is kept, so the child still finds their own files.
  EXPECT_EQ(p->children()[1].name, "Anak 3");
  EXPECT_EQ(p->children()[1].avatar, Profiles::AvatarChoices().front());
  EXPECT_EQ(p->children()[2].name, "Anak 4");
  EXPECT_EQ(p->currentId(), 3);
  // The new id lies above the highest in the list, 4; the gap at 2 is not filled.
  EXPECT_GT(p->Add("Siti", Kucing()).id, 4);
}

TEST(ProfileMigration, AFolderLeftUnderAnIdIsNeverAdoptedByANewChild) {
  TempDir dir;
  const auto layout = ProfileLayout::ForDataDir(dir.path());
  // A folder for id 2 with no list naming its owner. A second child would otherwise get 2, and
  // with it someone else's paintings.
  fs::create_directories(layout.othersRoot / "2" / "paintings");
  auto p = Profiles::Open(layout);
  const auto r = p->Add("Ali", Arnab());
  ASSERT_TRUE(r.ok);
  EXPECT_NE(r.id, 2);
}

TEST(ProfileFiles, AListThatCannotBeWrittenLeavesTheEditUndone) {
  TempDir dir;
  const auto layout = ProfileLayout::ForDataDir(dir.path());
  auto p = Profiles::Open(layout);
  ASSERT_TRUE(p->Add("Ali", Arnab()).ok);
  // A folder where the list goes: no rename can replace it, whoever runs the test.
  fs::remove(layout.list);
  // The x inside keeps the folder from being empty, so a plain remove of the list's path fails
  // too.
  fs::create_directories(layout.list / "x");
  const auto r = p->Add("Siti", Kucing());
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.empty());
  EXPECT_FALSE(p->writeError().empty());
  // Siti is taken out of memory again, so what the app shows agrees with what it could keep.
  EXPECT_EQ(p->size(), 2u);
  // Id 2 is Ali, the first child added to a new list.
  EXPECT_FALSE(p->Remove(2).ok) << "a removal that cannot be kept is not made";
  EXPECT_NE(p->Find(2), nullptr);

  fs::remove_all(layout.list);
  // The same object can save again once the path is free. It writes the whole list, so Ali is back
  // on disk although the file that held him was deleted.
  ASSERT_TRUE(p->Add("Siti", Kucing()).ok);
  const auto reopened = Profiles::Open(layout);
  ASSERT_EQ(reopened->size(), 3u);
  EXPECT_EQ(reopened->children()[2].name, "Siti");
}

}  // namespace
}  // namespace taman::testing
