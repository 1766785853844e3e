// TweenSystem: the world's tween service. Plays, restarts and pauses the TweenAnimations of an
// object by TweenId (or every one in the world with an id), runs tweens started from code (move to
// a point over a time or at a speed, scale, rotate, fade), and advances all of them once a frame
// in scene time. Targets are held by Ref: a tween whose object is destroyed ends silently.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/tween/Tween.hpp"

namespace taman {

class World;
class SceneObject;
class TweenAnimation;

// Names one code tween, for ending it early.
struct TweenHandle {
  std::uint64_t value = 0;
  explicit operator bool() const noexcept { return value != 0; }
};

class TweenSystem {
 public:
  explicit TweenSystem(World& world);
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;
  ~TweenSystem();

  // Frame step 7: advance tweens, run completion callbacks. Reads the world's scene time, so the
  // values are exact whatever Δt; a tween started during this pass moves from the next frame.
  void Advance(float dt);

  // Scene tweens of one object by id; each returns how many tweens it reached. Play goes on from
  // where a paused tween stopped, starts an idle or finished one from the beginning and leaves a
  // running one alone. Restart rewinds to the start and plays.
  int Play(SceneObject& object, std::string_view id);
  int Restart(SceneObject& object, std::string_view id);
  // Play for every scene tween with the id in the world, on inactive objects too.
  int PlayAll(std::string_view id);
  // Pauses every tween of the object (not its children). Code tweens cannot be resumed by id, so
  // they end here, without their callbacks.
  void Pause(SceneObject& object);
  int Pause(SceneObject& object, std::string_view id);
  [[nodiscard]] bool IsPlaying(const SceneObject& object, std::string_view id) const;

  // One scene tween (TweenAnimation's own operations).
  void Play(TweenAnimation& tween);
  void Restart(TweenAnimation& tween);
  void Pause(TweenAnimation& tween);
  void Rewind(TweenAnimation& tween);
  // TweenAnimation::Awake: makes the tween known to PlayAll.
  void Register(TweenAnimation& tween);

  // Code tweens, linear, from the object's value when they start (after the delay).
  // `worldPoint`: the world position the object ends on.
  TweenHandle MoveTo(SceneObject& object, Vector3 worldPoint, float duration, float delay = 0,
                     std::function<void()> onComplete = {});
  // The same at a constant `speed` in world units per second; the time is the distance at the
  // start over the speed.
  TweenHandle MoveToAtSpeed(SceneObject& object, Vector3 worldPoint, float speed, float delay = 0,
                            std::function<void()> onComplete = {});
  TweenHandle MoveLocalTo(SceneObject& object, Vector3 localPoint, float duration, float delay = 0,
                          std::function<void()> onComplete = {});
  TweenHandle ScaleTo(SceneObject& object, Vector3 scale, float duration, float delay = 0,
                      std::function<void()> onComplete = {});
  TweenHandle RotateTo(SceneObject& object, Vector3 localEuler, float duration, float delay = 0,
                       std::function<void()> onComplete = {});
  TweenHandle FadeTo(SceneObject& object, float alpha, float duration, float delay = 0,
                     std::function<void()> onComplete = {});
  // Any settings (easing, loops, punches) as a code tween.
  TweenHandle Start(SceneObject& object, const TweenSettings& settings,
                    std::function<void()> onComplete = {});
  // Ends a code tween where it is, without its callback.
  void Kill(TweenHandle handle) noexcept;
  [[nodiscard]] bool IsRunning(TweenHandle handle) const noexcept;

  // Tweens in the running list (those paused this frame until the next Advance included).
  [[nodiscard]] std::size_t runningCount() const noexcept { return running_.size(); }

 private:
  struct CodeTween {
    Tween tween;
    std::function<void()> onComplete;
    std::uint64_t id = 0;
  };
  struct Running {
    Ref<SceneObject> target;
    Ref<TweenAnimation> owner;        // a scene tween, or null
    std::unique_ptr<CodeTween> code;  // a code tween, or null
    bool ended = false;
  };
  [[nodiscard]] double Now() const noexcept;
  void Schedule(TweenAnimation& tween);
  void Complete(Running& entry);
  void PruneRegistered();

  World& world_;
  std::vector<Running> running_;
  std::vector<Ref<TweenAnimation>> registered_;
  std::size_t registeredAtPrune_ = 0;
  std::uint64_t nextId_ = 1;
};

}  // namespace taman
