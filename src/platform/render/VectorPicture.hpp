// VectorPicture: an SVG picture asset: its intrinsic size read from the svg element (width/height,
// or the viewBox) and its source text. Nothing is rasterised here; the front end hands the text to
// librsvg and caches the result per drawn size. A picture loaded from a file keeps only its size
// and path, and reads the text again when asked for it: a deck names a picture for every card, but
// only the cards on show are drawn, and the front end keeps what it drew.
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

  // Reads and checks an SVG file; on failure null, with `error` naming the file and the fault.
  static std::shared_ptr<VectorPicture> Load(const std::filesystem::path& file, std::string* error);
  // Parses SVG text held in memory, which the picture keeps; `source` names it (and becomes its
  // path).
  static std::shared_ptr<VectorPicture> Parse(std::string text, std::filesystem::path source,
                                              std::string* error);

  [[nodiscard]] std::filesystem::path path() const { return path_; }
  // The path as text: cheaper to compare than path().
  [[nodiscard]] const std::string& source() const noexcept { return path_; }
  // The SVG text. A file picture reads its file again: empty when it can no longer be read (the
  // front end then says it cannot draw the picture, naming the file).
  [[nodiscard]] std::string text() const;
  // True when the text is held in memory (a picture parsed from text).
  [[nodiscard]] bool holdsText() const noexcept { return !fromFile_; }
  // Intrinsic size in CSS pixels (96 per inch).
  [[nodiscard]] float width() const noexcept { return width_; }
  [[nodiscard]] float height() const noexcept { return height_; }
  [[nodiscard]] bool hasViewBox() const noexcept { return hasViewBox_; }
  [[nodiscard]] const ViewBox& viewBox() const noexcept { return viewBox_; }

 private:
  VectorPicture() = default;

  // A string, not a path: a path also keeps its parsed parts, several times the text's size.
  std::string path_;
  std::string text_;  // only for a picture parsed from text
  bool fromFile_ = false;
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
