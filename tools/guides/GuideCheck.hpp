// GuideCheck: what taman-guides checks on a writing page and how it sets the letter large. The
// letter is drawn as the page's guide draws it; every stroke must lie on that ink, the strokes
// that run across must go the script's way (right to left for a right-to-left letter, left to
// right otherwise), dots come after the strokes, the stroke numbers stand clear of the strokes,
// the badges, the arrows and each other, and the letter fills at least 60 % of the
// page's height (or, for a letter wider than tall, most of its width) around the page's centre.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/canvas/PageDescription.hpp"
#include "platform/canvas/PixelImage.hpp"

namespace taman::guides {

struct InkBox {
  bool found = false;
  float left = 0, top = 0, right = 0, bottom = 0;
  [[nodiscard]] float width() const { return right - left; }
  [[nodiscard]] float height() const { return bottom - top; }
};

// Where the guide's letter has ink on the page.
class LetterInk {
 public:
  explicit LetterInk(const PageDescription& page);
  // Ink at the point or within `slack` pixels of it (the edge is anti-aliased).
  [[nodiscard]] bool Near(Vector2 p, int slack = 2) const;
  [[nodiscard]] const InkBox& box() const noexcept { return box_; }

 private:
  PixelImage image_{1, 1};
  InkBox box_;
};

inline constexpr float kMinHeightShare = 0.60f;
inline constexpr float kMinWidthShare = 0.80f;  // what a wide letter fills instead
inline constexpr float kCentreSlack = 0.05f;    // of the page's size

// Each fault found, one line each; empty when the page passes.
std::vector<std::string> CheckPage(const PageDescription& page);

// The letter and its strokes scaled about the page's centre and moved so that the letter's ink
// fills `heightShare` of the page's height (or `widthShare` of its width, whichever comes
// first), centred. Returns false when the letter has no ink.
bool FitLetter(PageDescription& page, float heightShare, float widthShare);

// The page's JSON with the guide written back from `page` (other settings kept, in order).
void WriteGuide(const PageDescription& page, nlohmann::ordered_json& pageJson);

}  // namespace taman::guides
