// Thumbnail: reads the saved thumbnail of a child's painting for a page icon. The canvas writes
// thumbnails as 300 × 400 PNGs; a file that is truncated, not a PNG or of another size is refused
// with a reason, so the icon keeps its own picture. The picture comes back opaque (the icon shows
// it as 24-bit RGB) and read-only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace taman {

class PixelImage;

class Thumbnail {
 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 400;

  // The picture, or null with `error` saying why.
  [[nodiscard]] static std::shared_ptr<const PixelImage> Read(const std::filesystem::path& file,
                                                              std::string* error);
};

}  // namespace taman
