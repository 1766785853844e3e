/*
 * Turns a tracing guide into SVG text and reads one from JSON. FromJson fills the fields, and the
 * drawing methods only read them. ToSvg extends the document LetterSvg makes with dots, then
 * arrows, then start badges and numbers, while DoneSvg builds a separate document of the finished
 * strokes. Arrow and number placement share one unit, badgeRadius() / 0.6, which is 35.2 pixels
 * with the default dot radius. ToSvg and ArrowCentres each work out the arrow from that unit, so
 * their factors must change together.
 */
#include "platform/canvas/TracingGuide.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace taman {

namespace {

// Replaces the characters that would end or break the markup. Other bytes pass through one at a
// time, so UTF-8 sequences stay whole.
std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Channels are clamped before rounding, so each takes exactly two hex digits and the text with its
// end mark fills the 8 bytes: 0.45 * 255 = 114.75 becomes 115, written 73.
std::string Hex(const Color& c) {
  char buf[8];
  auto to8 = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", to8(c.r), to8(c.g), to8(c.b));
  return buf;
}

// The buffer holds the largest float at 5 decimals: a sign, 39 digits, the point, 5 decimals and
// the end mark make 47 characters. More decimals would need a larger buffer.
std::string Num(float v, int decimals = 2) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

struct ArrowAt {
  bool found = false;
  Vector2 tip, dir;  // dir: unit length
};

// The point `distance` along the stroke (or its end, when it is shorter) and the direction of
// the piece it lies on.
ArrowAt AlongStroke(const std::vector<Vector2>& stroke, float distance) {
  ArrowAt at;
  float walked = 0;
  for (std::size_t k = 1; k < stroke.size(); ++k) {
    const Vector2 a = stroke[k - 1], d = stroke[k] - a;
    const float len = d.Length();
    // Repeated points have no direction, and dividing by their length would divide by zero. A
    // stroke made only of them leaves found false.
    if (len <= 0) continue;
    at.found = true;
    at.dir = d / len;
    // With pieces of 30 and 50 pixels and a distance of 40, the first piece is walked whole and
    // the tip lands 10 pixels into the second.
    if (walked + len >= distance) {
      at.tip = a + at.dir * (distance - walked);
      return at;
    }
    at.tip = stroke[k];
    walked += len;
  }
  return at;
}

}  // namespace

namespace {

std::string SvgOpen(int width, int height) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
         std::to_string(height) + "' viewBox='0 0 " + std::to_string(width) + " " +
         std::to_string(height) + "'>";
}

// Projects p on each segment and clamps to its ends. The last index pairs the final point with
// itself, so a stroke of one point is measured as a point. An empty stroke gives the largest
// float, which never wins a min.
float DistanceToStroke(Vector2 p, const std::vector<Vector2>& stroke) {
  float best = std::numeric_limits<float>::max();
  for (std::size_t k = 0; k < stroke.size(); ++k) {
    const Vector2 a = stroke[k], b = stroke[std::min(k + 1, stroke.size() - 1)], ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t =
        len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
    best = std::min(best, (p - (a + ab * t)).Length());
  }
  return best;
}

}  // namespace

// The transforms apply from right to left: the page centre moves to the origin, the letter is
// scaled, moved back and then offset. On a page 1000 wide with scale 2 and offset 30, x = 600 goes
// to 100, 200, 700 and then 730. An empty letter still gives a whole document, which ToSvg relies
// on.
std::string TracingGuide::LetterSvg(int width, int height) const {
  std::string svg;
  if (!letter.empty()) {
    // The transform keeps the letter's centre where the page's centre maps to.
    svg += "<g transform='translate(" + Num(letterOffset.x) + " " + Num(letterOffset.y) +
           ") translate(" + Num(width * 0.5f) + " " + Num(height * 0.5f) + ") scale(" +
           Num(letterScale, 5) + ") translate(" + Num(-width * 0.5f) + " " + Num(-height * 0.5f) +
           ")'><text x='" + Num(width * 0.5f) + "' y='" + Num(height * 0.5f) + "' font-size='" +
           Num(height * 0.55f) +
           "' font-family='Scheherazade New, Scheherazade, Andika, sans-serif' text-anchor='middle'"
           " dominant-baseline='central' fill='" +
           Hex(color) + "' fill-opacity='0.2'" + (rightToLeft ? " direction='rtl'" : "") + ">" +
           Escape(letter) + "</text></g>";
  }
  return SvgOpen(width, height) + svg + "</svg>";
}

// Strokes without an arrow are left out, so an index here need not be the stroke's index. The
// arrow is 1.1 badges long, and stepping back 0.55 from its tip gives the middle.
std::vector<Vector2> TracingGuide::ArrowCentres() const {
  std::vector<Vector2> out;
  const float badge = badgeRadius() / 0.6f;
  for (const auto& stroke : strokes) {
    if (stroke.size() < 2) continue;
    const ArrowAt at = AlongStroke(stroke, badge * 3.2f);
    if (at.found) out.push_back(at.tip - at.dir * (badge * 0.55f));
  }
  return out;
}

