// DontDestroy: the object survives loads from its first frame on, and every load of its scene adds
// one more survivor.
#include <gtest/gtest.h>

#include "ShellTestSupport.hpp"
#include "shell/DontDestroy.hpp"

namespace taman::testing {
namespace {

std::size_t CountNamed(World& w, std::string_view name) {
  std::size_t n = 0;
  for (const auto& root : w.roots())
    if (root->life().Alive() && root->name() == name) ++n;
  return n;
}

TEST_F(FixtureWorld, EachLoadOfTheSceneAddsAnotherSurvivor) {
  Load("survivor");
  Steps(1);
  Load("start");
  EXPECT_EQ(CountNamed(w, "Lantern"), 1u);
  EXPECT_EQ(w.Find("Marker survivor"), nullptr);
  Load("survivor");
  Steps(1);
  Load("menu");
  EXPECT_EQ(CountNamed(w, "Lantern"), 2u);
}

TEST_F(FixtureWorld, ALoadBeforeTheFirstFrameStillTakesIt) {
  Load("survivor");
  Load("start");
  EXPECT_EQ(CountNamed(w, "Lantern"), 0u);
}

}  // namespace
}  // namespace taman::testing
