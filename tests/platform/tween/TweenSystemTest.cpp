/*
 * Checks tweens started from code through the World's TweenSystem, which need no component: they
 * move, scale, rotate or fade an object, after a delay if one is given, and call back when done.
 * Most tests pass a callback that records the frame number, step the world, and compare the
 * recorded frames with duration times frame rate. Between them they fix when a tween ends, where
 * it starts from, and what happens when it is paused, killed or loses its target. Ends brought
 * about in those ways are silent, so the recorded frames must not include them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/tween/TweenSystem.hpp"

namespace taman {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class TweenSystemTest : public ::testing::Test {
 protected:
  // Has to stay the first member: letter and tweens below are references taken from it while the
  // fixture is built.
  World world;
  SceneObject& letter = world.CreateObject("Letter");
  TweenSystem& tweens = world.tweens();
  std::vector<std::uint64_t> completions;  // frame numbers of completion callbacks

  // Makes a callback that appends the current frame number, so one vector tells both how many
  // tweens completed and when.
  std::function<void()> Note() {
    return [this] { completions.push_back(world.time().frameCount); };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
};

TEST_F(TweenSystemTest, ATweenEndsOnTheFirstFrameAtWhichItsTimeHasPassed) {
  struct Case {
    float dt, duration;
    int frame;
  };
  // Where the duration is no whole number of steps, the tween ends on the first step past it: 0.6
  // seconds at 0.25 a step is still running at 0.5 and ends on frame 3, at 0.75.
  const Case cases[] = {
      {1 / 60.0f, 1, 60},    {1 / 60.0f, 0.2f, 12},
      {0.1f, 0.3f, 3},  // 3 x 0.1f falls a hair short of 0.3f: the microsecond of slack counts
      {1 / 30.0f, 0.5f, 15}, {0.25f, 0.6f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    World w;
    SceneObject& o = w.CreateObject("o");
    std::uint64_t endedOn = 0;
    w.tweens().MoveTo(o, {1, 0, 0}, c.duration, 0, [&] { endedOn = w.time().frameCount; });
    // The two extra frames let a tween that ends a little late report its real frame instead of 0.
    for (int f = 0; f < c.frame + 2; ++f) w.Step(c.dt);
    EXPECT_EQ(endedOn, static_cast<std::uint64_t>(c.frame));
  }
}

TEST_F(TweenSystemTest, MoveToAtSpeedArrivesAfterDistanceOverSpeed) {
  struct Case {
    Vector3 to;
    float speed;
    float delay;
    int arrival;  // frame
  };
  // Frames are 60 * (delay + distance / speed): 6 units at 3 a second take 2 seconds, and with the
  // half second of delay that makes 150.
  const Case cases[] = {
      {{3, 4, 0}, 5, 0, 60},      // 5 units at 5/s
      {{3, 0, 0}, 3, 0, 60},      // the steering game's 3 units per second
      {{0, 6, 0}, 3, 0.5f, 150},  // the delay comes first
      {{0, 0, 0}, 3, 0, 1},       // already there: done on the next frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrival);
    World w;
    SceneObject& o = w.CreateObject("o");
    std::uint64_t arrived = 0;
    w.tweens().MoveToAtSpeed(o, c.to, c.speed, c.delay, [&] { arrived = w.time().frameCount; });
    for (int f = 1; f < c.arrival; ++f) w.Step(kDt);
    EXPECT_EQ(arrived, 0u);
    w.Step(kDt);
    EXPECT_EQ(arrived, static_cast<std::uint64_t>(c.arrival));
    EXPECT_EQ(o.position(), c.to);
  }
}

TEST_F(TweenSystemTest, MoveToAtSpeedMeasuresFromWhereTheObjectIsWhenTheDelayEnds) {
  tweens.MoveToAtSpeed(letter, {6, 0, 0}, 3, 0.5f, Note());
  Frames(15);
  letter.SetPosition({3, 0, 0});  // moved by something else during the delay
  // The remaining 3 units take a second after the delay, so the move ends on frame 30 + 60 = 90.
  // Measured from the old place, 6 units would have lasted until frame 150.
  Frames(15 + 59);
  EXPECT_TRUE(completions.empty());
  Frames(1);
  EXPECT_EQ(completions, (std::vector<std::uint64_t>{90}));
}

TEST_F(TweenSystemTest, MoveToEndsOnTheWorldPointUnderAMovedParent) {
  SceneObject& parent = world.CreateObject("Answers");
  parent.SetPosition({10, 0, 0});
  parent.SetLocalScale({2, 2, 1});
  // With false the letter keeps its local position of 0 and so jumps to the parent's 10 in the
  // world. That is where the move starts, and halfway to 12 is 11.
  letter.SetParent(&parent, false);
  tweens.MoveTo(letter, {12, 4, 0}, 0.5f, 0, Note());
  Frames(15);
  EXPECT_NEAR(letter.position().x, 11, 1e-4);
  EXPECT_NEAR(letter.position().y, 2, 1e-4);
  Frames(15);
  EXPECT_EQ(completions, (std::vector<std::uint64_t>{30}));
  EXPECT_NEAR(letter.position().x, 12, 1e-5);
  EXPECT_NEAR(letter.position().y, 4, 1e-5);
  // The parent stands at 10 with a scale of 2, so world 12 is (12 - 10) / 2 = 1 in local terms.
  EXPECT_NEAR(letter.localPosition().x, 1, 1e-5);
}

TEST_F(TweenSystemTest, ACallbackRunsInTheFrameItEndsAndWhatItStartsMovesFromTheNext) {
  tweens.MoveTo(letter, {1, 0, 0}, 1, 0, [this] {
    completions.push_back(world.time().frameCount);
    // Started from inside a callback, while the system is in the middle of its own step. The new
    // move must not advance in that step, so it ends 60 frames later, on frame 120.
    tweens.MoveTo(letter, {1, 1, 0}, 1, 0, Note());
  });
  Frames(60);
  EXPECT_EQ(letter.position(), (Vector3{1, 0, 0})) << "the second move has not moved yet";
  Frames(1);
  EXPECT_NEAR(letter.position().y, 1 / 60.0f, 1e-5);
  Frames(59);
  EXPECT_EQ(completions, (std::vector<std::uint64_t>{60, 120}));
  EXPECT_EQ(letter.position(), (Vector3{1, 1, 0}));
}

TEST_F(TweenSystemTest, PauseEndsCodeTweensWhereTheyAreAndANewMoveStartsFromThere) {
  tweens.MoveToAtSpeed(letter, {6, 0, 0}, 3, 0, Note());
  Frames(30);
  // For a tween started from code a pause is the end: it stops at 30 frames of 3 units a second,
  // 1.5, and does not go on later.
  tweens.Pause(letter);
  EXPECT_NEAR(letter.position().x, 1.5f, 1e-5);
  tweens.MoveToAtSpeed(letter, {1.5f, 3, 0}, 3, 0, Note());
  Frames(59);
  EXPECT_TRUE(completions.empty());
  Frames(1);
  EXPECT_EQ(completions, (std::vector<std::uint64_t>{90})) << "only the new move completes";
  EXPECT_EQ(letter.position(), (Vector3{1.5f, 3, 0}));
  // The first move would have ended on frame 120; running on to 210 shows that it never calls
  // back.
  Frames(120);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(TweenSystemTest, KillEndsOneCodeTweenSilently) {
  TweenHandle move = tweens.MoveTo(letter, {1, 0, 0}, 1, 0, Note());
  TweenHandle grow = tweens.ScaleTo(letter, {2, 2, 2}, 1, 0, Note());
  Frames(30);
  EXPECT_TRUE(tweens.IsRunning(move));
  tweens.Kill(move);
  EXPECT_FALSE(tweens.IsRunning(move));
  Frames(30);
  EXPECT_EQ(completions, (std::vector<std::uint64_t>{60}));
  // Killing the move leaves the letter where it was at frame 30, neither sent back nor carried to
  // the end.
  EXPECT_NEAR(letter.position().x, 0.5f, 1e-5);
  EXPECT_EQ(letter.localScale(), (Vector3{2, 2, 2}));
  // A handle may still be asked about after its tween has ended by itself.
  EXPECT_FALSE(tweens.IsRunning(grow));
}

TEST_F(TweenSystemTest, ADestroyedTargetEndsItsTweensSilently) {
  SceneObject& child = world.CreateObject("Glyph", &letter);
  tweens.MoveTo(letter, {1, 0, 0}, 1, 0, Note());
  tweens.FadeTo(child, 0, 1, 0, Note());
  child.AddComponent<VectorRenderer>();
  Frames(30);
  world.Destroy(letter);  // and its child with it
  // One frame after the Destroy both tweens must be gone, the child's fade included, though only
  // the parent was named.
  Frames(1);
  EXPECT_EQ(tweens.runningCount(), 0u);
  Frames(60);
  EXPECT_TRUE(completions.empty());
}

TEST_F(TweenSystemTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  SceneObject& other = world.CreateObject("Other");
  // The exception must stay with this tween: the other one ends on the same frame and still has to
  // call back.
  tweens.MoveTo(letter, {1, 0, 0}, 0.5f, 0, [] { throw std::runtime_error("boom"); });
  tweens.MoveTo(other, {1, 0, 0}, 0.5f, 0, Note());
  Frames(30);
  EXPECT_EQ(completions, (std::vector<std::uint64_t>{30}));
  EXPECT_TRUE(world.log().Contains("tween onComplete: boom"));
}

TEST_F(TweenSystemTest, ScaleRotateAndFadeToReachTheirValues) {
  auto& picture = letter.AddComponent<VectorRenderer>();
  tweens.ScaleTo(letter, {0, 0, 0}, 0.5f);
  // The angles are followed as plain numbers, so 360 is a full turn and is not wrapped to 0 at the
  // end.
  tweens.RotateTo(letter, {0, 0, 360}, 1);
  // The last argument is the delay: 15 frames of waiting and 15 of fading, so the alpha reaches
  // 0.5 on frame 30.
  tweens.FadeTo(letter, 0.5f, 0.25f, 0.25f);
  Frames(15);
  EXPECT_EQ(picture.color.a, 1) << "still in its delay";
  Frames(15);
  EXPECT_EQ(picture.color.a, 0.5f);
  EXPECT_EQ(letter.localScale(), (Vector3{0, 0, 0}));
  EXPECT_NEAR(letter.localEulerAngles().z, 180, 1e-3) << "a full turn, not the short way";
  Frames(30);
  EXPECT_EQ(letter.localEulerAngles().z, 360);
}

}  // namespace
}  // namespace taman
