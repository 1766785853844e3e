// Each activity is a folder under assets/activities/: its scene, its manifest (title, home tile,
// the decks it is made from) and its end-to-end scripts. The folders are what the scene list, the
// decks tool and the e2e registration read, so a folder that does not fit them fails here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "DecksTestSupport.hpp"
#include "platform/World.hpp"
#include "shell/ActivityTiles.hpp"

namespace taman::testing {
namespace {

namespace fs = std::filesystem;

Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return Json::parse(in, nullptr, /*allow_exceptions=*/false);
}

TEST(ActivityFolders, EachFolderHasAListedSceneAndAManifestThatFits) {
  const Json list = ReadJson(kAssets / "scenes" / "scenes.json");
  ASSERT_TRUE(list.is_object()) << "scenes/scenes.json is not valid JSON";
  EXPECT_EQ(list.value("folders", Json::array()), Json::array({"activities"}));
  std::set<std::string> listed;
  for (const Json& n : list.at("scenes")) listed.insert(n.get<std::string>());
  std::set<std::string> folders;
  World world(kAssets.string());
  for (const fs::directory_entry& e : fs::directory_iterator(kAssets / "activities")) {
    const std::string name = e.path().filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(e.is_directory()) << "only folders belong under assets/activities";
    folders.insert(name);
    EXPECT_TRUE(listed.count(name)) << "the folder is not in scenes/scenes.json";
    EXPECT_TRUE(fs::is_regular_file(e.path() / "scene.json"));
    // A scene of that name beside the list would be passed over: one of the two is stale.
    EXPECT_FALSE(fs::exists(kAssets / "scenes" / (name + ".json")));
    const Json manifest = ReadJson(e.path() / "activity.json");
    ASSERT_TRUE(manifest.is_object()) << "activity.json is not a JSON object";
    EXPECT_FALSE(manifest.value("title", std::string()).empty()) << "no title";
    // Its home tile, read as home reads it: one picture or one text, and the looks it may set.
    try {
      (void)ReadActivityTile(world, e.path() / "activity.json");
    } catch (const SceneError& error) {
      ADD_FAILURE() << error.what();
    }
  }
  // The activities the home screen and the e2e scripts lean on are folders.
  for (const char* name : {"kenal huruf rumi", "siapa saya", "padankan huruf", "kumpul huruf",
                           "menu mewarna", "buku menulis"})
    EXPECT_TRUE(folders.count(name)) << name;
}

// Every kind of cards the tool makes is shipped in some activity, from the table it reads.
TEST(ActivityFolders, TheDecksOfTheManifestsCoverEveryKindOfCards) {
  std::set<DeckKind> kinds;
  for (const DeckEntry& e : Shipped()) {
    kinds.insert(e.kind);
    EXPECT_TRUE(fs::is_regular_file(kAssets / "content" / e.table)) << e.scene << ": " << e.table;
    EXPECT_TRUE(fs::is_regular_file(kAssets / e.File())) << e.scene;
  }
  for (DeckKind k :
       {DeckKind::Jawi, DeckKind::Hijaiyah, DeckKind::Rumi, DeckKind::Nombor, DeckKind::Warna,
        DeckKind::Kata, DeckKind::WordQuiz, DeckKind::LetterQuiz, DeckKind::ColourQuiz,
        DeckKind::WordBoard, DeckKind::JawiBoard, DeckKind::LetterBoard})
    EXPECT_TRUE(kinds.count(k)) << "no activity ships deck kind " << static_cast<int>(k);
}

class ActivityManifests : public ::testing::Test {
 protected:
  ActivityManifests()
      : root_(fs::temp_directory_path() / ("taman-manifests-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
  }
  ~ActivityManifests() override { fs::remove_all(root_); }
  void Activity(const std::string& name, const std::string& manifest) {
    fs::create_directories(root_ / "activities" / name);
    std::ofstream(root_ / "activities" / name / "activity.json") << manifest;
  }
  fs::path root_;
};

TEST_F(ActivityManifests, AManifestGivesItsDecksInFolderOrder) {
  Activity("b quiz", R"({"title": "B", "decks": [{"cards": "letter quiz", "table": "rumi.tsv",
      "component": "GameManagerSiapaSaya", "field": "flashCard", "modeField": "gameType",
      "mode": "bigAlphabet"}]})");
  Activity("a board", R"({"title": "A", "decks": [{"cards": "word board", "table": "kata.tsv",
      "component": "MiniGamePadankanPerkataan", "field": "sampleQuestions"}]})");
  Activity("c no decks", R"({"title": "C"})");
  const std::vector<DeckEntry> decks = decks::ShippedDecks(root_);
  ASSERT_EQ(decks.size(), 2u);
  EXPECT_EQ(decks[0].scene, "a board");
  EXPECT_EQ(decks[0].kind, DeckKind::WordBoard);
  EXPECT_EQ(decks[0].modeField, "") << "a board plays no mode";
  EXPECT_EQ(decks[1].kind, DeckKind::LetterQuiz);
  EXPECT_EQ(decks[1].mode, "bigAlphabet");
  EXPECT_EQ(decks[1].File(), fs::path("activities/b quiz/scene.json"));
}

TEST_F(ActivityManifests, AManifestTheToolCannotReadIsRefusedByName) {
  const struct {
    const char* manifest;
    const char* error;  // after the manifest's path
  } cases[] = {
      {"{\"title\": ", ": not valid JSON"},
      {R"({"decks": {"cards": "kata"}})", ": decks: expected an array"},
      {R"({"decks": [{"cards": "kata", "component": "GameManager", "field": "flashCard"}]})",
       ": a deck needs a text 'table'"},
      {R"({"decks": [{"cards": "sticker", "table": "kata.tsv", "component": "X", "field": "y"}]})",
       ": no kind of cards called 'sticker'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manifest);
    fs::remove_all(root_);
    Activity("one", c.manifest);
    EXPECT_EQ(Refusal([&] { (void)decks::ShippedDecks(root_); }),
              (root_ / "activities/one/activity.json").string() + c.error);
  }
  fs::remove_all(root_);
  fs::create_directories(root_ / "activities" / "bare");
  EXPECT_EQ(Refusal([&] { (void)decks::ShippedDecks(root_); }),
            (root_ / "activities/bare/activity.json").string() + ": cannot be read");
}

}  // namespace
}  // namespace taman::testing
