#include "platform/canvas/TracingGuide.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace taman {

namespace {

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

std::string Hex(const Color& c) {
  char buf[8];
  auto to8 = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", to8(c.r), to8(c.g), to8(c.b));
  return buf;
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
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
    if (len <= 0) continue;
    at.found = true;
    at.dir = d / len;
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

std::string TracingGuide::ToSvg(int width, int height) const {
  const std::string ink = Hex(color);
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) +
                    "' height='" + std::to_string(height) + "' viewBox='0 0 " +
                    std::to_string(width) + " " + std::to_string(height) + "'>";
  if (!letter.empty()) {
    svg += "<text x='" + Num(width * 0.5f) + "' y='" + Num(height * 0.5f) + "' font-size='" +
           Num(height * 0.55f) +
           "' font-family='Scheherazade New, Scheherazade, Andika, sans-serif' text-anchor='middle'"
           " dominant-baseline='central' fill='" +
           ink + "' fill-opacity='0.2'" + (rightToLeft ? " direction='rtl'" : "") + ">" +
           Escape(letter) + "</text>";
  }
  // Dots: a dash of zero length with round caps is a round dot.
  for (const auto& stroke : strokes) {
    if (stroke.size() < 2) continue;
    svg += "<polyline fill='none' stroke='" + ink + "' stroke-width='" + Num(dotRadius * 2) +
           "' stroke-linecap='round' stroke-linejoin='round' stroke-dasharray='0 " +
           Num(dotSpacing) + "' points='";
    for (const Vector2& p : stroke) svg += Num(p.x) + "," + Num(p.y) + " ";
    svg += "'/>";
  }
  const float badge = std::max(14.0f, dotRadius * 3.2f);
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const auto& stroke = strokes[i];
    if (stroke.empty()) continue;
    const Vector2 start = stroke.front();
    // The arrow sits a little way along the stroke, clear of the start badge, and points the
    // way the stroke goes there. Strokes are sampled densely, so it walks the path rather than
    // trusting the first piece, which is shorter than the badge.
    if (stroke.size() >= 2) {
      const ArrowAt at = AlongStroke(stroke, badge * 2.6f);
      if (at.found) {
        const Vector2 normal{-at.dir.y, at.dir.x};
        const Vector2 back = at.tip - at.dir * (badge * 0.9f);
        const Vector2 l = back + normal * (badge * 0.55f), r = back - normal * (badge * 0.55f);
        svg += "<polygon fill='" + ink + "' points='" + Num(at.tip.x) + "," + Num(at.tip.y) +
               " " + Num(l.x) + "," + Num(l.y) + " " + Num(r.x) + "," + Num(r.y) + "'/>";
      }
    }
    svg += "<circle cx='" + Num(start.x) + "' cy='" + Num(start.y) + "' r='" + Num(badge * 0.6f) +
           "' fill='" + ink + "'/>";
    const Vector2 label =
        start + Vector2{(rightToLeft ? 1.0f : -1.0f) * badge * 1.6f, -badge * 1.2f};
    svg += "<text x='" + Num(label.x) + "' y='" + Num(label.y) + "' font-size='" +
           Num(badge * 1.6f) +
           "' font-family='Andika, sans-serif' font-weight='bold' text-anchor='middle'"
           " dominant-baseline='central' fill='" +
           ink + "'>" + std::to_string(i + 1) + "</text>";
  }
  svg += "</svg>";
  return svg;
}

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
    } else if (key == "dotSpacing" || key == "dotRadius") {
      if (!v.is_number() || v.get<float>() <= 0)
        return fail("\"" + key + "\" is a positive number");
      (key == "dotSpacing" ? g.dotSpacing : g.dotRadius) = v.get<float>();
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
      return fail("unknown setting '" + key + "'");
    }
  }
  out = std::move(g);
  return true;
}

}  // namespace taman
