// Tween: the play state of one tween (its settings, where its run began, paused time, the start and
// end values of the run) and the code that turns a scene time into a value on the object. It
// reads the time handed to it, so a run is exact in scene time. TweenSystem drives it.
#pragma once

#include "platform/tween/TweenSettings.hpp"

namespace taman {

class SceneObject;

class Tween {
 public:
  enum class State { idle, playing, paused, finished };

  Tween() = default;
  explicit Tween(const TweenSettings& settings) : spec_(settings) {}

  [[nodiscard]] const TweenSettings& settings() const noexcept { return spec_; }
  // Takes effect from the next Begin.
  void SetSettings(const TweenSettings& settings) noexcept { spec_ = settings; }
  [[nodiscard]] State state() const noexcept { return state_; }
  [[nodiscard]] bool playing() const noexcept { return state_ == State::playing; }

  // Starts a run at scene time `now`: the delay runs again, and an object whose start value is
  // known (an explicit `from`, or one taken from the object on an earlier run) is put on it.
  void Begin(SceneObject& target, double now);
  // Keeps the time played so far; Resume goes on from there.
  void Pause(double now) noexcept;
  void Resume(double now) noexcept;
  // Puts the object back on the start value (when known) and leaves the tween idle.
  void Rewind(SceneObject& target);
  void Stop() noexcept { state_ = State::idle; }

  // Writes the value for scene time `now`. True once the last cycle has ended; the object then
  // holds the final value and the tween is finished.
  bool Apply(SceneObject& target, double now);

  // Seconds of one cycle of the current run (speed-based tweens know it once they started).
  [[nodiscard]] float cycleDuration() const noexcept { return duration_; }

 private:
  friend class TweenSystem;
  void Settle(SceneObject& target);  // fixes start, end and duration of the run
  [[nodiscard]] Vector3 ValueAt(float progress) const noexcept;
  [[nodiscard]] Vector3 FinalValue() const noexcept;

  TweenSettings spec_;
  State state_ = State::idle;
  double runStart_ = 0;       // scene time the run began, its delay included
  double pausedElapsed_ = 0;  // time played when paused
  bool settled_ = false;      // start, end and duration of this run are known
  bool captured_ = false;     // start_ came from the object and is kept for later runs
  Vector3 start_;
  Vector3 end_;
  float duration_ = 0;
  bool scheduled_ = false;  // in TweenSystem's running list
};

// Reading and writing what a tween animates.
[[nodiscard]] Vector3 ReadTweenValue(const SceneObject& target, const TweenSettings& settings);
void WriteTweenValue(SceneObject& target, const TweenSettings& settings, Vector3 value);

}  // namespace taman
