// Everything a shipped scene names is there: every file path (pictures, clips, pages) resolves
// under the asset folders, every narration line exists in all three voices (the player swaps a
// line into the child's voice and falls back silently when that voice lacks it), and every scene a
// button or field opens is in the build's list. A failure names the scene file, where in it, and
// what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/VoiceActorManager.hpp"
#include "platform/Assets.hpp"
#include "platform/canvas/PageDescription.hpp"

namespace taman::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kAssets = fs::path(TAMAN_SOURCE_DIR) / "assets";

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A string value of a scene file, with where it sits ("/objects/3/components/0/picture").
struct Named {
  std::string where;
  std::string key;  // the field it is the value of; for an operation's argument, the operation
  std::string value;
};

void Collect(const Json& j, const std::string& where, const std::string& key,
             std::vector<Named>& out) {
  if (j.is_string()) {
    out.push_back({where, key, j.get<std::string>()});
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i)
      Collect(j[i], where + "/" + std::to_string(i), key, out);
  } else if (j.is_object()) {
    // An event binding's arguments are named by its operation.
    const std::string op =
        j.contains("op") && j["op"].is_string() ? j["op"].get<std::string>() : "";
    for (auto it = j.begin(); it != j.end(); ++it)
      Collect(it.value(), where + "/" + it.key(), it.key() == "args" && !op.empty() ? op : it.key(),
              out);
  }
}

struct SceneFile {
  fs::path file;
  std::vector<Named> strings;
};

class SceneReferences : public ::testing::Test {
 protected:
  SceneReferences() : assets({kAssets, fs::path(TAMAN_GENERATED_DIR)}) {
    std::ifstream list(kAssets / "scenes" / "scenes.json");
    const Json j = Json::parse(list, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "scenes/scenes.json is not valid JSON";
    std::vector<Named> entries;
    Collect(j, "", "", entries);
    // The scenes beside the list, and the activities' scenes each in its own folder.
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(kAssets / "scenes"))
      if (e.path().extension() == ".json" && e.path().filename() != "scenes.json")
        files.push_back(e.path());
    for (const fs::directory_entry& e : fs::directory_iterator(kAssets / "activities"))
      if (fs::is_regular_file(e.path() / "scene.json")) files.push_back(e.path() / "scene.json");
    for (const fs::path& file : files) {
      std::ifstream in(file);
      const Json scene = Json::parse(in, nullptr, false);
      EXPECT_FALSE(scene.is_discarded()) << file << " is not valid JSON";
      SceneFile f{file, {}};
      Collect(scene, "", "", f.strings);
      scenes.push_back(std::move(f));
    }
    for (const Named& n : entries)
      if (fs::is_regular_file(kAssets / "scenes" / (n.value + ".json")) ||
          fs::is_regular_file(kAssets / "activities" / n.value / "scene.json"))
        sceneNames.insert(n.value);
  }

  Assets assets;
  std::vector<SceneFile> scenes;
  std::set<std::string> sceneNames;  // listed names that have a file
};

TEST_F(SceneReferences, EveryFileAShippedSceneNamesIsThere) {
  ASSERT_FALSE(scenes.empty());
  int files = 0;
  for (const SceneFile& s : scenes)
    for (const Named& n : s.strings) {
      const bool isFile = EndsWith(n.value, ".svg") || EndsWith(n.value, ".wav") ||
                          EndsWith(n.value, ".json") || EndsWith(n.value, ".png") ||
                          EndsWith(n.value, ".ttf") || EndsWith(n.value, ".otf");
      if (!isFile) continue;
      ++files;
      const fs::path found = assets.Resolve(n.value);
      EXPECT_FALSE(found.empty()) << s.file.filename() << " at " << n.where << ": no file '"
                                  << n.value << "' under the asset folders";
      if (!found.empty() && EndsWith(n.value, ".json")) {
        std::string error;
        EXPECT_TRUE(PageDescription::Load(found, &error))
            << s.file.filename() << " at " << n.where << ": " << error;
      }
    }
  EXPECT_GT(files, 0) << "the walk found no file names at all";
}

TEST_F(SceneReferences, EveryNarrationLineIsSpokenByAllThreeVoices) {
  const std::string prefix = "audio/narration/";
  int lines = 0;
  for (const SceneFile& s : scenes)
    for (const Named& n : s.strings) {
      if (n.value.rfind(prefix, 0) != 0 || !EndsWith(n.value, ".wav")) continue;
      const fs::path rest = n.value.substr(prefix.size());  // <voice>/<line>.wav
      if (rest.parent_path().empty()) continue;             // a single clip of no narrator
      ++lines;
      for (const char* voice : VoiceActorManager::kVoiceFolders) {
        const std::string wanted = prefix + voice + "/" + rest.filename().string();
        EXPECT_FALSE(assets.Resolve(wanted).empty())
            << s.file.filename() << " at " << n.where << ": '" << rest.filename().string()
            << "' has no clip in the voice " << voice << " (" << wanted << ")";
      }
    }
  EXPECT_GT(lines, 0) << "the walk found no narration at all";
}

TEST_F(SceneReferences, EverySceneAButtonOrFieldOpensIsInTheBuild) {
  ASSERT_FALSE(sceneNames.empty());
  int opened = 0;
  for (const SceneFile& s : scenes)
    for (const Named& n : s.strings) {
      const bool opensScene = n.key == "GoToScene" || n.key.rfind("LoadLevel", 0) == 0 ||
                              n.key == "sceneNameToLoad" || n.key == "SceneName";
      if (!opensScene) continue;
      ++opened;
      EXPECT_TRUE(sceneNames.count(n.value))
          << s.file.filename() << " at " << n.where << ": opens '" << n.value
          << "', which is not a scene of the build";
    }
  EXPECT_GT(opened, 0);
}

}  // namespace
}  // namespace taman::testing
