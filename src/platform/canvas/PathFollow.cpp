#include "platform/canvas/PathFollow.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taman {

namespace {

struct Samples {
  std::vector<Vector2> points;
  float length = 0;
};

// Points every `step` along the polyline, its first and last point included.
Samples Resample(const std::vector<Vector2>& poly, float step) {
  Samples out;
  if (poly.empty()) return out;
  out.points.push_back(poly.front());
  float carried = 0;  // walked since the last sample
  for (std::size_t k = 1; k < poly.size(); ++k) {
    const Vector2 a = poly[k - 1], d = poly[k] - a;
    const float len = d.Length();
    if (len <= 0) continue;
    out.length += len;
    float at = step - carried;
    while (at <= len) {
      out.points.push_back(a + d * (at / len));
      at += step;
    }
    carried = len - (at - step);
  }
  if (carried > step * 0.25f) out.points.push_back(poly.back());
  return out;
}

float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }

}  // namespace

std::string_view PathFollowResult::faultName() const noexcept {
  switch (fault) {
    case Fault::None:
      return "follows";
    case Fault::Empty:
      return "empty";
    case Fault::Start:
      return "start";
    case Fault::OffPath:
      return "off the path";
    case Fault::Direction:
      return "direction";
    case Fault::Coverage:
      return "coverage";
  }
  return "?";
}

PathFollowResult FollowPath(const std::vector<Vector2>& path, const std::vector<Vector2>& line,
                            const PathFollowOptions& o) {
  PathFollowResult r;
  if (path.empty() || line.empty()) return r;
  const float tol = std::max(o.tolerance, 0.5f);
  const float step = std::max(tol * 0.25f, 0.5f);
  const Samples g = Resample(path, step);
  const Samples d = Resample(line, step);
  r.startDistance = Distance(d.points.front(), g.points.front());
  const std::size_t n = g.points.size();

  // A dot (or a path too short to have a way): tap it, and keep near it.
  if (n < 2 || g.length < tol) {
    float near = 0, total = 0;
    bool touched = false;
    for (std::size_t j = 0; j < d.points.size(); ++j) {
      const float dist = Distance(d.points[j], g.points.front());
      touched = touched || dist <= tol;
      if (j == 0) continue;
      total += step;
      if (dist <= 2 * tol) near += step;
    }
    r.onPath = total > 0 ? near / total : (touched ? 1.0f : 0.0f);
    r.coverage = touched ? 1.0f : 0.0f;
    if (r.startDistance > o.startFactor * tol)
      r.fault = PathFollowResult::Fault::Start;
    else if (r.onPath < o.minOnPath)
      r.fault = PathFollowResult::Fault::OffPath;
    else if (!touched)
      r.fault = PathFollowResult::Fault::Coverage;
    else
      r.fault = PathFollowResult::Fault::None;
    return r;
  }

  // Walk the line along the path: each point is matched only a little way behind or ahead of
  // where the walk has got to, so a loop drawn the wrong way round or a stroke that doubles back
  // does not count as going along it.
  const auto ahead =
      static_cast<std::ptrdiff_t>(std::ceil(std::max(3 * tol, 0.1f * g.length) / step));
  const auto behind = static_cast<std::ptrdiff_t>(std::ceil(2 * tol / step));
  std::vector<char> covered(n, 0);
  std::ptrdiff_t at = 0;
  float forward = 0, backward = 0, near = 0, total = 0;
  const auto last = static_cast<std::ptrdiff_t>(n) - 1;
  for (std::size_t j = 0; j < d.points.size(); ++j) {
    const Vector2 p = d.points[j];
    float global = std::numeric_limits<float>::max();
    for (const Vector2& q : g.points) global = std::min(global, Distance(p, q));
    const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, at - behind);
    const std::ptrdiff_t hi = std::min(last, at + ahead);
    std::ptrdiff_t best = at;
    float bestDist = std::numeric_limits<float>::max();
    for (std::ptrdiff_t k = lo; k <= hi; ++k) {
      const float dist = Distance(p, g.points[std::size_t(k)]);
      if (dist < bestDist) bestDist = dist, best = k;
      if (dist <= tol) covered[std::size_t(k)] = 1;
    }
    const float piece = j == 0 ? 0 : step;
    total += piece;
    if (global <= 2 * tol) near += piece;
    if (bestDist <= tol) {
      const float moved = float(best - at) * step;
      (moved >= 0 ? forward : backward) += std::abs(moved);
      at = best;
    } else if (global <= tol) {
      backward += piece;  // on the path, but somewhere the walk has not come to in order
    }
  }
  r.onPath = total > 0 ? near / total : 1.0f;
  r.coverage = float(std::count(covered.begin(), covered.end(), 1)) / float(n);
  r.backward = forward > 0 ? backward / forward : (backward > 0 ? 1e9f : 0.0f);
  if (r.startDistance > o.startFactor * tol)
    r.fault = PathFollowResult::Fault::Start;
  else if (r.onPath < o.minOnPath)
    r.fault = PathFollowResult::Fault::OffPath;
  else if (r.backward > o.maxBackward)
    r.fault = PathFollowResult::Fault::Direction;
  else if (r.coverage < o.minCoverage)
    r.fault = PathFollowResult::Fault::Coverage;
  else
    r.fault = PathFollowResult::Fault::None;
  return r;
}

}  // namespace taman
