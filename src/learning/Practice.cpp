/*
 * Chooses the items an activity asks or shows next from the child's boxes and the current sitting,
 * and feeds answers back into both. Choosing ranks the candidates in tiers, takes the best and
 * notes them in the session. Answering marks or clears a wrong item there and stores the row,
 * which moves the box that the next choice reads. Both sides share the session's `asked` counter,
 * which numbers the questions and so measures how long an item has rested.
 */
#include "learning/Practice.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "platform/Random.hpp"
#include "platform/World.hpp"

namespace taman {

Practice::Practice(LearningRecord& record, std::string activity)
    : record_(record), activity_(std::move(activity)) {}

Practice::Practice(World& world, std::string activity)
    : Practice(LearningRecord::Of(world), std::move(activity)) {}

bool Practice::On(World& world) { return FollowsProgress(world.prefs()); }

namespace {

// Stands for "not asked in this sitting". Half the minimum keeps `question - askedAt` inside int:
// at question 0 it gives 2^30, far above kRetryAfter, where the full minimum would overflow.
constexpr int kNever = std::numeric_limits<int>::min() / 2;

// `order` has a different unit per tier (a due time in 2 and 4, a question number in 1 and 5, a
// position in 3, 6 and 7), so it may only be compared between equal tiers.
struct Candidate {
  int index;
  int tier;
  std::int64_t order;  // smaller first within a tier
};

}  // namespace

std::vector<int> Practice::Pick(const std::vector<std::string>& items, int count, Random& random,
                                const std::vector<int>& exclude) {
  LearningRecord::Session& session = record_.SessionOf(activity_);
  const std::string& child = record_.CurrentChild();
  const std::int64_t now = record_.Now();
  const int question = session.asked;
  const auto introducedHere = [&](const std::string& item) {
    return std::find(session.introduced.begin(), session.introduced.end(), item) !=
           session.introduced.end();
  };
  // Goes negative once tier 6 has introduced more than the allowance; the signed comparison below
  // then puts every fresh item in tier 6.
  const int newLeft = kNewPerSession - static_cast<int>(session.introduced.size());

  std::vector<Candidate> ranked;
  std::vector<int> fresh;  // never seen, not yet met in this sitting
  std::set<std::string> seen;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const std::string& item = items[static_cast<std::size_t>(i)];
    // Tested before `seen`, so an excluded index does not use up its item's place: another index
    // with the same id can still be picked.
    if (std::find(exclude.begin(), exclude.end(), i) != exclude.end()) continue;
    if (!seen.insert(item).second) continue;  // one place per item
    if (item.empty()) {
      ranked.push_back({i, 7, i});
      continue;
    }
    const auto last = session.lastAsked.find(item);
    const int askedAt = last == session.lastAsked.end() ? kNever : last->second;
    // An item asked at question 4 rests at 5 and 6 and is free again at 7, since 7 - 4 = 3 exceeds
    // kRetryAfter.
    const bool resting = question - askedAt <= kRetryAfter;
    const BoxState box = record_.Box(child, item);
    if (const auto wrong = session.wrongAt.find(item); wrong != session.wrongAt.end() && !resting) {
      ranked.push_back({i, 1, wrong->second});
    } else if (box.box == leitner::kNotSeen && !introducedHere(item)) {
      fresh.push_back(i);
    } else if (resting) {
      ranked.push_back({i, 5, askedAt});
    } else if (box.box != leitner::kNotSeen && box.due <= now) {
      ranked.push_back({i, 2, box.due});
    } else {
      // Met in this sitting but not answered yet counts as due now.
      ranked.push_back({i, 4, box.box == leitner::kNotSeen ? now : box.due});
    }
  }
  // New items in a random order: the first ones within the allowance, the rest only as a last
  // resort. The draw is made only when there is a choice, so it costs the sequence nothing else.
  for (std::size_t k = 0; k + 1 < fresh.size(); ++k) {
    const int j = random.Range(static_cast<int>(k), static_cast<int>(fresh.size()));
    std::swap(fresh[k], fresh[static_cast<std::size_t>(j)]);
  }
  // With one item already introduced newLeft is 2, so of four shuffled items positions 0 and 1 get
  // tier 3, and 2 and 3 get tier 6.
  for (std::size_t k = 0; k < fresh.size(); ++k)
    ranked.push_back({fresh[k], static_cast<int>(k) < newLeft ? 3 : 6, static_cast<int>(k)});
  std::stable_sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
    return a.tier != b.tier ? a.tier < b.tier : a.order < b.order;
  });

  std::vector<int> out;
  for (const Candidate& c : ranked) {
    if (static_cast<int>(out.size()) >= count) break;
    out.push_back(c.index);
  }
  // Only items that made the cut are noted, so a new item spends the allowance when it is chosen,
  // even if no answer follows. All items of one board share one question number.
  for (int i : out) {
    const std::string& item = items[static_cast<std::size_t>(i)];
    if (item.empty()) continue;
    if (record_.Box(child, item).box == leitner::kNotSeen && !introducedHere(item))
      session.introduced.push_back(item);
    session.lastAsked[item] = question;
  }
  ++session.asked;
  return out;
}

