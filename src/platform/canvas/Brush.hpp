// Brush: a named painting tool, loaded as an asset from a small JSON file or taken from the
// presets ("Round Brush", "Crayon", "Ink Tool", "Bucket Tool"). A brush says how a stroke covers
// the pixels around its centre line: radius, edge softness, opacity and, for the crayon, how
// strongly a fixed paper grain shows through. The fill kind paints by flood fill instead.
//
//   {"name": "Crayon", "kind": "crayon", "radius": 14, "softness": 1.5, "grain": 0.55}
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/TypeRegistry.hpp"

namespace taman {

class Brush {
 public:
  enum class Kind { Round, Crayon, Ink, Fill };

  std::string name;
  Kind kind = Kind::Round;
  float radius = 12;      // pixels at stroke scale 1
  float softness = 1.5f;  // width of the edge ramp in pixels; 0 is a hard edge
  float opacity = 1;      // 0..1, times the stroke colour's alpha
  float grain = 0;        // 0..1: how much of the paper grain the stroke leaves uncovered
  int tolerance = 40;     // fill kind: colour difference (0..255) still counted as one area

  [[nodiscard]] bool isFill() const noexcept { return kind == Kind::Fill; }
  // Coverage 0..1 at `distance` pixels from the centre line of a stroke of `strokeRadius`.
  [[nodiscard]] float Coverage(float distance, float strokeRadius) const noexcept;
  // The fraction of coverage kept at a pixel by the paper grain (1 without grain). Fixed per
  // pixel, so going over the same place twice does not darken the texture.
  [[nodiscard]] std::uint8_t GrainAt(int x, int y) const noexcept;

  static std::shared_ptr<Brush> Load(const std::filesystem::path& file, std::string* error);
  // A brush from its JSON object; null with `error` set when a value does not fit.
  static std::shared_ptr<Brush> FromJson(const Json& j, std::string* error);
  // The built-in brushes by name; null for another name.
  static std::shared_ptr<const Brush> Preset(std::string_view name);
};

using BrushRef = std::shared_ptr<const Brush>;

// Scene fields of brush type: a path to a brush file ("brushes/crayon.json"), a preset's name,
// or null.
template <>
struct FieldCodec<BrushRef> {
  static void Read(const Json& j, BrushRef& v, LoadContext& ctx);
};

}  // namespace taman
