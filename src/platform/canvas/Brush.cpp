/*
 * Builds brushes and answers the two per-pixel questions a stroke asks of them: how much the edge
 * covers and how much the paper grain keeps. Brushes come from JSON, checked key by key, or from a
 * fixed set of shared presets, and the scene field codec picks between these by the form of the
 * string. The grain comes from one table computed on first use and read by pixel position, so it
 * stays the same from stroke to stroke.
 */
#include "platform/canvas/Brush.hpp"

#include <array>
#include <cmath>
#include <fstream>

#include "platform/Assets.hpp"
#include "platform/FieldCodecs.hpp"

namespace taman {

namespace {

// Must stay a power of two, because GrainAt wraps coordinates with `& (kGrainSize - 1)`.
constexpr int kGrainSize = 64;  // the grain repeats every 64 pixels, too far apart to notice

// Paper grain: two octaves of smoothed value noise from a fixed seed, 0..255.
const std::array<std::uint8_t, kGrainSize * kGrainSize>& GrainTexture() {
  // Computed once, on the first call; the fixed seed gives the same table in every run, so a
  // painting's texture does not change between sessions.
  static const auto texture = [] {
    std::array<float, kGrainSize * kGrainSize> noise{};
    std::uint32_t state = 0x9e3779b9u;
    auto next = [&state] {
      // A xorshift step: the state must never be 0, since shifts and xors of 0 stay 0. The low 16
      // bits become a value from 0 to 1.
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      return float(state & 0xffff) / 65535.0f;
    };
    for (float& v : noise) v = next();
    auto sample = [&](float x, float y) {
      // The double modulo wraps indices of either sign, because % keeps the sign in C++: -1 gives
      // (-1 + 64) % 64 = 63, and 64 gives 0.
      auto at = [&](int xi, int yi) {
        return noise[std::size_t(((yi % kGrainSize + kGrainSize) % kGrainSize) * kGrainSize +
                                 (xi % kGrainSize + kGrainSize) % kGrainSize)];
      };
      const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
      const float fx = x - x0, fy = y - y0;
      const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
      const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
      return top * (1 - fy) + bottom * fy;
    };
    std::array<std::uint8_t, kGrainSize * kGrainSize> out{};
    for (int y = 0; y < kGrainSize; ++y)
      for (int x = 0; x < kGrainSize; ++x) {
        // Coarse tooth (every 4 px) plus fine speckle; steep contrast reads as wax on paper.
        const float coarse = sample(x / 4.0f, y / 4.0f);
        const float fine = noise[std::size_t(y * kGrainSize + x)];
        // The weights add up to 1, so the blend is 0..1 before the contrast step. A blend of 0.25
        // or less becomes 0, 0.5 stays 0.5, and 0.75 or more becomes 1.
        const float v = std::clamp((0.65f * coarse + 0.35f * fine - 0.25f) * 2.0f, 0.0f, 1.0f);
        out[std::size_t(y * kGrainSize + x)] = std::uint8_t(std::lround(v * 255));
      }
    return out;
  }();
  return texture;
}

// Leaves `kind` as it was when the word is not one of the four; the match is exact and
// case-sensitive.
bool ReadKind(std::string_view s, Brush::Kind& kind) {
  if (s == "round")
    kind = Brush::Kind::Round;
  else if (s == "crayon")
    kind = Brush::Kind::Crayon;
  else if (s == "ink")
    kind = Brush::Kind::Ink;
  else if (s == "fill")
    kind = Brush::Kind::Fill;
  else
    return false;
  return true;
}

}  // namespace

float Brush::Coverage(float distance, float strokeRadius) const noexcept {
  // A hard edge is handled apart, which also keeps the ramp below from dividing by zero. The ramp
  // is centred on the radius: with radius 12 and softness 1.5, coverage is 1 up to 11.25, 0.5 at
  // 12 and 0 from 12.75.
  if (softness <= 0) return distance <= strokeRadius ? 1.0f : 0.0f;
  return std::clamp((strokeRadius + softness * 0.5f - distance) / softness, 0.0f, 1.0f);
}

std::uint8_t Brush::GrainAt(int x, int y) const noexcept {
  if (grain <= 0) return 255;
  // The mask also wraps negative coordinates into 0..63, where % would give a negative index.
  const unsigned g =
      GrainTexture()[std::size_t((y & (kGrainSize - 1)) * kGrainSize + (x & (kGrainSize - 1)))];
  const unsigned strength = unsigned(std::lround(std::clamp(grain, 0.0f, 1.0f) * 255));
  // Grain takes away coverage in proportion to how dark the texel is; adding 127 rounds the
  // division. At grain 0.55 the strength is 140, so a texel of 0 keeps 255 - 140 = 115 and a texel
  // of 255 keeps all 255.
  return std::uint8_t(255 - (strength * (255 - g) + 127) / 255);
}

// Keys that are absent keep the defaults of the class, while an unknown key or a value out of
// range refuses the whole brush, so a misspelt setting is reported rather than ignored. Only the
// name is required.
std::shared_ptr<Brush> Brush::FromJson(const Json& j, std::string* error) {
  auto fail = [&](std::string message) -> std::shared_ptr<Brush> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (!j.is_object()) return fail("a brush is a JSON object");
  auto brush = std::make_shared<Brush>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    // Writes `out` only when the value is a number within lo..hi, both ends included.
    auto number = [&](float& out, float lo, float hi) {
      if (!v.is_number() || v.get<float>() < lo || v.get<float>() > hi) return false;
      out = v.get<float>();
      return true;
    };
    bool ok = true;
    if (key == "name")
      ok = v.is_string() && !(brush->name = v.get<std::string>()).empty();
    else if (key == "kind")
      ok = v.is_string() && ReadKind(v.get<std::string>(), brush->kind);
    else if (key == "radius")
      ok = number(brush->radius, 0.25f, 512);
    else if (key == "softness")
      ok = number(brush->softness, 0, 64);
    else if (key == "opacity")
      ok = number(brush->opacity, 0, 1);
    else if (key == "grain")
      ok = number(brush->grain, 0, 1);
    else if (key == "tolerance") {
      ok = v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 255;
      if (ok) brush->tolerance = v.get<int>();
    } else {
      return fail("unknown brush setting '" + key + "'");
    }
    if (!ok) return fail("brush setting '" + key + "' has an unusable value " + v.dump());
  }
  if (brush->name.empty()) return fail("a brush needs a \"name\"");
  return brush;
}

