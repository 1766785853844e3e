// ChildSession: the child playing now. It owns the profiles and, when the child changes, opens
// that child's preference store in the world, points the painting store at their folder (after
// the pending saves of the one before are written) and tells whoever listens (the learning
// record) the new child's id. The app makes one at start-up; the chooser, home's avatar button
// and the parents' corner reach it through Active().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/Profiles.hpp"

namespace taman {

class World;

class ChildSession {
 public:
  explicit ChildSession(std::unique_ptr<Profiles> profiles);
  ~ChildSession();
  ChildSession(const ChildSession&) = delete;
  ChildSession& operator=(const ChildSession&) = delete;

  // The session components use; none when the app made none (tests of other scenes).
  [[nodiscard]] static ChildSession* Active() noexcept;
  // Makes this the session Active() returns (and stops being it when destroyed).
  void MakeActive() noexcept;

  [[nodiscard]] Profiles& profiles() noexcept { return *profiles_; }
  [[nodiscard]] const Profiles& profiles() const noexcept { return *profiles_; }
  // Whether the "siapa main?" chooser is shown: more than one child.
  [[nodiscard]] bool NeedsChooser() const noexcept { return profiles_->size() > 1; }

  // Called with the child's id at every change of child (and by Begin).
  void SetOnChildChanged(std::function<void(int childId)> listener);

  // Opens the current child's store and paintings in `world`: at start-up, once. When the store
  // in `world` already is theirs (`keepOpenStore`), it is left as it is.
  void Begin(World& world, bool keepOpenStore = false);
  // Makes `id` the current child and opens their store and folder in `world`. False, with
  // `reason` set, when there is no such child. Choosing the child already current reopens
  // nothing.
  bool Switch(World& world, int id, std::string* reason = nullptr);

 private:
  void Apply(World& world);

  std::unique_ptr<Profiles> profiles_;
  std::function<void(int)> onChildChanged_;
  int openId_ = 0;  // the child whose store is open in the world; 0 before Begin
};

}  // namespace taman
