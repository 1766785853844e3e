// VectorPicture: an SVG picture asset, kept as its source text with the intrinsic size read from
// the svg element (width/height, or the viewBox). Nothing is rasterised here; the front end hands
// the text to librsvg and caches the result per drawn size.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/TypeRegistry.hpp"

namespace taman {

class VectorPicture {
 public:
  struct ViewBox {
    float x = 0, y = 0, width = 0, height = 0;
  };

  // Reads and parses an SVG file; on failure null, with `error` naming the file and the fault.
  static std::shared_ptr<VectorPicture> Load(const std::filesystem::path& file, std::string* error);
  // Parses SVG text held in memory; `source` names it (and becomes its path).
  static std::shared_ptr<VectorPicture> Parse(std::string text, std::filesystem::path source,
                                              std::string* error);

  [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
  [[nodiscard]] const std::string& text() const noexcept { return text_; }
  // Intrinsic size in CSS pixels (96 per inch).
  [[nodiscard]] float width() const noexcept { return width_; }
  [[nodiscard]] float height() const noexcept { return height_; }
  [[nodiscard]] bool hasViewBox() const noexcept { return hasViewBox_; }
  [[nodiscard]] const ViewBox& viewBox() const noexcept { return viewBox_; }

 private:
  VectorPicture() = default;

  std::filesystem::path path_;
  std::string text_;
  float width_ = 0;
  float height_ = 0;
  bool hasViewBox_ = false;
  ViewBox viewBox_;
};

// How components hold pictures: shared and read-only.
using VectorPictureRef = std::shared_ptr<const VectorPicture>;

// Scene fields of picture type: a path relative to the asset roots ("pictures/cat.svg"), or null.
template <>
struct FieldCodec<VectorPictureRef> {
  static void Read(const Json& j, VectorPictureRef& v, LoadContext& ctx);
};

}  // namespace taman
