// Forest scenery: one colour pair picked at random, both parts from the same pair.
#include <gtest/gtest.h>

#include <set>

#include "PresentationTestSupport.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "presentation/ForestColor.hpp"

namespace taman::presentationtest {
namespace {

// Each seed builds a fresh world, and the pair is read after the first frame. The parent's colour
// gives the index into color1, and the child must carry color2 at that same index.
TEST(ForestColor, TintsBothPartsFromOnePair) {
  std::set<std::size_t> picked;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    auto w = MakeWorld(1280, 720, seed);
    ASSERT_TRUE(LoadFixture(*w, "forest"));
    SceneObject& forest = *w->Find("Forest");
    const ForestColor& fc = *forest.GetComponent<ForestColor>();
    Steps(*w, 1);
    const Color top = forest.GetComponent<VectorRenderer>()->color;
    const Color trees = w->Find("Forest/Trees")->GetComponent<VectorRenderer>()->color;
    // Without a match i stops at the size, and the assertion ends the test before color2 is
    // indexed.
    std::size_t i = 0;
    while (i < fc.color1.size() && !(fc.color1[i] == top)) ++i;
    ASSERT_LT(i, fc.color1.size()) << "seed " << seed << ": not a colour of color1";
    EXPECT_EQ(trees, fc.color2[i])
        << "seed " << seed << ": the child's colour is from another pair";
    picked.insert(i);
  }
  // The sets must be equal, so a pair that never came up fails as well as an index above 2.
  EXPECT_EQ(picked, (std::set<std::size_t>{0, 1, 2}))
      << "every pair can come up, the extra one never";
}

TEST(ForestColor, ASceneWithTooFewSecondColoursIsRefused) {
  auto w = MakeWorld();
  // Calls the loader directly because LoadFixture would record the expected refusal as a test
  // failure.
  EXPECT_FALSE(
      w->scenes().LoadFile(TAMAN_TEST_DIR "/presentation/scenes/forest_short.json", "short"));
  EXPECT_NE(w->scenes().lastError().find("color2"), std::string::npos) << w->scenes().lastError();
}

}  // namespace
}  // namespace taman::presentationtest
