// Practice: what an activity asks next when it follows the child's progress, and where its
// answers go. The order of choice:
//   1. an item answered wrong in this sitting, once kRetryAfter other questions have passed;
//   2. items that are due (their box's wait is over), the longest overdue first;
//   3. items never seen, at most kNewPerSession in a sitting, drawn at random;
//   4. seen items not due yet, the soonest due first (so known items come last);
//   5. when nothing else is left: the items just asked, then (the rule of counts wins over the
//      allowance) more new items.
// An item asked in the last kRetryAfter questions waits in 2 and 4. The draws use the world's
// Random, so a seeded run replays them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "learning/LearningRecord.hpp"

namespace taman {

class Random;
class World;

class Practice {
 public:
  static constexpr int kNewPerSession = 3;
  static constexpr int kRetryAfter = 2;

  Practice(LearningRecord& record, std::string activity);
  // The world's record, for the scene `activity`.
  Practice(World& world, std::string activity);

  // Whether the world's activities follow progress now (the parents' switch).
  [[nodiscard]] static bool On(World& world);

  // Picks `count` distinct indices of `items` (item ids; empty ids are never chosen first) for
  // one question or board, none of `exclude`, in the order above. Fewer only when the items run
  // out.
  [[nodiscard]] std::vector<int> Pick(const std::vector<std::string>& items, int count,
                                      Random& random, const std::vector<int>& exclude = {});
  [[nodiscard]] int PickOne(const std::vector<std::string>& items, Random& random,
                            const std::vector<int>& exclude = {});
  // For showing rather than asking (flash-card auto-play): the next item that is due or new
  // (within the sitting's allowance) and not shown yet in this sitting; -1 when there is none.
  // `current`, the one on show, counts as shown.
  [[nodiscard]] int NextToShow(const std::vector<std::string>& items, Random& random,
                               int current = -1);

  // Stores an answer in the record (committed at once) and tells the sitting.
  void Answer(const std::string& item, bool firstTry, double seconds);

  [[nodiscard]] LearningRecord& record() noexcept { return record_; }
  [[nodiscard]] const std::string& activity() const noexcept { return activity_; }

 private:
  LearningRecord& record_;
  std::string activity_;
};

}  // namespace taman
