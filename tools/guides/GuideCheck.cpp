/*
 * Draws a writing page's letter to pixels and measures the guide's strokes and number labels
 * against the ink found there. CheckPage and FitLetter each build a LetterInk, which rasterizes
 * the letter once and keeps both the image and the box around its ink. CheckPage leaves the page
 * alone and collects messages. FitLetter changes strokes, scale and offset together so they stay
 * aligned, and WriteGuide then copies those three values into the page's JSON.
 */
#include "GuideCheck.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/canvas/SvgRasterizer.hpp"

namespace taman::guides {

LetterInk::LetterInk(const PageDescription& page) {
  std::string error;
  auto image = SvgRasterizer::Rasterize(page.guide.LetterSvg(page.width, page.height), page.width,
                                        page.height, &error);
  // A failed drawing throws, unlike a blank one, which leaves box_.found false; CheckPage and
  // FitLetter let the exception pass to their caller.
  if (!image) throw std::runtime_error(page.name + ": letter not drawn: " + error);
  image_ = std::move(*image);
  for (int y = 0; y < image_.height(); ++y)
    for (int x = 0; x < image_.width(); ++x) {
      // Pixels fainter than alpha 8 of 255 do not count as ink; Near uses the same limit, so box
      // and stroke test agree.
      if (image_.at(x, y).a < 8) continue;
      if (!box_.found) {
        // The far edges are one past the pixel, so a single inked pixel at (10, 20) gives the box
        // 10..11 by 20..21, with width and height 1 rather than 0.
        box_ = {true, float(x), float(y), float(x + 1), float(y + 1)};
        continue;
      }
      box_.left = std::min(box_.left, float(x));
      box_.top = std::min(box_.top, float(y));
      box_.right = std::max(box_.right, float(x + 1));
      box_.bottom = std::max(box_.bottom, float(y + 1));
    }
}

// Searches a square around the rounded point, 5 by 5 pixels for a slack of 2. Positions outside
// the image are skipped, so a point far off the page gives false.
bool LetterInk::Near(Vector2 p, int slack) const {
  const int cx = static_cast<int>(std::lround(p.x)), cy = static_cast<int>(std::lround(p.y));
  for (int y = cy - slack; y <= cy + slack; ++y)
    for (int x = cx - slack; x <= cx + slack; ++x)
      if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height() && image_.at(x, y).a >= 8)
        return true;
  return false;
}

namespace {

std::string At(Vector2 p) {
  std::ostringstream s;
  s << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
  return s.str();
}

}  // namespace

