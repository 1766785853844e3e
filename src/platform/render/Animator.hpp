// Animator: a small state machine for decorative characters ("idle", "happy", "jump"). A state
// restarts tween animations by TweenId on its object and the object's children, or steps through
// a list of pictures on the object's VectorRenderer, or both. Named triggers move between states
// through the transitions; a trigger that no transition mentions goes to the state of that name.
// A state that does not loop ends after its frames and tweens and goes on to `next`.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/EventList.hpp"
#include "platform/FieldCodecs.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

struct AnimatorState {
  std::string name;
  std::vector<std::string> tweens;       // TweenIds, restarted when the state is entered
  std::vector<VectorPictureRef> frames;  // shown in turn on the object's VectorRenderer
  float frameRate = 12;                  // frames per second
  bool loop = true;                      // keeps playing until a trigger moves on
  std::string next;  // where a state that does not loop goes when it ends; empty: the default
  EventList onEnd;   // when a state that does not loop ends, before it moves on
  static void Describe(FieldBuilder<AnimatorState>& b);
};

struct AnimatorTransition {
  std::string trigger;
  std::string from;  // empty: from any state
  std::string to;
  static void Describe(FieldBuilder<AnimatorTransition>& b);
};

class Animator : public Component {
 public:
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  static void Describe(TypeBuilder<Animator>& t);
  [[nodiscard]] std::string CheckConfiguration() const override;
  void Start() override;
  void Update() override;

  // Bindable. SetTrigger fires a named trigger (unknown ones do nothing); Play enters a state by
  // name at once. Entering the current state again starts it over.
  void SetTrigger(const std::string& trigger);
  void Play(const std::string& state);

  [[nodiscard]] const std::string& currentState() const noexcept { return current_; }
  // Seconds since the current state was entered.
  [[nodiscard]] double stateTime() const;
  // The picture the current state shows now, or null when it has no frames.
  [[nodiscard]] VectorPictureRef currentFrame() const;
  // Whether the current state will show another frame by itself.
  [[nodiscard]] bool animating() const;

 private:
  [[nodiscard]] const AnimatorState* Find(std::string_view name) const;
  [[nodiscard]] const std::string& DefaultName() const;
  void EnsureEntered();
  void Enter(const AnimatorState& state);
  void ShowFrame();
  void SetStateTweens(const AnimatorState& state, bool play);
  [[nodiscard]] bool TweensDone(const AnimatorState& state) const;
  [[nodiscard]] bool Ended(const AnimatorState& state) const;

  std::string current_;
  double enteredAt_ = 0;
  std::size_t shownFrame_ = static_cast<std::size_t>(-1);
};

}  // namespace taman
