/*
 * Reads a PNG thumbnail and turns a failure to find, decode or match the size into null plus a
 * reason, so a caller has one pointer to test.
 */
#include "colouring/Thumbnail.hpp"

#include <exception>
#include <system_error>

#include "platform/canvas/PixelImage.hpp"
#include "platform/canvas/PngCodec.hpp"

namespace taman {

std::shared_ptr<const PixelImage> Thumbnail::Read(const std::filesystem::path& file,
                                                  std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (error) *error = file.string() + ": not a file";
    return nullptr;
  }
  std::string why;
  std::optional<PixelImage> image;
  // A thrown read error leaves image empty and why filled, so it takes the same way out below as a
  // file the decoder refused.
  try {
    image = PngCodec::ReadFile(file, &why, kWidth, kHeight);
  } catch (const std::exception& e) {  // a read error the decoder does not catch itself
    why = file.string() + ": " + e.what();
  }
  if (!image) {
    if (error) *error = why.empty() ? "not a PNG picture" : why;
    return nullptr;
  }
  // The exact size also bounds the loop below, which touches 300 x 400 = 120000 pixels; a 400 x
  // 300 picture has as many but is refused.
  if (image->width() != kWidth || image->height() != kHeight) {
    if (error)
      *error = "the picture is " + std::to_string(image->width()) + " x " +
               std::to_string(image->height()) + ", not " + std::to_string(kWidth) + " x " +
               std::to_string(kHeight);
    return nullptr;
  }
  Rgba* p = image->data();
  for (int i = 0, n = kWidth * kHeight; i < n; ++i) p[i].a = 255;
  return std::make_shared<const PixelImage>(std::move(*image));
}

}  // namespace taman
