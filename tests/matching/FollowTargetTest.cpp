// FollowTarget checked frame by frame against the easing formulas, with a Δt that changes so that
// the smoothed δ and the frame's Δt differ, plus the reach rules.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "matching/FollowTarget.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {
namespace {

using Method = FollowTarget::FollowMethod;

// The formulas, written out on their own: one axis with the frame's Δt and δ and the velocity
// that all axes share.
struct Model {
  Method method;
  float speed;
  float v = 0;
  float Ease(float c, float t, float dt, float smooth) {
    switch (method) {
      case Method::LERP: {
        float u = std::min(1.0f, std::max(0.0f, speed * dt));
        return c + (t - c) * u;
      }
      case Method::SMOOTH_DAMP: {
        float T = std::max(0.0001f, speed), w = 2 / T, x = w * dt;
        float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
        float d = c - t, q = (v + w * d) * dt;
        v = (v - w * q) * e;
        float r = t + (d + q) * e;
        if ((t - c > 0 && r > t) || (t - c <= 0 && r <= t)) {
          r = t;
          v = 0;
        }
        return r;
      }
      case Method::SMOOTH_STEP: {
        float u = std::min(1.0f, std::max(0.0f, speed * smooth));
        return c + (t - c) * u * u * (3 - 2 * u);
      }
      case Method::MOVE_TOWARD: {
        float s = speed * smooth;
        if (std::fabs(t - c) <= s) return t;
        return c + (t > c ? s : -s);
      }
    }
    return c;
  }
};

class FollowTargetTest : public ::testing::Test {
 protected:
  FollowTarget& Make(Vector3 at, Vector3 target, Method method, float speed) {
    SceneObject& o = w.CreateObject("Card");
    o.SetPosition(at);
    FollowTarget& f = o.AddComponent<FollowTarget>();
    f.target = target;
    f.followMethod = method;
    f.speed = speed;
    f.followX = f.followY = true;
    return f;
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w.Step(1.0f / 60);
  }
  World w;
};

struct EaseCase {
  const char* name;
  Method method;
  float speed;
};

TEST_F(FollowTargetTest, EveryMethodFollowsItsFormulaFrameByFrame) {
  const EaseCase cases[] = {{"LERP", Method::LERP, 4},
                            {"SMOOTH_DAMP", Method::SMOOTH_DAMP, 0.3f},
                            {"SMOOTH_STEP", Method::SMOOTH_STEP, 5},
                            {"MOVE_TOWARD", Method::MOVE_TOWARD, 3}};
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    SceneObject& o = local.CreateObject("Card");
    o.SetPosition({0, 0, 1});
    FollowTarget& f = o.AddComponent<FollowTarget>();
    f.target = {3, -2, 1};
    f.followMethod = c.method;
    f.speed = c.speed;
    f.followX = f.followY = true;
    Model m{c.method, c.speed};
    Vector3 expect = o.position();
    for (int frame = 0; frame < 60; ++frame) {
      // Uneven frames, so the smoothed δ is not the frame's Δt.
      local.Step(frame % 3 == 0 ? 1.0f / 20 : 1.0f / 60);
      const FrameTime& t = local.time();
      expect.x = m.Ease(expect.x, 3, t.deltaTime, t.smoothDeltaTime);
      expect.y = m.Ease(expect.y, -2, t.deltaTime, t.smoothDeltaTime);
      ASSERT_NEAR(o.position().x, expect.x, 1e-5) << "frame " << frame;
      ASSERT_NEAR(o.position().y, expect.y, 1e-5) << "frame " << frame;
      ASSERT_FLOAT_EQ(o.position().z, 1) << "z does not follow";
      EXPECT_FLOAT_EQ(f.xpos, o.position().x);
      EXPECT_FLOAT_EQ(f.ypos, o.position().y);
    }
  }
}

TEST_F(FollowTargetTest, MoveTowardNeverOvershootsAndLandsExactly) {
  FollowTarget& f = Make({0, 0, 0}, {1, -0.55f, 0}, Method::MOVE_TOWARD, 7);
  SceneObject& o = f.object();
  float lastX = 0, lastY = 0;
  for (int frame = 0; frame < 30; ++frame) {
    w.Step(1.0f / 60);
    const Vector3 p = o.position();
    ASSERT_LE(p.x, 1.0f);
    ASSERT_GE(p.y, -0.55f);
    ASSERT_GE(p.x, lastX);
    ASSERT_LE(p.y, lastY);
    lastX = p.x;
    lastY = p.y;
  }
  EXPECT_EQ(o.position().x, 1.0f);
  EXPECT_EQ(o.position().y, -0.55f);
}

