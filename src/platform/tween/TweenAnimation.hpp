// TweenAnimation: a tween configured on a scene object and known by its TweenId ("move in",
// "correct", ...). Components play, restart or pause it through TweenSystem by id; the scene may
// also bind its own operations. `onComplete` runs in the frame its last cycle ends.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/EventList.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/tween/Tween.hpp"

namespace taman {

// The settings are the component's own fields (all but `speed`, which scenes do not set). Component
// stays the first base: the loader reaches fields from the component's address.
class TweenAnimation : public Component, public TweenSettings {
 public:
  std::string tweenId;
  bool playOnStart = false;
  EventList onComplete;

  static void Describe(TypeBuilder<TweenAnimation>& t);

  void Awake() override;
  void Start() override;
  [[nodiscard]] std::string CheckConfiguration() const override;

  // Bindable; the same as TweenSystem's calls for this one tween.
  void Play();
  void Restart();
  void Pause();
  void Rewind();
  [[nodiscard]] bool isPlaying() const noexcept { return tween_.playing(); }
  [[nodiscard]] Tween::State state() const noexcept { return tween_.state(); }

  // The fields as a settings; read each time the tween starts from the beginning.
  [[nodiscard]] TweenSettings Settings() const noexcept { return *this; }

 private:
  friend class TweenSystem;
  Tween tween_;
};

}  // namespace taman
