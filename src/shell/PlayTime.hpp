// PlayTime: the daily time limit a parent sets in the parents' corner (off, 15, 30 or 60
// minutes). PlayTimeKeeper lives for the whole run: it counts the scene time a child spends in
// activities (not in home, the menus, settings or the corner), adds it to the child's play time
// in the learning record, and once the day's time reaches the limit opens the rest screen.
// The rest screen stays until the day changes or a parent opens its gate, which lifts the limit
// for the rest of that day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

class World;

// Minutes a day; 0 (or missing) means no limit.
inline constexpr IntKey kDailyLimitMinutes{"Had Masa Harian"};
// The day ("YYYY-MM-DD") on which a parent let the child play on past the limit.
inline constexpr StringKey kLimitLiftedDay{"Had Masa Dibuka"};
// The limits a parent can choose, in minutes.
inline constexpr int kLimitChoices[] = {0, 15, 30, 60};

// The local calendar day of a unix time in milliseconds, "YYYY-MM-DD".
[[nodiscard]] std::string LocalDay(std::int64_t unixMs);
// Today by the learning record's clock (so tests can move the day).
[[nodiscard]] std::string Today(World& world);
// The child whose record is counted: the learning record's current child.
[[nodiscard]] std::string PlayingChild(World& world);
// Seconds the child has played today, as the record holds them.
[[nodiscard]] int PlayedToday(World& world);
// Whether the limit holds now: set, not lifted today, and reached.
[[nodiscard]] bool LimitReached(World& world, double extraSeconds = 0);

class PlayTimeKeeper : public Component {
 public:
  static void Describe(TypeBuilder<PlayTimeKeeper>& t);

  std::string restScene = "rehat";
  // Scenes that are no activity: time there is not counted.
  std::vector<std::string> notCounted = {"preloader",      "home",         "tetapan",
                                         "ruang ibu bapa", "rehat",        "siapa main",
                                         "menu mewarna",   "menu menulis", "kedai"};
  // Counted time is written to the record at least this often (and at every scene change).
  double flushSeconds = 10;

  // The keeper of the run, made and kept across scenes on first use.
  static PlayTimeKeeper& Ensure(World& world);

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // Seconds counted and not yet written to the record.
  [[nodiscard]] double pending() const noexcept { return pending_; }
  void Flush();

 private:
  [[nodiscard]] bool Counts(std::string_view scene) const;

  double pending_ = 0;
  std::string scene_;
  std::string day_;
  std::string child_;
  std::string today_;  // LocalDay at todayAt_, the record's clock
  std::int64_t todayAt_ = 0;
  bool todayKnown_ = false;
};

}  // namespace taman