TEST_F(FollowTargetTest, LerpLandsInOneFrameWhenSpeedTimesDeltaReachesOne) {
  for (float speed : {60.0f, 61.0f, 500.0f}) {
    SCOPED_TRACE(speed);
    World local;
    SceneObject& o = local.CreateObject("Card");
    o.SetPosition({-2, 3, 0});
    FollowTarget& f = o.AddComponent<FollowTarget>();
    f.target = {4, -1, 0};
    f.speed = speed;
    f.followX = f.followY = true;
    local.Step(1.0f / 60);
    EXPECT_EQ(o.position(), Vector3(4, -1, 0));
    EXPECT_TRUE(f.reachedTarget);
  }
}

TEST_F(FollowTargetTest, SmoothDampFeedsEachAxisTheVelocityTheLastOneLeft) {
  // The same distance on x and y: with one velocity per axis both would move alike.
  FollowTarget& f = Make({0, 0, 0}, {2, 2, 0}, Method::SMOOTH_DAMP, 0.5f);
  w.Step(1.0f / 60);
  const Vector3 p = f.object().position();
  Model m{Method::SMOOTH_DAMP, 0.5f};
  const float x = m.Ease(0, 2, 1.0f / 60, 1.0f / 60);
  const float y = m.Ease(0, 2, 1.0f / 60, 1.0f / 60);
  EXPECT_NEAR(p.x, x, 1e-6);
  EXPECT_NEAR(p.y, y, 1e-6);
  EXPECT_GT(std::fabs(p.y - p.x), 1e-3) << "y started from x's velocity";
  EXPECT_NEAR(f.smoothDampVelocity, m.v, 1e-5);
}

TEST_F(FollowTargetTest, ReachIsMeasuredInThreeDimensionsAndSticks) {
  // On the target already: stays, and counts as reached at once.
  FollowTarget& here = Make({1, 1, 0}, {1, 1, 0}, Method::LERP, 10);
  // x and y reach the target but z, which does not follow, stays 0.5 away.
  FollowTarget& apart = Make({0, 0, 0}, {1, 1, 0.5f}, Method::LERP, 60);
  w.Step(1.0f / 60);
  EXPECT_EQ(here.object().position(), Vector3(1, 1, 0));
  EXPECT_TRUE(here.reachedTarget);
  Steps(30);
  EXPECT_EQ(apart.object().position(), Vector3(1, 1, 0));
  EXPECT_FALSE(apart.reachedTarget);

  // Sticky: a new target far away does not clear it, and the object follows on.
  here.target = {5, 1, 0};
  w.Step(1.0f / 60);
  EXPECT_TRUE(here.reachedTarget);
  EXPECT_GT(here.object().position().x, 1);
}

TEST_F(FollowTargetTest, StopsForGoodOnlyWhenAskedAndNeverWhilePaused) {
  FollowTarget& once = Make({0, 0, 0}, {1, 0, 0}, Method::LERP, 60);
  once.stopFollowAfterReachTarget = true;
  FollowTarget& paused = Make({0, 0, 0}, {1, 0, 0}, Method::LERP, 60);
  paused.isRunning = false;
  FollowTarget& xOnly = Make({0, 0, 0}, {1, 7, 3}, Method::MOVE_TOWARD, 100);
  xOnly.followY = false;
  w.Step(1.0f / 60);
  ASSERT_TRUE(once.reachedTarget);
  once.target = {4, 0, 0};
  Steps(10);
  EXPECT_EQ(once.object().position(), Vector3(1, 0, 0)) << "stopped after the reach";
  EXPECT_EQ(paused.object().position(), Vector3(0, 0, 0));
  EXPECT_FALSE(paused.reachedTarget);
  EXPECT_EQ(xOnly.object().position(), Vector3(1, 0, 0)) << "y and z do not follow";
}

}  // namespace
}  // namespace taman
