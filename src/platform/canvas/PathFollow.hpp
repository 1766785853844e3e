// PathFollow: does a drawn line follow a given path? The path is a polyline (or a single point, a
// dot to tap), the line the points a pointer went through. A line follows its path when it
// starts near the path's start, keeps close to the path, goes along it the way the path runs and
// covers most of it. Everything is measured within one tolerance, in the same units as the
// points, which the caller scales with the width of the line it drew.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.hpp"

namespace taman {

struct PathFollowOptions {
  float tolerance = 30;       // how far from the path a point still counts as on it
  float startFactor = 2;      // the line starts within startFactor * tolerance of the path's start
  float minCoverage = 0.8f;   // share of the path's length that must come within tolerance
  float minOnPath = 0.75f;    // share of the line's length that must lie within 2 * tolerance
  float maxBackward = 0.25f;  // going back along the path, as a share of going forward
};

struct PathFollowResult {
  enum class Fault { None, Empty, Start, OffPath, Direction, Coverage };
  Fault fault = Fault::Empty;
  float startDistance = 0;  // from the line's first point to the path's start
  float coverage = 0;       // 0..1 of the path's length
  float onPath = 0;         // 0..1 of the line's length
  float backward = 0;       // backward travel along the path over forward travel

  [[nodiscard]] bool follows() const noexcept { return fault == Fault::None; }
  [[nodiscard]] std::string_view faultName() const noexcept;
};

[[nodiscard]] PathFollowResult FollowPath(const std::vector<Vector2>& path,
                                          const std::vector<Vector2>& line,
                                          const PathFollowOptions& options = {});

}  // namespace taman
