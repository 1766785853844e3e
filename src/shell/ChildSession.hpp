// ChildSession: the child playing now. It owns the profiles and, when the child changes, opens
// that child's preference store in the world, points the painting store at their folder (after
// the pending saves of the one before are written) and tells whoever listens (the learning
// record) the new child's id. The app makes one at start-up, before its World (which it must
// outlive); the chooser, home's avatar button and the parents' corner reach it through Active().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shell/Profiles.hpp"

namespace taman {

class World;
class PreferenceStore;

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

  // Opens the current child's store and paintings in `world`: at start-up, once, before anything
  // reads the store. A damaged store moved aside is said in the world's log.
  void Begin(World& world);
  // Makes `id` the current child and opens their store and folder in `world`. False, with
  // `reason` set, when there is no such child. Choosing the child already current reopens
  // nothing.
  bool Switch(World& world, int id, std::string* reason = nullptr);
  // Removes a child (Profiles::Remove) after closing their store; when they are the one playing,
  // the child Profiles makes current is opened in `world` first.
  Profiles::Result Remove(World& world, int id);
  // The id whose store `world` uses now; 0 before Begin.
  [[nodiscard]] int openId() const noexcept { return openId_; }

 private:
  void Apply(World& world);
  std::shared_ptr<PreferenceStore> StoreOf(int id, World& world);

  std::unique_ptr<Profiles> profiles_;
  std::function<void(int)> onChildChanged_;
  // Each child's store stays open once opened, so a child without a file (a headless run) finds
  // their stars again after another child played; the world reads the open one through a proxy.
  std::map<int, std::shared_ptr<PreferenceStore>> stores_;
  int openId_ = 0;
};

}  // namespace taman
