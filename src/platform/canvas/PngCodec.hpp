// PngCodec: PNG encoding and decoding of PixelImages. Paintings are written with their alpha;
// thumbnails as opaque RGB. Encoding favours speed (the canvas saves after every stroke) over the
// last few percent of file size: it writes the chunks itself around RunDeflate, which packs a
// painting's runs several times faster than zlib's fastest level; decoding is libpng's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas/PixelImage.hpp"

namespace taman {

class PngCodec {
 public:
  enum class Channels { Rgba, Rgb };
  // The PNG bytes of `image`; empty with `error` set when it cannot be encoded.
  [[nodiscard]] static std::vector<std::uint8_t> Encode(const PixelImage& image, Channels channels,
                                                        std::string* error);
  // The same for a picture of width x height whose rows `row(y)` gives, top to bottom (a row
  // stays readable until the next call): a picture made row by row needs no whole copy.
  [[nodiscard]] static std::vector<std::uint8_t> Encode(
      int width, int height, Channels channels, const std::function<const Rgba*(int y)>& row,
      std::string* error);
  // The largest side a decoded image may have unless the caller knows a smaller bound.
  static constexpr int kMaxSide = 8192;
  // Any PNG (palette, grey, 16-bit) as RGBA8; nullopt with `error` set when it is not one, or
  // when it is wider than `maxWidth` or taller than `maxHeight` (told from the header, before any
  // pixel memory is taken: a 150-byte file may declare 16384 x 16384).
  [[nodiscard]] static std::optional<PixelImage> Decode(std::span<const std::uint8_t> bytes,
                                                        std::string* error, int maxWidth = kMaxSide,
                                                        int maxHeight = kMaxSide);
  [[nodiscard]] static std::optional<PixelImage> ReadFile(const std::filesystem::path& file,
                                                          std::string* error,
                                                          int maxWidth = kMaxSide,
                                                          int maxHeight = kMaxSide);
};

}  // namespace taman