std::shared_ptr<Brush> Brush::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return nullptr;
  }
  // The last argument turns exceptions off, so bad syntax comes back as a discarded value and is
  // reported like the other failures.
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = file.string() + ": not valid JSON";
    return nullptr;
  }
  std::string why;
  auto brush = FromJson(j, &why);
  if (!brush && error) *error = file.string() + ": " + why;
  return brush;
}

// The presets are built once and handed out as shared const objects, so each caller asking for a
// name gets the same brush. They are filled in directly and do not pass FromJson's ranges: the
// bucket has radius 0, below the 0.25 a file may give.
std::shared_ptr<const Brush> Brush::Preset(std::string_view name) {
  static const std::array<std::shared_ptr<const Brush>, 4> presets = [] {
    auto make = [](std::string n, Kind k, float radius, float softness, float grain) {
      auto b = std::make_shared<Brush>();
      b->name = std::move(n);
      b->kind = k;
      b->radius = radius;
      b->softness = softness;
      b->grain = grain;
      return std::shared_ptr<const Brush>(b);
    };
    return std::array<std::shared_ptr<const Brush>, 4>{
        make("Round Brush", Kind::Round, 12, 1.5f, 0),
        make("Crayon", Kind::Crayon, 14, 1.5f, 0.55f),
        make("Ink Tool", Kind::Ink, 3, 0, 0),
        make("Bucket Tool", Kind::Fill, 0, 0, 0),
    };
  }();
  for (const auto& b : presets)
    if (b->name == name) return b;
  return nullptr;
}

void FieldCodec<BrushRef>::Read(const Json& j, BrushRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("a brush file (\"brushes/name.json\"), a brush name or null", j);
  const std::string s = j.get<std::string>();
  // The suffix decides: "brushes/crayon.json" is loaded through the assets, "Crayon" is looked up
  // among the presets. A bare ".json" has no file name before the suffix and is treated as a
  // preset name.
  if (s.size() > 5 && s.ends_with(".json")) {
    std::string error;
    v = ctx.assets().Load<Brush>(s, &error);
    if (!v) ctx.Fail(error);
    return;
  }
  v = Brush::Preset(s);
  if (!v)
    ctx.Fail("a brush file or one of \"Round Brush\", \"Crayon\", \"Ink Tool\", \"Bucket Tool\"",
             j);
}

}  // namespace taman
