// Whether a drawn line follows a path: the start, staying near, the way it goes and how much of
// it is covered, all within a tolerance the caller scales with the brush.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/canvas/PathFollow.hpp"

namespace taman {
namespace {

using Fault = PathFollowResult::Fault;
using Line = std::vector<Vector2>;

// Gives n + 1 points, both ends included; n must be at least 1, as 0 would divide by zero. The 600
// long bar below gets 41 points, 15 apart.
Line Straight(Vector2 a, Vector2 b, int n = 40) {
  Line out;
  for (int i = 0; i <= n; ++i) out.push_back(a + (b - a) * (float(i) / float(n)));
  return out;
}

// A circle from its top, clockwise on screen (y down) unless `back`.
Line Circle(float turns = 1, bool back = false, float r = 200) {
  Line out;
  // 121 points, so a full turn ends back on its starting point.
  for (int i = 0; i <= 120; ++i) {
    const float a = float(i) / 120 * turns * 2 * 3.14159265f * (back ? -1.0f : 1.0f);
    // At a = 0 this is (500, 300), the top. The cosine is subtracted because y grows downwards,
    // and a growing angle then moves right first, which is clockwise.
    out.push_back({500 + r * std::sin(a), 500 - r * std::cos(a)});
  }
  return out;
}

Line Reversed(Line l) { return {l.rbegin(), l.rend()}; }
Line Shifted(Line l, Vector2 by) {
  for (Vector2& p : l) p = p + by;
  return l;
}
// Moves points up and down by at most `amount`. The first one stays where it was, since sin(0) is
// 0, so the start is not put in question.
Line Wobbly(Line l, float amount) {
  for (std::size_t i = 0; i < l.size(); ++i)
    l[i] = l[i] + Vector2{0, amount * std::sin(float(i) * 0.9f)};
  return l;
}
Line Concat(Line a, const Line& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The expected fault is the one reported when a line breaks several rules: the bar drawn from its
// end also runs backwards, yet Start is what counts.
struct Case {
  const char* what;
  Line path, line;
  float tolerance;
  Fault expected;
};

TEST(FollowPath, JudgesTheStartTheWayTheCoverageAndStayingNear) {
  const Line bar = Straight({800, 500}, {200, 500});  // right to left
  const Line loop = Circle();
  // The bar is 600 long, which gives the coverage figures: a stop at x = 380 covers 420, or 450
  // with the tolerance of 30, which is 75 % and too little; a stop at x = 320 covers 480, or 510
  // with it, which is 85 % and enough. The line set 28 aside begins 28 from the start, yet with a
  // tolerance of 15 it fails on coverage, so the start is judged more loosely than the path.
  const Case cases[] = {
      {"drawn along it", bar, bar, 30, Fault::None},
      {"with a hand that wobbles within the tolerance", bar, Wobbly(bar, 20), 30, Fault::None},
      {"a little beside it, the tolerance of a wide brush", bar, Shifted(bar, {0, 28}), 30,
       Fault::None},
      {"the same beside it with a thin brush", bar, Shifted(bar, {0, 28}), 15, Fault::Coverage},
      {"drawn the other way, from its end", bar, Reversed(bar), 30, Fault::Start},
      {"begun far from its start", bar, Straight({800, 700}, {200, 700}), 30, Fault::Start},
      {"stopped at half way", bar, Straight({800, 500}, {500, 500}), 30, Fault::Coverage},
      {"gone 70 % of the way (with the tolerance past its end, 75 %)", bar,
       Straight({800, 500}, {380, 500}), 30, Fault::Coverage},
      {"gone 80 % of the way", bar, Straight({800, 500}, {320, 500}), 30, Fault::None},
      {"from its start off across the page", bar, Straight({800, 500}, {800, 1400}), 30,
       Fault::OffPath},
      {"there and back again", bar, Concat(bar, Reversed(bar)), 30, Fault::Direction},
      {"a loop the right way round", loop, loop, 30, Fault::None},
      {"a loop the wrong way round from its start", loop, Circle(1, true), 30, Fault::Direction},
      {"a dot tapped", Line{{500, 500}}, Line{{510, 495}}, 30, Fault::None},
      {"a dot with a short smudge", Line{{500, 500}}, Straight({490, 500}, {520, 510}, 5), 30,
       Fault::None},
      {"a dot missed", Line{{500, 500}}, Line{{600, 500}}, 30, Fault::Start},
      {"a dot and then a long line", Line{{500, 500}}, Straight({500, 500}, {900, 500}), 30,
       Fault::OffPath},
      {"nothing drawn", bar, Line{}, 30, Fault::Empty},
  };
  for (const Case& c : cases) {
    PathFollowOptions o;
    o.tolerance = c.tolerance;
    const PathFollowResult r = FollowPath(c.path, c.line, o);
    EXPECT_EQ(r.fault, c.expected)
        << c.what << ": found " << r.faultName() << " (coverage " << r.coverage << ", on path "
        << r.onPath << ", backward " << r.backward << ")";
    // The yes-or-no answer must agree with the fault in every case.
    EXPECT_EQ(r.follows(), c.expected == Fault::None) << c.what;
  }
}

TEST(FollowPath, MeasuresCoverageAlongThePath) {
  const Line bar = Straight({0, 0}, {1000, 0});
  const PathFollowResult half = FollowPath(bar, Straight({0, 0}, {500, 0}));
  // Run with the default options. A margin of 0.03 accepts 0.50 to 0.56, which leaves room for the
  // reach past the end and for path points that lie 25 apart.
  EXPECT_NEAR(half.coverage, 0.53f, 0.03f) << "half, and the tolerance beyond its end";
  const PathFollowResult full = FollowPath(bar, bar);
  EXPECT_FLOAT_EQ(full.coverage, 1.0f);
  EXPECT_FLOAT_EQ(full.onPath, 1.0f);
  EXPECT_FLOAT_EQ(full.startDistance, 0.0f);
  // A bound rather than an exact zero, so a little rounding along the path does no harm.
  EXPECT_LT(full.backward, 0.01f);
}

}  // namespace
}  // namespace taman
