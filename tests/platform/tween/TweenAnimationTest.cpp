/*
 * Checks tweens that live on objects as TweenAnimation components: what they drive, when they end,
 * and how they are played, paused and restarted. A test sets a component's fields, calls Play on
 * it or plays it by id through world.tweens(), then steps the world and compares the object with a
 * value worked out by hand. A step is a sixtieth of a second, so a one-second tween takes 60
 * frames and is halfway at frame 30. End values are mostly compared exactly and values on the way
 * with a tolerance. The last test sets the same fields from scene JSON.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TweenWorld.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {
namespace {

class TweenAnimationTest : public test::TweenWorld {
 protected:
  // The base class is built before this member, so its world already exists when the object is
  // created.
  SceneObject& object = world.CreateObject("Card");
};

// The value a kind drives, read straight from the object.
Vector3 Driven(const SceneObject& o, TweenKind kind) {
  // A punch reads the property it kicks: punchScale shares the scale case, and punchPosition falls
  // to the default together with move. A fade puts its alpha in x, as from and to do, and needs a
  // Graphic on the object.
  switch (kind) {
    case TweenKind::scale:
    case TweenKind::punchScale:
      return o.localScale();
    case TweenKind::rotate:
      return o.localEulerAngles();
    case TweenKind::fade:
      return {o.GetComponent<Graphic>()->color.a, 0, 0};
    default:
      return o.localPosition();
  }
}

TEST_F(TweenAnimationTest, EveryKindAndEasingEndsExactlyOnItsLastFrame) {
  const TweenKind kinds[] = {TweenKind::move, TweenKind::scale,      TweenKind::rotate,
                             TweenKind::fade, TweenKind::punchScale, TweenKind::punchPosition};
  for (TweenKind kind : kinds) {
    // Easings are walked by number up to inOutBounce, so one placed after it in the enum would not
    // be covered.
    for (int e = 0; e <= static_cast<int>(TweenEase::inOutBounce); ++e) {
      SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + " easing " +
                   std::to_string(e));
      World w;
      SceneObject& o = w.CreateObject("o");
      // Gives the object a Graphic, whose alpha the fade case reads and drives.
      o.AddComponent<VectorRenderer>();
      o.SetLocalPosition({5, 5, 0});
      const bool punch = kind == TweenKind::punchScale || kind == TweenKind::punchPosition;
      const Vector3 from = kind == TweenKind::fade ? Vector3{0.2f, 0, 0} : Vector3{1, 2, 0};
      // For the punch kinds this is the size of the kick and not a place to end at, which is why
      // they are checked against base at the end.
      const Vector3 to = kind == TweenKind::fade ? Vector3{0.9f, 0, 0} : Vector3{3, -4, 0};
      auto& t = o.AddComponent<TweenAnimation>();
      t.tweenId = "t";
      t.kind = kind;
      t.from = from;
      t.to = to;
      t.fromCurrent = punch;  // a punch kicks from where the object is
      t.easing = static_cast<TweenEase>(e);
      std::uint64_t completedOn = 0;
      t.onComplete.AddListener([&] { completedOn = w.time().frameCount; });
      // Has to be read before Play, because an explicit start overwrites the driven value at once.
      const Vector3 base = Driven(o, kind);
      t.Play();
      if (!punch) {
        EXPECT_EQ(Driven(o, kind), from) << "an explicit start is applied at once";
      }
      // The duration is left at its default of one second, so after 59 steps the tween must still
      // run and its callback must not have been called.
      for (int i = 0; i < 59; ++i) w.Step(kDt);
      EXPECT_TRUE(t.isPlaying());
      EXPECT_EQ(completedOn, 0u);
      w.Step(kDt);
      EXPECT_FALSE(t.isPlaying());
      EXPECT_EQ(completedOn, 60u);
      // Compared exactly: the last frame has to land on the target itself, whatever the easing
      // curve or the summed steps come to.
      EXPECT_EQ(Driven(o, kind), punch ? base : to);
    }
  }
}

TEST_F(TweenAnimationTest, EasingShapesTheMiddleOfAMove) {
  struct Case {
    TweenEase ease;
    float half;  // the curve's value at t = 0.5
  };
  // At the midpoint an in curve and its out twin add up to 1: inBounce 0.234375 and outBounce
  // 0.765625, for example. The quadratic gives 0.5 * 0.5 = 0.25 and the sine 1 - cos(45 degrees),
  // about 0.2929.
  const Case cases[] = {
      {TweenEase::linear, 0.5f},          {TweenEase::inQuad, 0.25f},
      {TweenEase::outQuad, 0.75f},        {TweenEase::inOutQuad, 0.5f},
      {TweenEase::inCubic, 0.125f},       {TweenEase::outCubic, 0.875f},
      {TweenEase::inSine, 0.2928932f},    {TweenEase::outSine, 0.7071068f},
      {TweenEase::inBack, -0.0876975f},   {TweenEase::outBack, 1.0876975f},
      {TweenEase::inElastic, -0.015625f}, {TweenEase::outElastic, 1.015625f},
      {TweenEase::inBounce, 0.234375f},   {TweenEase::outBounce, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    World w;
    SceneObject& o = w.CreateObject("o");
    auto& t = AddTween(o, {}, TweenKind::move, {}, {10, 0, 0});
    t.easing = c.ease;
    t.Play();
    // 30 of the 60 frames bring t to 0.5. With inBack the object then stands at 10 * -0.0876975,
    // about -0.877, behind its start.
    for (int i = 0; i < 30; ++i) w.Step(kDt);
    // Overshooting curves go past the ends: values are not clamped.
    EXPECT_NEAR(o.localPosition().x, 10 * c.half, 1e-4);
  }
}

TEST_F(TweenAnimationTest, PlayAfterTheEndStartsOverWhileRestartRewindsARunningTween) {
  auto& t = AddTween(object, "move center", TweenKind::move, {0, 0, 0}, {1, 0, 0});
  world.tweens().Play(object, "move center");
  Frames(60);
  EXPECT_EQ(object.localPosition().x, 1);

  world.tweens().Play(object, "move center");  // finished: from the start
  EXPECT_EQ(object.localPosition().x, 0);
  Frames(30);
  EXPECT_NEAR(object.localPosition().x, 0.5f, 1e-5);

  // Playing a running tween must not rewind it: the next frame is the 31st of the same run, so x
  // is 31/60, where a rewound tween would show 1/60.
  world.tweens().Play(object, "move center");  // running: left alone
  Frames(1);
  EXPECT_NEAR(object.localPosition().x, 31 / 60.0f, 1e-5);

  world.tweens().Restart(object, "move center");  // rewound; a full second again
  EXPECT_EQ(object.localPosition().x, 0);
  EndsOnFrame(t, 60);
  EXPECT_EQ(object.localPosition().x, 1);
}

TEST_F(TweenAnimationTest, AStartTakenFromTheObjectIsKeptForLaterRuns) {
  object.SetLocalScale({1, 1, 1});
  // With relative set below, this is an offset from the start: 1 + 0.5 gives 1.5, and the 0 leaves
  // z at 1.
  auto& t = AddTween(object, "appear", TweenKind::scale, {}, {0.5f, 0.5f, 0});
  t.fromCurrent = true;
  t.relative = true;
  t.Play();
  Frames(60);
  EXPECT_EQ(object.localScale(), (Vector3{1.5f, 1.5f, 1}));
  // Again from the start it began at, not from where the first run left it.
  t.Restart();
  EXPECT_EQ(object.localScale(), (Vector3{1, 1, 1}));
  // Had the second run taken its start anew, it would have gone from 1.5 to 2.
  Frames(60);
  EXPECT_EQ(object.localScale(), (Vector3{1.5f, 1.5f, 1}));
}

TEST_F(TweenAnimationTest, DelayHoldsTheStartThenTheTweenRunsItsFullLength) {
  // Neither the start nor the end of the tween, so the jump to -5 on Play can be told from doing
  // nothing.
  object.SetLocalPosition({7, 0, 0});
  auto& t = AddTween(object, "move in", TweenKind::move, {-5, 0, 0}, {0, 0, 0});
  t.delay = 0.5f;
  t.Play();
  EXPECT_EQ(object.localPosition().x, -5) << "an explicit start shows during the delay";
  // These 30 frames use up the half second of delay exactly, and the object still stands at its
  // start.
  Frames(30);
  EXPECT_EQ(object.localPosition().x, -5);
  // The delay does not eat into the duration: a full 60 frames follow it, 90 in all.
  EndsOnFrame(t, 60);
  EXPECT_EQ(object.localPosition().x, 0);
}

TEST_F(TweenAnimationTest, PauseHoldsTheObjectAndPlayGoesOnFromThere) {
  auto& t = AddTween(object, "center", TweenKind::move, {0, 0, 0}, {1, 0, 0});
  AddTween(object, "other", TweenKind::scale, {1, 1, 1}, {2, 2, 2}).Play();
  t.Play();
  Frames(30);
  // Pause takes no id, so it reaches both tweens, while the Play below names one and wakes only
  // that.
  world.tweens().Pause(object);
  const Vector3 held = object.localPosition();
  const Vector3 heldScale = object.localScale();
  Frames(30);
  EXPECT_EQ(object.localPosition(), held);
  EXPECT_EQ(object.localScale(), heldScale) << "every tween of the object pauses";
  EXPECT_EQ(world.tweens().Play(object, "center"), 1);
  // 30 of the 60 frames ran before the pause, and the 30 spent paused do not count, so 30 are
  // left.
  EndsOnFrame(t, 30);
  EXPECT_EQ(object.localPosition().x, 1);
  EXPECT_NEAR(object.localScale().x, heldScale.x, 1e-6) << "the other one stays paused";
}

TEST_F(TweenAnimationTest, PlayAllReachesEveryTweenWithTheIdIncludingInactiveObjects) {
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B", &a);
  SceneObject& hidden = world.CreateObject("Hidden");
  SceneObject& gone = world.CreateObject("Gone");
  for (SceneObject* o : {&a, &b, &hidden, &gone})
    AddTween(*o, "scale out", TweenKind::scale, {1, 1, 1}, {0, 0, 0});
  // Sits on the same object as a matching tween, to show that PlayAll goes by the id and not by
  // the object.
  auto& other = AddTween(a, "wrong", TweenKind::move, {0, 0, 0}, {1, 0, 0});
  hidden.SetActive(false);
  world.DestroyImmediate(gone);

  // Four tweens were given the id and one went with its destroyed object, which leaves 3. The
  // hidden object counts, and it is scaled below like the others.
  EXPECT_EQ(world.tweens().PlayAll("scale out"), 3);
  EXPECT_FALSE(other.isPlaying());
  Frames(60);
  for (SceneObject* o : {&a, &b, &hidden}) EXPECT_EQ(o->localScale(), (Vector3{0, 0, 0}));
  EXPECT_EQ(world.tweens().PlayAll("no such id"), 0);
}

TEST_F(TweenAnimationTest, LoopsAndPingPong) {
  struct Case {
    TweenLoop loop;
    int loops;
    int probeFrame;
    float probeX;
    int endFrame;  // 0: never ends
    float endX;
  };
  // A pass takes 60 frames. The first pingPong row is probed at frame 75, 15 frames into the way
  // back, so x is 1 - 0.25 = 0.75. The endless one is probed at 630, after ten whole passes and
  // half of an eleventh that runs forward again, so x is 0.5.
  const Case cases[] = {
      {TweenLoop::restart, 2, 90, 0.5f, 120, 1},
      {TweenLoop::pingPong, 2, 75, 0.75f, 120, 0},  // there and back
      {TweenLoop::pingPong, 3, 150, 0.5f, 180, 1},
      {TweenLoop::pingPong, -1, 630, 0.5f, 0, 0},
      {TweenLoop::restart, -1, 615, 0.25f, 0, 0},
      {TweenLoop::none, 5, 30, 0.5f, 60, 1},  // a count without a loop mode is one pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.loop)) + " x" + std::to_string(c.loops));
    World w;
    SceneObject& o = w.CreateObject("o");
    auto& t = AddTween(o, {}, TweenKind::move, {}, {1, 0, 0});
    t.loop = c.loop;
    t.loops = c.loops;
    int completions = 0;
    std::uint64_t endedOn = 0;
    t.onComplete.AddListener([&] {
      ++completions;
      endedOn = w.time().frameCount;
    });
    t.Play();
    // An endless tween has no last frame, so its run stops at the probe.
    const int last = c.endFrame ? c.endFrame : c.probeFrame;
    for (int f = 1; f <= last; ++f) {
      w.Step(kDt);
      if (f == c.probeFrame) {
        EXPECT_NEAR(o.localPosition().x, c.probeX, 1e-4);
      }
    }
    if (c.endFrame) {
      // The callback belongs to the whole run and not to a pass: two or three loops still complete
      // once.
      EXPECT_EQ(completions, 1);
      EXPECT_EQ(endedOn, static_cast<std::uint64_t>(c.endFrame));
      EXPECT_EQ(o.localPosition().x, c.endX);
    } else {
      EXPECT_EQ(completions, 0);
      EXPECT_TRUE(t.isPlaying());
    }
  }
}

TEST_F(TweenAnimationTest, PunchKicksAndReturns) {
  object.SetLocalScale({1, 1, 1});
  // A punch adds its value to the start and takes it away again: the scale goes from 1 to 1 + 0.4
  // = 1.4 at frame 15 and is back at 1 on frame 30.
  auto& t = AddTween(object, "correct", TweenKind::punchScale, {}, {0.4f, 0.4f, 0}, 0.5f);
  t.fromCurrent = true;
  t.Play();
  Frames(15);
  EXPECT_NEAR(object.localScale().x, 1.4f, 1e-4) << "the kick's peak halfway";
  Frames(15);
  EXPECT_EQ(object.localScale(), (Vector3{1, 1, 1}));
  EXPECT_FALSE(t.isPlaying());
}

TEST_F(TweenAnimationTest, FadeSetsTheAlphaOfEveryGraphicAndOfChildrenWhenAsked) {
  SceneObject& child = world.CreateObject("Label", &object);
  // Two graphics on one object: a fade that drove only the first one found would leave own2 at 1.
  auto& own1 = object.AddComponent<VectorRenderer>();
  auto& own2 = object.AddComponent<VectorRenderer>();
  auto& below = child.AddComponent<VectorRenderer>();
  auto& t = AddTween(object, "hide", TweenKind::fade, {1, 0, 0}, {0.25f, 0, 0}, 0.5f);
  t.Play();
  Frames(30);
  EXPECT_EQ(own1.color.a, 0.25f);
  EXPECT_EQ(own2.color.a, 0.25f);
  EXPECT_EQ(below.color.a, 1) << "children only with includeChildren";

  // The option is changed after a finished run and takes effect with the Restart, which fades from
  // 1 again.
  t.includeChildren = true;
  t.Restart();
  Frames(30);
  EXPECT_EQ(below.color.a, 0.25f);
}

TEST_F(TweenAnimationTest, ATweenOfADestroyedObjectEndsWithoutItsCallback) {
  auto& t = AddTween(object, "move out", TweenKind::move, {0, 0, 0}, {1, 0, 0});
  bool called = false;
  t.onComplete.AddListener([&] { called = true; });
  t.Play();
  Frames(30);
  world.Destroy(object);
  // Runs well past frame 60, where the tween would have ended, so a late callback would be caught.
  Frames(60);
  EXPECT_FALSE(called);
  EXPECT_EQ(world.tweens().runningCount(), 0u);
}

TEST_F(TweenAnimationTest, AnAnchoredMoveSlidesAUiPanelAgainstItsAnchors) {
  // A panel pinned to the top-right corner slides in from above, on two screen shapes.
  for (Vector2 screen : {Vector2{1280, 720}, Vector2{1024, 768}}) {
    SCOPED_TRACE(screen.x);
    World::Options options;
    options.screenWidth = static_cast<int>(screen.x);
    options.screenHeight = static_cast<int>(screen.y);
    World w(std::move(options));
    SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& panel = w.CreateObject("Panel", &canvas);
    auto& rect = panel.AddComponent<RectTransform>();
    rect.SetPivot({1, 1});
    // Both anchors sit in the top right corner, and the panel starts 300 units above its anchor
    // with a size of 100 by 50.
    rect.SetPlacement({1, 1}, {1, 1}, {0, 300}, {100, 50});
    auto& t = panel.AddComponent<TweenAnimation>();
    t.kind = TweenKind::move;
    t.space = TweenSpace::anchored;
    t.to = {-10, -10, 0};
    t.duration = 0.5f;
    t.Play();
    for (int i = 0; i < 15; ++i) w.Step(kDt);
    // No from is set, so the tween starts where the panel is: halfway between 300 and -10 is 145.
    EXPECT_NEAR(rect.anchoredPosition().y, 145, 1e-3);
    for (int i = 0; i < 15; ++i) w.Step(kDt);
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{-10, -10}));
    // On 1024 by 768 this is the smaller of 0.8 and about 1.07, so the 10 units become 8 pixels
    // and the right edge is at 1016. On 1280 by 720 the scale is 1 and the edge is at 1270.
    const float scale = std::min(screen.x / 1280, screen.y / 720);  // the canvas's Expand
    EXPECT_NEAR(rect.ScreenRect().max().x, screen.x - 10 * scale, 0.01f)
        << "right edge 10 canvas units in from the screen's";
  }
}

// Loads scene JSON into the world by way of a temporary file, since LoadFile takes a path. Returns
// an empty string on success and the manager's last error otherwise, so a test can compare or
// search the result directly. The file is removed in both cases.
std::string LoadScene(World& w, const std::string& json) {
  auto path = std::filesystem::temp_directory_path() /
              ("taman-tween-scene-" + std::to_string(::getpid()) + ".json");
  std::ofstream(path) << json;
  bool ok = w.scenes().LoadFile(path, "tweens");
  std::filesystem::remove(path);
  return ok ? std::string{} : w.scenes().lastError();
}

TEST_F(TweenAnimationTest, ASceneConfiguresTweensAndBindsTheirCompletion) {
  ASSERT_EQ(LoadScene(world, R"({"objects": [
    {"name": "Panel", "position": [0, 3], "components": [
      {"type": "TweenAnimation", "tweenId": "move out", "kind": "move", "from": [0, 0],
       "to": [0, -10], "fromCurrent": false, "duration": 0.5, "easing": "outBack",
       "playOnStart": true,
       "onComplete": [{"target": "Panel", "op": "SetActive", "args": [false]}]},
      {"type": "TweenAnimation", "tweenId": "correct", "kind": "punch", "to": [0.2, 0.2],
       "loop": "pingPong", "loops": 2, "space": "world", "includeChildren": true}]}
  ]})"),
            "");
  SceneObject* panel = world.Find("Panel");
  ASSERT_NE(panel, nullptr);
  auto tweens = panel->GetComponents<TweenAnimation>();
  ASSERT_EQ(tweens.size(), 2u);
  // The scene's word "punch" stands for punchScale.
  EXPECT_EQ(tweens[1]->kind, TweenKind::punchScale);
  EXPECT_EQ(tweens[1]->loop, TweenLoop::pingPong);
  EXPECT_EQ(tweens[1]->loops, 2);
  EXPECT_EQ(tweens[1]->space, TweenSpace::world);
  EXPECT_TRUE(tweens[1]->includeChildren);
  // This tween has no playOnStart, so loading the scene must not set it going.
  EXPECT_FALSE(tweens[1]->isPlaying());

  // Played on its first frame (frame 1), it ends half a second later, on frame 31.
  Frames(1);
  EXPECT_TRUE(tweens[0]->isPlaying());
  // Brings the count to frame 30, one short of the end, so the panel must still be active.
  Frames(29);
  EXPECT_TRUE(panel->activeSelf());
  Frames(1);
  EXPECT_FALSE(panel->activeSelf()) << "the panel hides itself when \"move out\" ends";
  // The last value is in place even though the callback of that same frame switched the panel off.
  EXPECT_EQ(panel->localPosition(), (Vector3{0, -10, 0}));

  // A bad field refuses the scene at load, with an error that tells what was wrong; no tween has
  // to be played to find it.
  EXPECT_NE(LoadScene(world, R"({"objects": [{"name": "X", "components": [
              {"type": "TweenAnimation", "duration": -1}]}]})")
                .find("duration must not be negative"),
            std::string::npos);
  EXPECT_NE(LoadScene(world, R"({"objects": [{"name": "X", "components": [
              {"type": "TweenAnimation", "easing": "wobbly"}]}]})")
                .find("easing"),
            std::string::npos);
}

}  // namespace
}  // namespace taman
