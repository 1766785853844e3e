/*
 * Steps a World by hand and checks on which frame coroutine routines begin, resume and end.
 * StartRoutine runs a routine up to its first wait within the call; what follows a wait needs
 * World::Step, here through Frames. Runner's routines write to a trace, mostly with the frame
 * number, so order and timing can be compared together.
 */
#include "platform/TimedRoutine.hpp"

#include <gtest/gtest.h>

#include "platform/TypeRegistry.hpp"
#include "platform/World.hpp"

namespace taman {
namespace {

// The expected frame numbers rest on this step: 0.1 s is 6 frames, 0.25 s is 15 and 0.5 s is 30.
constexpr float kDt = 1.0f / 60.0f;

struct Runner : Component {
  std::vector<std::string> trace;
  // The tag is taken by value so that the routine owns it; a reference to the caller's temporary
  // would dangle after the wait.
  TimedRoutine Waits(double seconds, std::string tag) {
    trace.push_back(tag + ":begin@" + std::to_string(world().time().frameCount));
    co_await Wait(seconds);
    trace.push_back(tag + ":end@" + std::to_string(world().time().frameCount));
  }
  TimedRoutine Outer() {
    trace.push_back("outer:begin");
    co_await Waits(0.1, "inner");
    trace.push_back("outer:after@" + std::to_string(world().time().frameCount));
  }
  TimedRoutine Instant() {
    trace.push_back("instant");
    co_return;
  }
  TimedRoutine OuterOfInstant() {
    co_await Instant();
    trace.push_back("after-instant@" + std::to_string(world().time().frameCount));
  }
  TimedRoutine Loop(int* counter) {
    while (true) {
      ++*counter;
      // Even a wait of zero gives up the frame; without it the loop would never return.
      co_await Wait(0);
    }
  }
  void Tick() { trace.push_back("tick@" + std::to_string(world().time().frameCount)); }
  static void Describe(TypeBuilder<Runner>& t) { t.Operation("Tick", &Runner::Tick); }
};
TAMAN_REGISTER_COMPONENT(Runner);

class RoutineTest : public ::testing::Test {
 protected:
  World world;
  // Declared after world, because members are built in order and this one needs it.
  Runner& runner = world.CreateObject("r").AddComponent<Runner>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
};

TEST_F(RoutineTest, WaitEndsOnTheFirstFrameItsTimeHasPassed) {
  Frames(1);  // frame 1, inside the world's time
  runner.StartRoutine(runner.Waits(0.2, "w"));
  EXPECT_EQ(runner.trace, std::vector<std::string>{"w:begin@1"});  // first step ran at once
  // Frame 12 is 11 steps after the start, about 0.183 s, so the wait still holds.
  Frames(11);
  EXPECT_EQ(runner.trace.size(), 1u);
  Frames(1);  // the twelfth frame after the start meets 0.2 s
  EXPECT_EQ(runner.trace.back(), "w:end@13");
}

TEST_F(RoutineTest, ZeroWaitLastsOneFrameEvenWhenStartedMidFrame) {
  int count = 0;
  runner.StartRoutine(runner.Loop(&count));
  EXPECT_EQ(count, 1);
  Frames(1);
  EXPECT_EQ(count, 2);
  Frames(3);
  EXPECT_EQ(count, 5);
}

TEST_F(RoutineTest, RoutinesOfOneComponentRunSideBySide) {
  runner.StartRoutine(runner.Waits(0.5, "a"));
  runner.StartRoutine(runner.Waits(0.25, "b"));
  Frames(30);
  EXPECT_EQ(runner.trace,
            (std::vector<std::string>{"a:begin@0", "b:begin@0", "b:end@15", "a:end@30"}));
}

TEST_F(RoutineTest, AwaitingAChildResumesTheParentWhenItEnds) {
  runner.StartRoutine(runner.Outer());
  Frames(6);
  EXPECT_EQ(runner.trace, (std::vector<std::string>{"outer:begin", "inner:begin@0", "inner:end@6",
                                                    "outer:after@6"}));
  runner.trace.clear();
  // The child ends without waiting, so the parent goes on within this call, still on frame 6.
  runner.StartRoutine(runner.OuterOfInstant());
  EXPECT_EQ(runner.trace, (std::vector<std::string>{"instant", "after-instant@6"}));
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutines) {
  runner.StartRoutine(runner.Waits(0.1, "w"));
  world.Destroy(runner.object());
  Frames(20);
  EXPECT_EQ(world.routines().waitingCount(), 0u);
}

TEST_F(RoutineTest, StopEndsOneRoutineAndStopAllEndsTheRest) {
  RoutineId a = runner.StartRoutine(runner.Waits(0.1, "a"));
  runner.StartRoutine(runner.Waits(0.1, "b"));
  runner.StopRoutine(a);
  // Both would have ended on frame 6, so these frames would show it if the stopped one still ran.
  Frames(10);
  EXPECT_EQ(runner.trace.back(), "b:end@6");
  runner.StartRoutine(runner.Waits(0.1, "c"));
  runner.StopAllRoutines();
  Frames(10);
  EXPECT_EQ(runner.trace.back(), "c:begin@10");
}

TEST_F(RoutineTest, InvokeRepeatingCallsTheNamedOperation) {
  // The first call comes after 0.5 s, on frame 30, and then one every 0.25 s, or 15 frames.
  runner.InvokeRepeating("Tick", 0.5, 0.25);
  Frames(60);
  EXPECT_EQ(runner.trace, (std::vector<std::string>{"tick@30", "tick@45", "tick@60"}));
  runner.CancelInvoke();
  Frames(30);
  EXPECT_EQ(runner.trace.size(), 3u);
}

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndEnds) {
  struct Bad : Component {
    TimedRoutine Go() {
      co_await Wait(0);
      throw std::runtime_error("clip 9 of 3");
    }
  };
  Bad& bad = world.CreateObject("bad").AddComponent<Bad>();
  bad.StartRoutine(bad.Go());
  // The routine throws when resumed after its wait, and the world must still step on.
  Frames(2);
  EXPECT_EQ(world.routines().waitingCount(), 0u);
  EXPECT_NE(world.log().lines().back().find("clip 9 of 3"), std::string::npos);
}

}  // namespace
}  // namespace taman