int Practice::PickOne(const std::vector<std::string>& items, Random& random,
                      const std::vector<int>& exclude) {
  const std::vector<int> one = Pick(items, 1, random, exclude);
  return one.empty() ? -1 : one.front();
}

int Practice::NextToShow(const std::vector<std::string>& items, Random& random, int current) {
  LearningRecord::Session& session = record_.SessionOf(activity_);
  // `lastAsked` doubles as the set of items already shown. An item that has a number keeps it, so
  // repeated calls with the same `current` do not advance the counter.
  if (current >= 0 && static_cast<std::size_t>(current) < items.size() &&
      !items[static_cast<std::size_t>(current)].empty() &&
      !session.lastAsked.count(items[static_cast<std::size_t>(current)]))
    session.lastAsked[items[static_cast<std::size_t>(current)]] = session.asked++;
  const std::string& child = record_.CurrentChild();
  const std::int64_t now = record_.Now();
  int best = -1;
  std::int64_t bestDue = 0;
  std::vector<int> fresh;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const std::string& item = items[static_cast<std::size_t>(i)];
    if (item.empty() || session.lastAsked.count(item)) continue;
    const BoxState box = record_.Box(child, item);
    if (box.box == leitner::kNotSeen) {
      fresh.push_back(i);
    } else if (box.due <= now && (best < 0 || box.due < bestDue)) {
      best = i;
      bestDue = box.due;
    }
  }
  // New items are considered only when nothing is due. A single candidate is taken without a draw,
  // which leaves the random sequence untouched.
  if (best < 0 && !fresh.empty() && static_cast<int>(session.introduced.size()) < kNewPerSession) {
    best = fresh.size() == 1
               ? fresh.front()
               : fresh[static_cast<std::size_t>(random.Range(0, static_cast<int>(fresh.size())))];
    session.introduced.push_back(items[static_cast<std::size_t>(best)]);
  }
  if (best >= 0) session.lastAsked[items[static_cast<std::size_t>(best)]] = session.asked++;
  return best;
}

// Only a first-try right answer clears the wrong mark; a wrong one stores the current count, so
// tier 1 offers the earliest mistake first. The final 0 lets the record's clock set the time.
void Practice::Answer(const std::string& item, bool firstTry, double seconds) {
  if (item.empty()) return;
  LearningRecord::Session& session = record_.SessionOf(activity_);
  if (firstTry)
    session.wrongAt.erase(item);
  else
    session.wrongAt[item] = session.asked;
  record_.Add({record_.CurrentChild(), activity_, item, firstTry, seconds, 0});
}

}  // namespace taman
