/*
 * Eases an object toward a point, one axis at a time. Update reads the current position, sends the
 * axes that follow through GetValue, writes the result back and then tests the distance to the
 * target. No start point is kept, so a move made from outside simply becomes the next frame's
 * starting position. The axes share smoothDampVelocity, which makes their x, y, z order matter for
 * SMOOTH_DAMP.
 */
#include "matching/FollowTarget.hpp"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(FollowTarget::FollowMethod,
                    {{"LERP", 0}, {"SMOOTH_DAMP", 1}, {"SMOOTH_STEP", 2}, {"MOVE_TOWARD", 3}});

void FollowTarget::Describe(TypeBuilder<FollowTarget>& t) {
  t.Field("target", &FollowTarget::target);
  t.Field("tragetDistanceOffset", &FollowTarget::tragetDistanceOffset);
  t.Field("reachedTarget", &FollowTarget::reachedTarget);
  t.Field("isRunning", &FollowTarget::isRunning);
  t.Field("stopFollowAfterReachTarget", &FollowTarget::stopFollowAfterReachTarget);
  t.Field("speed", &FollowTarget::speed);
  t.Field("followX", &FollowTarget::followX);
  t.Field("followY", &FollowTarget::followY);
  t.Field("followZ", &FollowTarget::followZ);
  t.Field("xpos", &FollowTarget::xpos);
  t.Field("ypos", &FollowTarget::ypos);
  t.Field("zpos", &FollowTarget::zpos);
  t.Field("smoothDampVelocity", &FollowTarget::smoothDampVelocity);
  t.Field("followMethod", &FollowTarget::followMethod);
}
TAMAN_REGISTER_COMPONENT(FollowTarget);

// The last object to awake replaces any earlier one in Instance().
void FollowTarget::Awake() { instance = this; }

void FollowTarget::Update() {
  if (!isRunning) return;
  // As reachedTarget stays set, a target moved afterwards is ignored until other code clears the
  // flag.
  if (reachedTarget && stopFollowAfterReachTarget) return;
  const Vector3 now = object().position();
  xpos = followX ? GetValue(now.x, target.x) : now.x;
  ypos = followY ? GetValue(now.y, target.y) : now.y;
  zpos = followZ ? GetValue(now.z, target.z) : now.z;
  const Vector3 next{xpos, ypos, zpos};
  object().SetPosition(next);
  // The full 3D distance: an axis that does not follow can keep the target out of reach.
  if (Vector3::Distance(target, next) <= tragetDistanceOffset) reachedTarget = true;
}

float FollowTarget::GetValue(float current, float goal) {
  const FrameTime& time = world().time();
  switch (followMethod) {
    case FollowMethod::LERP: {
      // With speed 10 and a 0.02 s frame u is 0.2, so a gap of 5 shrinks to 4. The clamp makes a
      // long frame land on the goal instead of beyond it.
      const float u = std::clamp(speed * time.deltaTime, 0.0f, 1.0f);
      return current + (goal - current) * u;
    }
    case FollowMethod::SMOOTH_DAMP:
      return SmoothDamp(current, goal, time.deltaTime);
    case FollowMethod::SMOOTH_STEP: {
      const float u = std::clamp(speed * time.smoothDeltaTime, 0.0f, 1.0f);
      // The curve reshapes this frame's fraction, not a whole journey: u = 0.2 becomes 0.104 of
      // the remaining gap.
      return current + (goal - current) * (u * u * (3 - 2 * u));
    }
    case FollowMethod::MOVE_TOWARD: {
      const float step = speed * time.smoothDeltaTime;
      const float gap = goal - current;
      // Landing exactly when the gap fits in one step keeps the axis from swinging around the
      // goal.
      if (std::fabs(gap) <= step) return goal;
      return current + std::copysign(step, gap);
    }
  }
  return current;  // a method number the scene made up: the axis stays
}

// Critically damped spring toward `goal` with smoothing time `speed` and no speed limit; it never
// passes the goal.
float FollowTarget::SmoothDamp(float current, float goal, float dt) {
  // Here a larger speed means a slower approach; the floor keeps the division below finite for
  // zero or negative values.
  const float smoothTime = std::max(0.0001f, speed);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float d = current - goal;
  const float q = (smoothDampVelocity + omega * d) * dt;
  smoothDampVelocity = (smoothDampVelocity - omega * q) * e;
  float result = goal + (d + q) * e;
  // Which side counts as passed depends on the direction of travel: going from 0 to 10, 10.3 is
  // past the goal; going from 10 to 0, -0.3 is.
  const bool passed = (goal - current > 0) ? result > goal : result <= goal;
  if (passed) {
    result = goal;
    smoothDampVelocity = 0;
  }
  return result;
}

}  // namespace taman
