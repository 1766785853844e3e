/*
 * Checks which items a child is given next, by running Practice against an in-memory record on a
 * hand-moved clock. A pick is an index into the item list; answering it changes the item's box and
 * due time in the record, which steers later picks. Pauses of seconds stay within one sitting,
 * while a day's jump starts a new one with its own share of new items. Random is seeded, so a
 * failing run can be repeated. The last test plays twenty days and judges the log of questions
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LearningTestKit.hpp"
#include "learning/Practice.hpp"
#include "platform/Random.hpp"

namespace taman {
namespace {

using learningtest::HandClock;

// Index and letter go together: 0 is a, 3 is d. At most 26 makes sense, since the characters after
// 'z' are no letters.
std::vector<std::string> Letters(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(ItemId("rumi", std::string(1, char('a' + i))));
  return out;
}

// A child with an empty record on a clock the test moves, practising one activity.
struct Child {
  // Members are initialised in the order they are declared, whatever the order here. The record
  // needs the clock and practice needs the record, so clock, record and practice must stay in that
  // order.
  Child(std::string activity, std::uint64_t seed)
      : practice(*record, std::move(activity)), random(seed) {}
  HandClock clock;
  std::unique_ptr<LearningRecord> record = LearningRecord::InMemory(clock.clock());
  Practice practice;
  Random random;
};

TEST(Practice, FreshChildMeetsAtMostThreeNewItemsInASitting) {
  Child child("huruf besar", 11);
  // Binds by position, so the names must follow the order of Child's members. The reference makes
  // the calls below act on the child itself and not on a copy.
  auto& [clock, record, practice, random] = child;
  const auto items = Letters(26);
  std::set<std::string> met;
  for (int q = 0; q < 10; ++q) {
    const int pick = practice.PickOne(items, random);
    ASSERT_GE(pick, 0);
    met.insert(items[pick]);
    practice.Answer(items[pick], true, 3);
    clock.Advance(10 * HandClock::kSecond);
  }
  // Ten questions but three different letters: once the sitting's new items are used up, the
  // remaining questions repeat them, although 23 others are still unseen.
  EXPECT_EQ(met.size(), 3u);
  // The next day is a new sitting: three more, and those of yesterday that are due by then.
  clock.Advance(HandClock::kDay);
  std::set<std::string> due;
  // Collected before the second sitting, because the answers given there move the due times.
  for (const std::string& old : met)
    if (record->Box("1", old).due <= clock.Now()) due.insert(old);
  EXPECT_FALSE(due.empty());
  std::set<std::string> second;
  for (int q = 0; q < 10; ++q) {
    const int pick = practice.PickOne(items, random);
    second.insert(items[pick]);
    practice.Answer(items[pick], true, 3);
    clock.Advance(10 * HandClock::kSecond);
  }
  std::set<std::string> newOnes;
  // Keeps what was asked today but not yesterday. The algorithm needs sorted input, which std::set
  // provides.
  std::set_difference(second.begin(), second.end(), met.begin(), met.end(),
                      std::inserter(newOnes, newOnes.end()));
  EXPECT_EQ(newOnes.size(), 3u);
  for (const std::string& old : due) EXPECT_TRUE(second.count(old)) << old << " was due";
}

TEST(Practice, BoardsKeepTheirCountsAndDistinctRows) {
  struct Case {
    int pool;
    int rows;
    std::vector<int> exclude;
  };
  // Each case leaves at least as many items as rows, three of them exactly as many. Six rows for a
  // fresh child are more than the three new items of a sitting, so filling the board goes before
  // that limit.
  const Case cases[] = {{3, 3, {}}, {5, 3, {}}, {26, 3, {}}, {8, 6, {1, 2}}, {4, 3, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pool " + std::to_string(c.pool) + ", rows " + std::to_string(c.rows));
    Child child("padankan huruf", 5);
    auto& [clock, record, practice, random] = child;
    const auto items = Letters(c.pool);
    const int room = c.pool - static_cast<int>(c.exclude.size());
    for (int board = 0; board < 8; ++board) {
      const std::vector<int> rows = practice.Pick(items, c.rows, random, c.exclude);
      ASSERT_EQ(static_cast<int>(rows.size()), std::min(c.rows, room)) << "board " << board;
      std::set<int> distinct(rows.begin(), rows.end());
      EXPECT_EQ(distinct.size(), rows.size()) << "board " << board;
      for (int r : rows) {
        EXPECT_TRUE(std::find(c.exclude.begin(), c.exclude.end(), r) == c.exclude.end());
        // Whole boards are answered right and wrong in turn, so later picks are made from items in
        // different boxes.
        practice.Answer(items[r], board % 2 == 0, 4);
      }
      clock.Advance(20 * HandClock::kSecond);
    }
  }
}

TEST(Practice, AutoPlayShowsDueThenNewThenStops) {
  HandClock clock;
  auto record = LearningRecord::InMemory(clock.clock());
  const auto items = Letters(6);
  // b and e were answered yesterday (due now); d is known (due in weeks).
  clock.Advance(-HandClock::kDay);
  // The zero time takes the clock's, which stands a day back, so b and e are both due by the time
  // of the test. The five right answers for d lift it to box 5, with a wait of two weeks or more.
  record->Add({"1", "huruf besar", items[1], true, 1, 0});
  record->Add({"1", "huruf besar", items[4], false, 1, 0});
  for (int i = 0; i < 5; ++i) record->Add({"1", "huruf besar", items[3], true, 1, 0});
  clock.Advance(HandClock::kDay);
  Practice practice(*record, "kenal huruf rumi");
  Random random(3);
  std::vector<int> shown;
  for (int i = 0; i < 8; ++i) {
    // The last argument is the card now on show: a at first, then the one shown last. A negative
    // result means there is nothing left to show.
    const int next = practice.NextToShow(items, random, shown.empty() ? 0 : shown.back());
    if (next < 0) break;
    shown.push_back(next);
  }
  // Card 0 is on show at the start; due ones come first, oldest first, then at most 3 new.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], 1);
  EXPECT_EQ(shown[1], 4);
  // Unseen are a, c and f. As a is already on show, c and f follow b and e, and the run stops
  // before its eight tries are used up.
  EXPECT_EQ(shown.size(), 4u) << "2 due + the 2 new cards left (0 counts as shown)";
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), 3) == shown.end()) << "known, not due";
}

// 200 simulated answers over twenty days, ten questions a day. The simulated child knows the
// first three letters it is asked and needs two wrong answers on any other before it is learnt.
TEST(Practice, SimulatedChildWrongItemsComeBackAndKnownOnesRecede) {
  Child child("huruf besar", 2027);
  auto& [clock, record, practice, random] = child;
  const auto items = Letters(26);
  std::set<std::string> known, met;
  std::map<std::string, int> wrongSoFar;

  struct Asked {
    int day;
    int question;  // in the day
    std::string item;
    bool right;
  };
  std::vector<Asked> log;
  constexpr int kDays = 20, kPerDay = 10;
  for (int day = 0; day < kDays; ++day) {
    for (int q = 0; q < kPerDay; ++q) {
      const int pick = practice.PickOne(items, random);
      ASSERT_GE(pick, 0);
      const std::string& item = items[static_cast<std::size_t>(pick)];
      // The insert reports true the first time a letter is met, so the first three different
      // letters become the known ones.
      if (met.insert(item).second && known.size() < 3) known.insert(item);
      // Another letter goes wrong, wrong, then right from the third asking on; a missing count
      // starts at zero.
      const bool right = known.count(item) || wrongSoFar[item] >= 2;
      if (!right) ++wrongSoFar[item];
      practice.Answer(item, right, 5);
      log.push_back({day, q, item, right});
      clock.Advance(15 * HandClock::kSecond);
    }
    clock.Advance(HandClock::kDay);
  }
  ASSERT_EQ(log.size(), 200u);

  // Every wrong answer: how many questions until the item is asked again that day.
  int wrong = 0, backWithinFive = 0, lateInDay = 0, worstGap = 0, lateBackNextDay = 0,
      lateOnLastDay = 0;
  // Counts how often each distance occurred; 0 stands for an item that was not asked again that
  // day.
  std::map<int, int> gaps;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].right) continue;
    ++wrong;
    // Questions 5 to 9. After question 5 four are left, while question 4 still has five and
    // belongs to the check below.
    if (log[i].question > kPerDay - 6) {  // fewer than five questions left that day
      ++lateInDay;
      if (log[i].day == kDays - 1) {
        ++lateOnLastDay;
        continue;
      }
      // Then it is due when the next sitting starts: among its first five questions?
      for (std::size_t j = i + 1; j < log.size() && log[j].day <= log[i].day + 1; ++j)
        if (log[j].day == log[i].day + 1 && log[j].question < 5 && log[j].item == log[i].item) {
          ++lateBackNextDay;
          break;
        }
      continue;
    }
    int gap = 0;
    for (std::size_t j = i + 1; j < log.size() && log[j].day == log[i].day; ++j)
      if (log[j].item == log[i].item) {
        // Log entries are consecutive questions, so 1 means the very next one.
        gap = static_cast<int>(j - i);
        break;
      }
    ++gaps[gap];
    // An item that did not come back counts as 99, so that it shows up as the worst gap and not as
    // the best.
    worstGap = std::max(worstGap, gap == 0 ? 99 : gap);
    if (gap >= 1 && gap <= 5) ++backWithinFive;
  }
  std::printf(
      "simulated answers: %zu, wrong: %d, wrong with five questions left that day: %d, "
      "of which asked again within five: %d, worst gap: %d\n",
      log.size(), wrong, wrong - lateInDay, backWithinFive, worstGap);
  for (const auto& [gap, n] : gaps)
    std::printf("  came back after %d questions: %d times\n", gap, n);
  std::printf(
      "wrong with fewer than five questions left: %d; asked again in the first five of "
      "the next day: %d (on the last day: %d)\n",
      lateInDay, lateBackNextDay, lateOnLastDay);
  // Mistakes on the last day have no next day to return in and are taken off.
  EXPECT_EQ(lateBackNextDay, lateInDay - lateOnLastDay);
  // Guards the next check, which would also pass with no wrong answers at all.
  EXPECT_GT(wrong - lateInDay, 10) << "the simulation should hold enough wrong answers";
  EXPECT_EQ(backWithinFive, wrong - lateInDay);

  // The letter known from the start: how often it is asked, by days.
  for (const std::string& item : known) {
    std::vector<int> days;
    for (const Asked& a : log)
      if (a.item == item) days.push_back(a.day);
    int firstHalf = 0, secondHalf = 0;
    // Days 0 to 9 count as the first half, 10 to 19 as the second.
    for (int d : days) (d < kDays / 2 ? firstHalf : secondHalf)++;
    std::string list;
    for (int d : days) list += " " + std::to_string(d);
    std::printf("known %s asked on days%s (first ten days %d, last ten %d), box %d\n", item.c_str(),
                list.c_str(), firstHalf, secondHalf, record->Box("1", item).box);
    ASSERT_GE(days.size(), 2u) << item;
    EXPECT_LT(secondHalf, firstHalf) << item;
    // The waits between its askings grow until it stays away for a week or more.
    int longest = 0;
    for (std::size_t k = 1; k < days.size(); ++k) {
      const int wait = days[k] - days[k - 1];
      if (longest < 7) {
        // Until a wait of a week has been seen, no wait may be shorter than the longest so far: 0,
        // 1, 3, 8 passes, 0, 3, 1 fails. After that the waits may vary. Two askings on one day
        // make a wait of 0.
        EXPECT_GE(wait, std::min(longest, 7)) << item << ": a shorter wait after a longer one";
      }
      longest = std::max(longest, wait);
    }
    EXPECT_GE(longest, 7) << item;
  }
  int allKnownOn = -1;
  {
    // Plays the log into a second record to find the day by which each letter had reached box 5 at
    // least once. A letter that drops back later still counts, and -1 means it did not happen. The
    // real clock is fine here, as boxes follow from right and wrong alone.
    auto replay = LearningRecord::InMemory();
    std::set<std::string> inFive;
    for (const Asked& a : log) {
      replay->Add({"1", "huruf besar", a.item, a.right, 5, 1000});
      if (replay->Box("1", a.item).box == leitner::kKnown) inFive.insert(a.item);
      if (allKnownOn < 0 && inFive.size() == items.size()) allKnownOn = a.day;
    }
  }
  std::printf("every letter in box 5 on day %d\n", allKnownOn);
  // Printed for whoever reads the output; no check depends on the spread of boxes.
  std::map<int, int> boxes;
  for (const std::string& item : items) ++boxes[record->Box("1", item).box];
  std::string histogram;
  for (const auto& [box, n] : boxes)
    histogram += " box" + std::to_string(box) + "=" + std::to_string(n);
  std::printf("boxes after the simulation:%s\n", histogram.c_str());
}

}  // namespace
}  // namespace taman