// Greedy in stroke order: each number is placed against those before it and is not moved again.
// The cost is 32 places per stroke, each measured against all the strokes.
std::vector<Vector2> TracingGuide::NumberPlaces(int width, int height) const {
  const float badge = badgeRadius() / 0.6f;
  const float labelSize = numberSize();
  const float reach = badge * 1.75f;            // from the start point to the number's centre
  std::vector<Vector2> taken = ArrowCentres();  // what a number must not sit on
  for (const auto& stroke : strokes)
    if (!stroke.empty()) taken.push_back(stroke.front());
  std::vector<Vector2> labels;
  for (const auto& stroke : strokes) {
    // An empty stroke still gets an entry, the zero point, so that places[i] in ToSvg belongs to
    // strokes[i].
    const Vector2 start = stroke.empty() ? Vector2{} : stroke.front();
    // The number goes where it is farthest from the strokes, the other badges, the arrows and
    // the numbers already placed; on a tie, on the side the hand comes from (the right for
    // right-to-left letters) and above.
    Vector2 label = start;
    float bestScore = -std::numeric_limits<float>::max();
    for (int k = 0; k < 32 && !stroke.empty(); ++k) {
      // Two rings of places: the near one first, the far one when the near is taken.
      const bool far = k >= 16;
      const float angle = float(k % 16) * 3.14159265f / 8;
      const Vector2 c =
          start + Vector2{std::cos(angle), std::sin(angle)} * (far ? reach * 1.5f : reach);
      const float half = labelSize * 0.5f;
      // Half the label size is kept free at each page edge. When no place fits, the label stays on
      // the start point.
      if (c.x < half || c.y < half || c.x > float(width) - half || c.y > float(height) - half)
        continue;
      float clear = std::numeric_limits<float>::max();
      for (const auto& s : strokes) clear = std::min(clear, DistanceToStroke(c, s));
      for (const Vector2& t : taken) clear = std::min(clear, (c - t).Length());
      // Distance to another number counts for only 0.6 of its length, so numbers need more room
      // between them: 100 pixels apart scores as 60.
      for (const Vector2& t : labels) clear = std::min(clear, (c - t).Length() * 0.6f);
      // Page y points down, so a negative sine is above the start. For right-to-left letters,
      // straight right scores 1 and straight above 0.5; with the default dots that adds 5.28 and
      // 2.64 pixels to the score.
      const float side = (rightToLeft ? 1.0f : -1.0f) * std::cos(angle) - 0.5f * std::sin(angle);
      // Clearance past 1.2 * reach earns nothing more, so the side can decide between roomy
      // places. The far ring pays 0.3 of a badge.
      const float score =
          std::min(clear, reach * 1.2f) + side * badge * 0.15f - (far ? badge * 0.3f : 0.0f);
      // The strict comparison keeps the earlier place when two score the same.
      if (score > bestScore) bestScore = score, label = c;
    }
    labels.push_back(label);
  }
  return labels;
}

std::string TracingGuide::DoneSvg(int width, int height) const {
  std::string svg = SvgOpen(width, height);
  const std::string ink = Hex(doneColor);
  const float r = dotRadius * 1.3f;
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    if (!isDone(i) || strokes[i].empty()) continue;
    const auto& stroke = strokes[i];
    // A polyline through one point has no length to carry dots, so a stroke of one point is drawn
    // as a disc the size of its start badge.
    if (stroke.size() == 1) {
      svg += "<circle cx='" + Num(stroke[0].x) + "' cy='" + Num(stroke[0].y) + "' r='" +
             Num(badgeRadius()) + "' fill='" + ink + "' stroke='#ffffff' stroke-width='" +
             Num(r * 0.5f) + "'/>";
      continue;
    }
    std::string points;
    for (const Vector2& p : stroke) points += Num(p.x) + "," + Num(p.y) + " ";
    // The white line goes first and the ink over it, both with the same dash pattern so the dots
    // coincide. With dotRadius 11, r is 14.3, the widths are 37.18 and 28.6, and a white rim of
    // 4.29 pixels shows around each dot.
    for (const auto& [colour, width] : {std::pair{std::string("#ffffff"), r * 2.6f}, {ink, r * 2}})
      svg += "<polyline fill='none' stroke='" + colour + "' stroke-width='" + Num(width) +
             "' stroke-linecap='round' stroke-linejoin='round' stroke-dasharray='0 " +
             Num(dotSpacing) + "' points='" + points + "'/>";
  }
  return svg + "</svg>";
}

