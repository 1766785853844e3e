// Destroyer: an object removes itself at once, after 0.3 s or after a given time.
#include <gtest/gtest.h>

#include <functional>

#include "ShellTestSupport.hpp"
#include "shell/Destroyer.hpp"

namespace taman::testing {
namespace {

TEST_F(FixtureWorld, TheObjectGoesAtTheEndOfTheFrameItsWaitEnds) {
  const struct {
    const char* label;
    std::function<void(Destroyer&)> call;
    int framesAlive;  // frames after the call in which the object is still there at frame end
  } cases[] = {
      {"at once", [](Destroyer& d) { d.DestroyerItself(); }, 0},
      {"default 0.3 s", [](Destroyer& d) { d.DestroyerItselfAfterFewSecond(); }, 17},
      {"0.5 s", [](Destroyer& d) { d.DestroyerItselfAfterFewSecond(0.5f); }, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject& crate = w.CreateObject("Crate");
    w.CreateObject("Lid", &crate);
    Ref<SceneObject> ref = crate;
    Ref<SceneObject> lid = crate.child(0);
    c.call(crate.AddComponent<Destroyer>());
    Steps(c.framesAlive);
    EXPECT_TRUE(ref);
    Steps(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(lid) << "its children go with it";
  }
}

TEST_F(FixtureWorld, APendingWaitEndsQuietlyWhenTheObjectGoesFirst) {
  SceneObject& crate = w.CreateObject("Crate");
  crate.AddComponent<Destroyer>().DestroyerItselfAfterFewSecond(1.0f);
  ASSERT_EQ(w.routines().waitingCount(), 1u);
  w.Destroy(crate);
  Steps(2);  // gone at the end of the first frame; its routine is dropped in the next
  EXPECT_EQ(w.routines().waitingCount(), 0u) << "ended long before its 1 s wait";
  Steps(70);
  EXPECT_TRUE(w.log().lines().empty());
}

}  // namespace
}  // namespace taman::testing
