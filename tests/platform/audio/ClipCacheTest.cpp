/*
 * Replays scripted sequences of gets, holds, releases and limit changes against a fresh ClipCache
 * for each table row, then compares the surviving keys, the entry count, the byte total and the
 * number of decoder runs. A clip counts as playing while the test keeps a shared pointer to its
 * samples, so holding and releasing are just storing and erasing that pointer. Survivors are
 * examined only after the last step, because reading one goes through Get, which is itself a use
 * of the entry.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/ClipCache.hpp"

namespace taman {
namespace {

// One step of a run against a cache: get a clip's samples (decoded to `bytes` on a miss) and
// let them go at once, get and hold them (a voice playing), release what was held, or change the
// limit.
struct Step {
  enum Op { kGet, kHold, kRelease, kLimit, kForget, kFailingGet } op;
  char key = 0;
  // For kGet and kHold this is also the size a hit must report, so repeated gets of a key carry
  // the same number. For kLimit it is the new limit.
  std::size_t bytes = 0;
};

struct EvictionCase {
  const char* name;
  std::size_t limit;
  std::vector<Step> steps;
  std::string kept;  // the keys held by the cache at the end, in any order
  int decodes;       // how often a decoder ran
};

std::shared_ptr<const ClipSamples> Samples(std::size_t bytes) {
  // Two bytes per sample, so 40 bytes become 20 samples. Sizes need to be even: 41 would also give
  // 20 samples and fail the size check after Get.
  return std::make_shared<const ClipSamples>(std::vector<std::int16_t>(bytes / 2, 7));
}

// Traced for "only as many go as make room": 20 + 20 + 20 + 70 is 130, dropping a leaves 110,
// dropping b leaves 90, which fits in 100, so c and d stay.
TEST(ClipCache, EvictsTheLeastRecentlyUsedAndNeverWhatPlays) {
  using S = Step;
  // clang-format off
  const EvictionCase cases[] = {
      {"under the limit all stay", 100, {{S::kGet, 'a', 40}, {S::kGet, 'b', 40}}, "ab", 2},
      {"a hit decodes nothing", 100,
       {{S::kGet, 'a', 40}, {S::kGet, 'a', 40}, {S::kGet, 'a', 40}}, "a", 1},
      {"the least recently used goes first", 100,
       {{S::kGet, 'a', 40}, {S::kGet, 'b', 40}, {S::kGet, 'c', 40}}, "bc", 3},
      {"a use makes an entry recent", 100,
       {{S::kGet, 'a', 40}, {S::kGet, 'b', 40}, {S::kGet, 'a', 40}, {S::kGet, 'c', 40}}, "ac", 3},
      {"only as many go as make room", 100,
       {{S::kGet, 'a', 20}, {S::kGet, 'b', 20}, {S::kGet, 'c', 20}, {S::kGet, 'd', 70}}, "cd", 4},
      {"a playing entry is passed over", 100,
       {{S::kHold, 'a', 40}, {S::kGet, 'b', 40}, {S::kGet, 'c', 40}}, "ac", 3},
      {"everything playing: over the limit until they end", 100,
       {{S::kHold, 'a', 60}, {S::kHold, 'b', 60}}, "ab", 2},
      {"once they end the next use trims them", 100,
       {{S::kHold, 'a', 60}, {S::kHold, 'b', 60}, {S::kRelease, 'a'}, {S::kRelease, 'b'},
        {S::kGet, 'c', 30}},
       "bc", 3},
      {"one clip bigger than the limit still plays, and goes after", 100,
       {{S::kGet, 'x', 150}, {S::kGet, 'y', 10}}, "y", 2},
      {"a hit trims what ended while over the limit", 100,
       {{S::kHold, 'a', 60}, {S::kHold, 'b', 60}, {S::kRelease, 'a'}, {S::kGet, 'b', 60}}, "b", 2},
      {"an evicted clip is decoded again", 100,
       {{S::kGet, 'a', 60}, {S::kGet, 'b', 60}, {S::kGet, 'a', 60}}, "a", 3},
      {"lowering the limit trims at once", 100,
       {{S::kGet, 'a', 40}, {S::kGet, 'b', 40}, {S::kLimit, 0, 50}}, "b", 2},
      {"lowering it spares what plays", 100,
       {{S::kHold, 'a', 40}, {S::kGet, 'b', 40}, {S::kLimit, 0, 0}}, "a", 2},
      {"a forgotten clip frees its room", 100,
       {{S::kGet, 'a', 60}, {S::kForget, 'a'}, {S::kGet, 'b', 60}}, "b", 2},
      {"a failed decode keeps nothing", 100, {{S::kFailingGet, 'a'}, {S::kGet, 'b', 40}}, "b", 2},
  };
  // clang-format on
  for (const EvictionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClipCache cache(c.limit);
    // The cache is keyed by the clip's address; any distinct addresses do.
    static const char kSlots[128] = {};
    // The character code is the offset, so keys must lie below 128 to stay inside kSlots.
    auto key = [](char k) { return static_cast<const void*>(kSlots + k); };
    std::map<char, std::shared_ptr<const ClipSamples>> held;
    int decodes = 0;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Step::kGet:
        case Step::kHold: {
          // The pointer is local to this block: after a kGet it is gone at the break, and only a
          // kHold leaves a second owner behind in held.
          auto got = cache.Get(key(s.key), [&] {
            ++decodes;
            return Samples(s.bytes);
          });
          ASSERT_TRUE(got);
          EXPECT_EQ(got->bytes(), s.bytes);
          if (s.op == Step::kHold) held[s.key] = got;
          break;
        }
        case Step::kFailingGet:
          // The decoder runs and is counted but yields null; Get has to pass that on without
          // storing an entry.
          EXPECT_FALSE(cache.Get(key(s.key), [&] {
            ++decodes;
            return std::shared_ptr<const ClipSamples>();
          }));
          break;
        case Step::kRelease:
          held.erase(s.key);
          break;
        case Step::kLimit:
          cache.SetLimit(s.bytes);
          break;
        case Step::kForget:
          cache.Forget(key(s.key));
          break;
      }
    }
    std::string kept;
    std::size_t bytes = 0;
    // Probing in a fixed order makes the string comparable with c.kept, whose letters must follow
    // the same order. A row with a new key needs it added here, or a surviving entry would be
    // missed.
    for (const char k : std::string("abcdxy")) {
      if (!cache.Holds(key(k))) continue;
      kept += k;
      // Holds was just true, so this decoder should not run, and it leaves decodes alone. The
      // pointers in held are still alive, which is why two playing clips of 60 bytes add up to 120
      // under a limit of 100.
      bytes += cache.Get(key(k), [] { return std::shared_ptr<const ClipSamples>(); })->bytes();
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(cache.size(), kept.size());
    EXPECT_EQ(cache.bytes(), bytes);
    EXPECT_EQ(decodes, c.decodes);
  }
}

}  // namespace
}  // namespace taman