std::vector<std::string> CheckPage(const PageDescription& page) {
  std::vector<std::string> faults;
  const TracingGuide& guide = page.guide;
  auto fault = [&](const std::string& what) { faults.push_back(page.name + ": " + what); };
  if (guide.strokes.empty()) {
    fault("the guide has no strokes");
    return faults;
  }
  // Drawn only once the guide is known to have strokes, since rasterizing is the costly step.
  const LetterInk ink(page);
  if (!ink.box().found) {
    fault("the letter '" + guide.letter + "' has no ink on the page");
    return faults;
  }
  bool dotSeen = false;
  for (std::size_t i = 0; i < guide.strokes.size(); ++i) {
    const auto& stroke = guide.strokes[i];
    const std::string name = "stroke " + std::to_string(i + 1);
    if (stroke.size() == 1) {
      dotSeen = true;
    } else if (dotSeen) {
      fault(name + " comes after a dot: dots are written last");
    }
    // Every point, and the line between points, lies on the letter.
    for (std::size_t k = 0; k < stroke.size(); ++k) {
      // The last point is paired with itself, so a one-point dot is tested too.
      const Vector2 a = stroke[k], b = stroke[std::min(k + 1, stroke.size() - 1)];
      // Samples lie about 3 pixels apart: a 10-pixel segment gets 3 steps, hence 4 samples with
      // both ends. At least one step keeps the division below from being by zero.
      const int steps = std::max(1, static_cast<int>((b - a).Length() / 3));
      bool off = false;
      for (int t = 0; t <= steps && !off; ++t) {
        const Vector2 p = a + (b - a) * (static_cast<float>(t) / static_cast<float>(steps));
        if (!ink.Near(p)) {
          fault(name + " leaves the letter at " + At(p));
          off = true;
        }
      }
      // One message per stroke is enough; the direction test below still runs.
      if (off) break;
    }
    // A stroke that goes across (within about 27 degrees of level, end to end) runs the
    // script's way, or the other way where the guide says it is taught so.
    if (stroke.size() >= 2) {
      const Vector2 d = stroke.back() - stroke.front();
      const bool against = std::find(guide.againstScript.begin(), guide.againstScript.end(),
                                     static_cast<int>(i + 1)) != guide.againstScript.end();
      // The two flags cancel out: a right-to-left letter runs leftward unless this stroke is
      // listed. The list counts strokes from 1, hence i + 1.
      const bool leftward = guide.rightToLeft != against;
      // A run of (100, 40) is level enough to judge, as 100 >= 80; (100, 60) is not, as 100 < 120.
      if (std::abs(d.x) >= 2 * std::abs(d.y) && (leftward ? d.x > 0 : d.x < 0))
        fault(name + " runs " + (leftward ? "left to right" : "right to left") + " from " +
              At(stroke.front()) + " to " + At(stroke.back()) +
              (against ? ", though it is marked as taught against the script" : ""));
    }
  }
  // The numbers stand apart: off the strokes, the badges, the arrows and each other.
  const std::vector<Vector2> numbers = guide.NumberPlaces(page.width, page.height);
  const std::vector<Vector2> arrows = guide.ArrowCentres();
  const float size = guide.numberSize();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const Vector2 n = numbers[i];
    const std::string name = "the number " + std::to_string(i + 1) + " at " + At(n);
    // Looking only at earlier numbers reports each crowded pair once.
    for (std::size_t j = 0; j < i; ++j)
      if ((n - numbers[j]).Length() < 0.9f * size)
        fault(name + " crowds the number " + std::to_string(j + 1));
    for (std::size_t j = 0; j < guide.strokes.size(); ++j) {
      const auto& stroke = guide.strokes[j];
      bool near = (n - stroke.front()).Length() < guide.badgeRadius() + 0.35f * size;
      for (std::size_t k = 0; k + 1 < stroke.size() && !near; ++k) {
        const Vector2 a = stroke[k], ab = stroke[k + 1] - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        // Projects the number onto the segment and clamps to its ends, giving the nearest point; a
        // zero-length segment counts as its start.
        const float t =
            len2 > 0 ? std::clamp(((n.x - a.x) * ab.x + (n.y - a.y) * ab.y) / len2, 0.0f, 1.0f)
                     : 0.0f;
        near = (n - (a + ab * t)).Length() < 0.45f * size;
      }
      if (near) fault(name + " lies on stroke " + std::to_string(j + 1) + " or its badge");
    }
    for (const Vector2& a : arrows)
      if ((n - a).Length() < 0.5f * size) fault(name + " lies on an arrow");
  }

  const InkBox& box = ink.box();
  const float w = float(page.width), h = float(page.height);
  // Both sizes must fall short to be a fault: on a 1000 by 1000 page, 850 wide by 300 high passes,
  // 700 by 500 does not.
  if (box.height() < kMinHeightShare * h && box.width() < kMinWidthShare * w) {
    std::ostringstream s;
    s << "the letter is " << std::lround(box.width()) << " x " << std::lround(box.height())
      << " pixels: less than " << std::lround(kMinHeightShare * 100) << " % of the height and "
      << std::lround(kMinWidthShare * 100) << " % of the width of the page";
    fault(s.str());
  }
  const float cx = (box.left + box.right) * 0.5f, cy = (box.top + box.bottom) * 0.5f;
  if (std::abs(cx - w * 0.5f) > kCentreSlack * w || std::abs(cy - h * 0.5f) > kCentreSlack * h)
    fault("the letter is not centred: its middle is at " + At({cx, cy}));
  return faults;
}

bool FitLetter(PageDescription& page, float heightShare, float widthShare) {
  const LetterInk ink(page);
  const InkBox& box = ink.box();
  if (!box.found || box.width() <= 0 || box.height() <= 0) return false;
  const float w = float(page.width), h = float(page.height);
  // The smaller factor wins, so neither share is exceeded. The box is measured with the current
  // scale and offset applied, so s is a correction to them, not a new scale.
  const float s = std::min(heightShare * h / box.height(), widthShare * w / box.width());
  const Vector2 centre{w * 0.5f, h * 0.5f};
  const Vector2 mid{(box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f};
  // p -> centre + s * (p - mid): the letter's middle lands on the page's.
  auto map = [&](Vector2 p) { return centre + (p - mid) * s; };
  TracingGuide& g = page.guide;
  for (auto& stroke : g.strokes)
    for (Vector2& p : stroke) p = map(p);
  // The letter is drawn as offset + centre + scale * (p - centre); compose the new map after it.
  const Vector2 oldShift = g.letterOffset + centre;  // where the centre goes, before scaling
  // With centre (500, 500), no offset, scale 1, ink middle (480, 520) and s = 2, this gives (540,
  // 460), so the offset becomes (40, -40) and the ink middle lands on 500 + 40 + 2 * (480 - 500) =
  // 500 across.
  const Vector2 newShift = map(oldShift);
  g.letterScale *= s;
  g.letterOffset = newShift - centre;
  return true;
}

void WriteGuide(const PageDescription& page, nlohmann::ordered_json& pageJson) {
  using Json = nlohmann::ordered_json;
  // Only the three keys set below are replaced; ordered_json keeps existing keys in their places
  // and appends new ones.
  Json& g = pageJson["guide"];
  const TracingGuide& guide = page.guide;
  auto round1 = [](float v) { return std::round(v * 10) / 10; };
  g["letterScale"] = std::round(guide.letterScale * 10000) / 10000;
  g["letterOffset"] = Json::array({round1(guide.letterOffset.x), round1(guide.letterOffset.y)});
  Json strokes = Json::array();
  for (const auto& stroke : guide.strokes) {
    Json points = Json::array();
    for (const Vector2& p : stroke)
      points.push_back(Json::array({std::lround(p.x), std::lround(p.y)}));
    strokes.push_back(std::move(points));
  }
  g["strokes"] = std::move(strokes);
}

}  // namespace taman::guides