std::string TracingGuide::ToSvg(int width, int height) const {
  std::string svg = LetterSvg(width, height);
  // Cuts off the closing tag so more shapes can follow; it is added back at the end. LetterSvg
  // must therefore keep ending in exactly this text.
  svg.resize(svg.size() - std::string_view("</svg>").size());
  auto ink = [&](std::size_t i) { return Hex(isDone(i) ? doneColor : color); };
  // Dots: a dash of zero length with round caps is a round dot.
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const auto& stroke = strokes[i];
    if (stroke.size() < 2) continue;
    svg += "<polyline fill='none' stroke='" + ink(i) + "' stroke-width='" + Num(dotRadius * 2) +
           "' stroke-linecap='round' stroke-linejoin='round' stroke-dasharray='0 " +
           Num(dotSpacing) + "' points='";
    for (const Vector2& p : stroke) svg += Num(p.x) + "," + Num(p.y) + " ";
    svg += "'/>";
  }
  const float badge = badgeRadius() / 0.6f;
  // Gathered apart and added after the loop, so that no later stroke's dots cover an earlier
  // stroke's arrow.
  std::string arrows;
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const auto& stroke = strokes[i];
    if (stroke.empty()) continue;
    // The arrow sits a little way along the stroke, clear of the start badge, and points the
    // way the stroke goes there. Strokes are sampled densely, so it walks the path rather than
    // trusting the first piece, which is shorter than the badge.
    if (stroke.size() < 2) continue;
    const ArrowAt at = AlongStroke(stroke, badge * 3.2f);
    if (!at.found) continue;
    // The direction turned a quarter, still of unit length. The two back corners lie 0.7 badges to
    // either side, so the arrow is 1.4 badges wide.
    const Vector2 normal{-at.dir.y, at.dir.x};
    const Vector2 back = at.tip - at.dir * (badge * 1.1f);
    const Vector2 l = back + normal * (badge * 0.7f), r = back - normal * (badge * 0.7f);
    arrows += "<polygon fill='" + ink(i) + "' points='" + Num(at.tip.x) + "," + Num(at.tip.y) +
              " " + Num(l.x) + "," + Num(l.y) + " " + Num(r.x) + "," + Num(r.y) + "'/>";
  }
  svg += arrows;
  const std::vector<Vector2> places = NumberPlaces(width, height);
  const float labelSize = numberSize();
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const auto& stroke = strokes[i];
    if (stroke.empty()) continue;
    const Vector2 start = stroke.front();
    // The factor 0.6 brings the unit back to badgeRadius(): 35.2 * 0.6 = 21.12 pixels.
    svg += "<circle cx='" + Num(start.x) + "' cy='" + Num(start.y) + "' r='" + Num(badge * 0.6f) +
           "' fill='" + ink(i) + "'/>";
    svg += "<text x='" + Num(places[i].x) + "' y='" + Num(places[i].y) + "' font-size='" +
           Num(labelSize) +
           "' font-family='Andika, sans-serif' font-weight='bold' text-anchor='middle'"
           " dominant-baseline='central' fill='" +
           ink(i) + "'>" + std::to_string(i + 1) + "</text>";
  }
  svg += "</svg>";
  return svg;
}

// Reads into a local guide and moves it to out only when the whole object has passed, so a failure
// leaves out as it was. Absent keys keep the defaults of the class.
bool TracingGuide::FromJson(const Json& j, TracingGuide& out, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = "guide: " + std::move(message);
    return false;
  };
  if (!j.is_object()) return fail("expected an object");
  TracingGuide g;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "letter") {
      if (!v.is_string()) return fail("\"letter\" is a string");
      g.letter = v.get<std::string>();
    } else if (key == "rightToLeft") {
      if (!v.is_boolean()) return fail("\"rightToLeft\" is true or false");
      g.rightToLeft = v.get<bool>();
    } else if (key == "dotSpacing" || key == "dotRadius" || key == "letterScale") {
      // The type test comes first, so get is reached only for a number. Zero is refused along with
      // negative values.
      if (!v.is_number() || v.get<float>() <= 0)
        return fail("\"" + key + "\" is a positive number");
      (key == "dotSpacing"  ? g.dotSpacing
       : key == "dotRadius" ? g.dotRadius
                            : g.letterScale) = v.get<float>();
    } else if (key == "letterOffset") {
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return fail("\"letterOffset\" is [x, y]");
      g.letterOffset = {v[0].get<float>(), v[1].get<float>()};
    } else if (key == "againstScript") {
      if (!v.is_array()) return fail("\"againstScript\" is a list of stroke numbers");
      for (const Json& n : v) {
        // Numbers count from 1, as they are drawn on the page, while isDone takes an index from 0.
        if (!n.is_number_integer() || n.get<int>() < 1)
          return fail("\"againstScript\" holds stroke numbers from 1, found " + n.dump());
        g.againstScript.push_back(n.get<int>());
      }
    } else if (key == "strokes") {
      if (!v.is_array()) return fail("\"strokes\" is an array of point lists");
      for (const Json& s : v) {
        if (!s.is_array() || s.empty()) return fail("each stroke is a non-empty list of points");
        std::vector<Vector2> points;
        for (const Json& p : s) {
          if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return fail("a point is [x, y], found " + p.dump());
          points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        g.strokes.push_back(std::move(points));
      }
    } else {
      // A misspelt key is an error rather than a silent default. A new setting needs its own
      // branch above.
      return fail("unknown setting '" + key + "'");
    }
  }
  out = std::move(g);
  return true;
}

}  // namespace taman
