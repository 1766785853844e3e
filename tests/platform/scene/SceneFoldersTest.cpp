// The scene list names a scene by name; its file is scenes/<name>.json or, for a folder the list
// names in "folders", <folder>/<name>/scene.json.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {
namespace {

namespace fs = std::filesystem;

// Builds a small asset tree for each test and removes it afterwards. The process id in the
// folder's name keeps test programs that run side by side apart. The scene "both" exists beside
// the list and in kits with differently named objects, so the object that turns up tells which
// file was read.
class SceneFolders : public ::testing::Test {
 protected:
  SceneFolders()
      : root_(fs::temp_directory_path() / ("taman-scene-folders-" + std::to_string(::getpid()))) {
    // An earlier process with the same id may have left its folder behind; remove_all accepts a
    // path that does not exist.
    fs::remove_all(root_);
    Write("scenes/flat.json", R"({"objects": [{"name": "Flat"}]})");
    Write("scenes/both.json", R"({"objects": [{"name": "FlatBoth"}]})");
    Write("kits/boxed/scene.json", R"({"objects": [{"name": "Boxed"}]})");
    Write("kits/both/scene.json", R"({"objects": [{"name": "BoxedBoth"}]})");
  }
  ~SceneFolders() override { fs::remove_all(root_); }

  void Write(const std::string& relative, const std::string& text) {
    // An ofstream does not create folders, so the parents have to exist before the file is opened.
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }

  fs::path root_;
};

struct ListCase {
  const char* what;
  const char* list;
  const char* scene;
  const char* file;    // the file the list gives that scene
  const char* object;  // the object the scene brings, or "" when the load is refused
};

TEST_F(SceneFolders, ANameIsFoundInItsFolderOrBesideTheList) {
  const ListCase cases[] = {
      {"a scene in a listed folder", R"({"folders": ["kits"], "scenes": ["boxed"]})", "boxed",
       "kits/boxed/scene.json", "Boxed"},
      {"a scene beside the list", R"({"folders": ["kits"], "scenes": ["flat"]})", "flat",
       "scenes/flat.json", "Flat"},
      {"the folder is looked in first", R"({"folders": ["kits"], "scenes": ["both"]})", "both",
       "kits/both/scene.json", "BoxedBoth"},
      {"a folder not listed is not looked in", R"({"scenes": ["boxed"]})", "boxed",
       "scenes/boxed.json", ""},
      {"a listed folder that is missing is passed over",
       R"({"folders": ["none", "kits"], "scenes": ["boxed"]})", "boxed", "kits/boxed/scene.json",
       "Boxed"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row overwrites the list of the row before, and a new World then reads it, so no scene
    // or object carries over.
    Write("scenes/scenes.json", c.list);
    World w(root_.string());
    std::string error;
    ASSERT_TRUE(w.scenes().LoadSceneList(&error)) << error;
    ASSERT_EQ(w.scenes().sceneList().size(), 1u);
    // In the unlisted row this is scenes/boxed.json, a file that does not exist: the list still
    // loads, and only LoadNow below fails.
    EXPECT_EQ(w.scenes().sceneList()[0].file, c.file);
    const bool loaded = w.scenes().LoadNow(c.scene);
    if (*c.object) {
      EXPECT_TRUE(loaded) << w.scenes().lastError();
      EXPECT_NE(w.Find(c.object), nullptr);
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(w.scenes().lastError(),
                std::string("scene error: ") + c.file + ": no such file under the asset folders");
    }
  }
}

TEST_F(SceneFolders, AFolderListThatIsNoListOfNamesIsRefused) {
  // The number in the second error is the entry's index from 0: "kits" is entry 0 and passes, 3 is
  // entry 1 and is named.
  const struct {
    const char* list;
    const char* error;  // after the list's path
  } cases[] = {
      {R"({"folders": "kits", "scenes": ["boxed"]})",
       ": /folders: expected an array of folder names"},
      {R"({"folders": ["kits", 3], "scenes": ["boxed"]})", ": /folders/1: expected a folder name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    Write("scenes/scenes.json", c.list);
    World w(root_.string());
    std::string error;
    // One bad entry refuses the whole list, even when a good folder name comes before it.
    EXPECT_FALSE(w.scenes().LoadSceneList(&error));
    EXPECT_EQ(error, (root_ / "scenes/scenes.json").string() + c.error);
  }
}

}  // namespace
}  // namespace taman
