// TracingGuide: the help a writing page gives a child who traces a letter. The letter's strokes
// are drawn dotted, each with its number at its start point and an arrow showing which way it
// goes, in stroke order; Jawi letters are written right to left, so their numbers sit on the
// right of each start point, where the hand comes from. The guide is drawn as its own layer
// under the child's strokes, which never paint over it.
//
//   "guide": {"letter": "ب", "rightToLeft": true,
//             "strokes": [[[820, 700], [600, 760], [380, 700]], [[600, 900]]]}
//
// Stroke points are page pixels (x right, y down); a stroke of one point is a dot to tap. The
// letter is set centred on the page and then scaled by "letterScale" and moved by
// "letterOffset", so a page can show it large without other strokes data than its own. Strokes
// already traced can be drawn in another colour (done), for the child to see what is left.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class TracingGuide {
 public:
  std::string letter;  // drawn faintly behind the dots; may be empty
  bool rightToLeft = false;
  std::vector<std::vector<Vector2>> strokes;  // in the order they are written
  Color color{0.45f, 0.55f, 0.85f, 1};
  // Page pixels. A page is shown at well under half its size (less on a small screen), so the
  // dots are about as wide as a thin ink line to stay plain to see.
  float dotSpacing = 40;  // between the dots' centres
  float dotRadius = 11;
  float letterScale = 1;
  Vector2 letterOffset;
  // Numbers (from 1) of strokes taught against the script's direction, such as the head of a
  // Jawi jim, drawn left to right.
  std::vector<int> againstScript;
  std::vector<bool> done;  // per stroke: drawn in doneColor (shorter than strokes: the rest not)
  Color doneColor{0.18f, 0.72f, 0.30f, 1};

  [[nodiscard]] bool empty() const noexcept { return strokes.empty() && letter.empty(); }
  // An SVG document of the guide on a page of width x height pixels.
  [[nodiscard]] std::string ToSvg(int width, int height) const;
  // The same without the strokes: only the letter, as the page shows it.
  [[nodiscard]] std::string LetterSvg(int width, int height) const;
  // Only the done strokes, drawn bolder in doneColor with a white rim, to lie over the child's
  // ink (which covers the guide itself).
  [[nodiscard]] std::string DoneSvg(int width, int height) const;
  // Where each stroke's number is written (one per stroke, in order): beside its start badge,
  // where it keeps farthest from the strokes, the badges, the arrows and the other numbers.
  [[nodiscard]] std::vector<Vector2> NumberPlaces(int width, int height) const;
  // The middle of each arrow (strokes of two points or more, in order).
  [[nodiscard]] std::vector<Vector2> ArrowCentres() const;
  [[nodiscard]] float numberSize() const noexcept { return badgeRadius() / 0.6f * 1.6f; }
  // The radius of a stroke's start badge, in page pixels.
  [[nodiscard]] float badgeRadius() const noexcept {
    return std::max(14.0f, dotRadius * 3.2f) * 0.6f;
  }
  [[nodiscard]] bool isDone(std::size_t stroke) const noexcept {
    return stroke < done.size() && done[stroke];
  }
  // Null with `error` set when the JSON does not describe a guide.
  static bool FromJson(const Json& j, TracingGuide& out, std::string* error);
};

}  // namespace taman
