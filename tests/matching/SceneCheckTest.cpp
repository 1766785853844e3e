// Scenes the matching games cannot work with are refused at load with one error naming the file,
// the JSON path and what is wrong, and nothing of them is left in the world.
#include <string>

#include <gtest/gtest.h>

#include "MatchingTestKit.hpp"
#include "matching/MatchingBoard.hpp"

namespace taman::matchtest {
namespace {

class SceneCheckTest : public MatchingWorld {};

TEST_F(SceneCheckTest, FaultyScenesAreRefusedWithTheirFileAndPath) {
  struct Case {
    const char* file;
    const char* path;
    const char* problem;
  };
  const Case cases[] = {
      {"faulty_pool.json", "/objects/1/components/0",
       "sampleQuestions holds 2 pairs but the board has 3 rows"},
      {"faulty_untagged.json", "/objects/2/components/1",
       "its object must carry the tag \"MatchingItem\""},
      {"faulty_award.json", "/objects/1/components/0", "clipCompliment needs 4 clips, found 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_FALSE(
        w.scenes().LoadFile(std::string(TAMAN_TEST_DIR "/matching/scenes/") + c.file, "faulty"));
    const std::string error = w.scenes().lastError();
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_EQ(w.FindObjectOfType<MatchingBoard>(true), nullptr);
    EXPECT_EQ(w.FindObjectOfType<MatchingItem>(true), nullptr);
  }
}

TEST_F(SceneCheckTest, EveryFixtureOfTheListLoads) {
  for (const auto& entry : w.scenes().sceneList()) {
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(w.scenes().LoadNow(entry.name)) << w.scenes().lastError();
  }
}

}  // namespace
}  // namespace taman::matchtest
