// The engine's one generator: whole numbers in [a, b) that reach every value but b, fractions in
// [a, b], an empty range giving a, and a seed that replays the same draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "platform/Random.hpp"

namespace taman::test {
namespace {

TEST(Random, WholeNumbersCoverTheRangeWithoutItsEnd) {
  const struct {
    int a, b;
    std::set<int> seen;  // what 2000 draws must give, exactly
  } cases[] = {
      {0, 1, {0}}, {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}},
      {5, 5, {5}}, {5, 3, {5}},  // empty ranges give a
  };
  Random r(42);
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(c.a, c.b));
    EXPECT_EQ(seen, c.seen) << "[" << c.a << ", " << c.b << ")";
  }
}

TEST(Random, FractionsStayInsideTheirClosedRange) {
  const struct {
    float a, b;
  } cases[] = {{0, 1}, {-1, 1}, {0.1f, 0.3f}, {1e6f, 1e6f + 0.5f}, {2, 2}, {3, 1}};
  Random r(7);
  for (const auto& c : cases) {
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = r.Range(c.a, c.b);
      ASSERT_GE(v, c.a) << c.a << ".." << c.b;
      ASSERT_LE(v, std::max(c.a, c.b)) << c.a << ".." << c.b;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    if (c.b > c.a) {
      // Spread over the whole range, not stuck at one end.
      EXPECT_LE(lo, c.a + (c.b - c.a) * 0.01f);
      EXPECT_GE(hi, c.b - (c.b - c.a) * 0.01f);
    } else {
      EXPECT_EQ(lo, c.a);
      EXPECT_EQ(hi, c.a);
    }
  }
}

TEST(Random, ASeedReplaysItsDraws) {
  Random first(1234), second(1234), other(99);
  int same = 0, differ = 0;
  for (int i = 0; i < 100; ++i) {
    const int x = first.Range(0, 1000);
    same += x == second.Range(0, 1000);
    differ += x != other.Range(0, 1000);
  }
  EXPECT_EQ(same, 100);
  EXPECT_GT(differ, 90);
}

}  // namespace
}  // namespace taman::test
