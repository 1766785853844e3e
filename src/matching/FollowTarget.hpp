// FollowTarget: pulls its object toward a world point every frame by one of four easings. The
// matching games put it on their cards with the card's home slot as the target, so a card let go
// away from its destination glides home; they only write `target` and switch `isRunning`.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class FollowTarget : public Component {
 public:
  enum class FollowMethod : int { LERP = 0, SMOOTH_DAMP = 1, SMOOTH_STEP = 2, MOVE_TOWARD = 3 };

  static void Describe(TypeBuilder<FollowTarget>& t);

  Vector3 target;
  float tragetDistanceOffset = 0.1f;  // within this 3D distance the target counts as reached
  bool reachedTarget = false;         // sticky: never cleared here
  bool isRunning = true;
  bool stopFollowAfterReachTarget = false;
  float speed = 10;  // a rate; the smoothing time for SMOOTH_DAMP
  bool followX = false;
  bool followY = false;
  bool followZ = false;
  float xpos = 0;  // the position computed in the last frame
  float ypos = 0;
  float zpos = 0;
  // SMOOTH_DAMP's velocity, one value for all three axes: each axis starts from what the
  // previous one left in the same frame.
  float smoothDampVelocity = 0;
  FollowMethod followMethod = FollowMethod::LERP;

  // The most recently created FollowTarget.
  [[nodiscard]] static Ref<FollowTarget> Instance() { return instance; }

  void Awake() override;
  void Update() override;

  // One axis eased from `current` toward `goal` by followMethod, with this frame's time steps.
  [[nodiscard]] float GetValue(float current, float goal);

 private:
  [[nodiscard]] float SmoothDamp(float current, float goal, float dt);

  static inline Ref<FollowTarget> instance;
};

}  // namespace taman
