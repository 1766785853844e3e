/*
 * Writes PNG bytes from rows of pixels and reads them back into an image. Encoding pulls the rows
 * one by one through a callback, drops alpha for RGB, Sub-filters each into a block, feeds the
 * blocks to RunDeflate and wraps the packed stream in the signature and the IHDR, IDAT and IEND
 * chunks. Decoding checks the signature, then the size in the header, and only then takes pixel
 * memory for libpng to fill as RGBA. Failures come back as an empty vector or nullopt, with a
 * message if the caller passed a string for it.
 */
#include "platform/canvas/PngCodec.hpp"

#include <libdeflate.h>
#include <png.h>

#include "platform/canvas/RunDeflate.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace taman {

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  const std::uint8_t b[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                             std::uint8_t(v)};
  out.insert(out.end(), b, b + 4);
}

// The size field counts the data alone, while the CRC covers the type and the data, hence size +
// 4. The start is kept as an index because the inserts may move the vector's memory.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size) {
  Put32(out, std::uint32_t(size));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  Put32(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

// out[i] = row[i] - row[i - bpp] (the bytes before the row count as 0), eight bytes at a time:
// each byte's difference without a borrow into the next.
void SubFilter(const std::uint8_t* row, std::size_t n, std::size_t bpp, std::uint8_t* out) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::size_t head = std::min(bpp, n);
  std::memcpy(out, row, head);
  std::size_t i = head;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, row + i, 8);
    // The left neighbours come from the unfiltered row, so out must not overlap it.
    std::memcpy(&b, row + i - bpp, 8);
    // Setting a's top bit and clearing b's keeps each byte's borrow inside it, and the xor puts
    // the true top bit back. For 5 - 7: 0x85 - 0x07 = 0x7e, and the xor with 0x80 gives 0xfe,
    // which is -2 modulo 256.
    const std::uint64_t d = ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
    std::memcpy(out + i, &d, 8);
  }
  for (; i < n; ++i) out[i] = std::uint8_t(row[i] - row[i - bpp]);
}

}  // namespace

std::vector<std::uint8_t> PngCodec::Encode(const PixelImage& image, Channels channels,
                                           std::string* error) {
  return Encode(
      image.width(), image.height(), channels, [&](int y) { return image.row(y); }, error);
}

std::vector<std::uint8_t> PngCodec::Encode(int width, int height, Channels channels,
                                           const std::function<const Rgba*(int y)>& row,
                                           std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "an empty image has no PNG form";
    return {};
  }
  const bool rgb = channels == Channels::Rgb;
  const std::size_t bpp = rgb ? 3 : 4;
  const std::size_t w = std::size_t(width), h = std::size_t(height);
  const std::size_t stride = 1 + w * bpp;
  // Every row with the Sub filter: a painting's flat areas become runs of zeros. Rows are
  // filtered a block at a time into a small buffer and packed as they go.
  const std::size_t rowsPerBlock = std::max<std::size_t>(1, (std::size_t(128) << 10) / stride);
  // An RGBA row 1000 pixels wide has a stride of 4001, so 131072 / 4001 gives 32 rows a block; a
  // stride above 131072 still gets one row.
  std::vector<std::uint8_t> block(rowsPerBlock * stride);
  std::vector<std::uint8_t> line(w * bpp);
  std::vector<std::uint8_t> packed;
  packed.reserve(w * h * 4 / 16);
  RunDeflate deflate(packed);
  for (std::size_t y0 = 0; y0 < h; y0 += rowsPerBlock) {
    const std::size_t rows = std::min(rowsPerBlock, h - y0);
    for (std::size_t k = 0; k < rows; ++k) {
      const std::uint8_t* src = reinterpret_cast<const std::uint8_t*>(row(int(y0 + k)));
      if (rgb) {
        std::uint8_t* d = line.data();
        for (std::size_t x = 0; x < w; ++x, d += 3, src += 4) {
          d[0] = src[0];
          d[1] = src[1];
          d[2] = src[2];
        }
        src = line.data();
      }
      std::uint8_t* out = block.data() + k * stride;
      out[0] = 1;  // Sub
      SubFilter(src, w * bpp, bpp, out + 1);
    }
    // The last flag holds for just the block that reaches row h, which RunDeflate marks as final;
    // a short last block passes only its filled rows.
    deflate.Add(block.data(), rows * stride, y0 + rows >= h);
  }
  deflate.Finish();
  // Read after Finish, which writes the leftover bits and the checksum and trims packed to its
  // real length.
  const std::size_t packedSize = packed.size();

  std::vector<std::uint8_t> out;
  // The signature, 12 + 13 bytes of IHDR, 12 bytes of IDAT framing and the empty IEND.
  out.reserve(8 + 25 + 12 + packedSize + 12);
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.insert(out.end(), kSignature, kSignature + 8);
  std::uint8_t header[13] = {};
  for (int i = 0; i < 4; ++i) {
    header[i] = std::uint8_t(w >> (24 - 8 * i));
    header[4 + i] = std::uint8_t(h >> (24 - 8 * i));
  }
  header[8] = 8;                // bits per channel
  header[9] = rgb ? 2 : 6;      // colour type: RGB or RGBA
  header[10] = header[11] = 0;  // deflate, adaptive filters
  header[12] = 0;               // not interlaced
  PutChunk(out, "IHDR", header, sizeof header);
  PutChunk(out, "IDAT", packed.data(), packedSize);
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

std::optional<PixelImage> PngCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error,
                                           int maxWidth, int maxHeight) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  auto fail = [&](const char* fallback) -> std::optional<PixelImage> {
    if (error) *error = img.message[0] ? img.message : fallback;
    png_image_free(&img);
    return std::nullopt;
  };
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    if (error) *error = "not a PNG file";
    return std::nullopt;
  }
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
    return fail("unreadable PNG header");
  if (img.width == 0 || img.height == 0) return fail("PNG of an unusable size");
  // A negative limit becomes 0 and refuses every size, where a plain cast would turn it into a
  // huge bound.
  if (img.width > static_cast<png_uint_32>(std::max(maxWidth, 0)) ||
      img.height > static_cast<png_uint_32>(std::max(maxHeight, 0))) {
    if (error)
      *error = "PNG of " + std::to_string(img.width) + " x " + std::to_string(img.height) +
               " is larger than " + std::to_string(maxWidth) + " x " + std::to_string(maxHeight);
    png_image_free(&img);
    return std::nullopt;
  }
  img.format = PNG_FORMAT_RGBA;
  PixelImage image(int(img.width), int(img.height));
  if (!png_image_finish_read(&img, nullptr, image.data(), int(img.width) * 4, nullptr))
    return fail("truncated or damaged PNG data");
  png_image_free(&img);
  return image;
}

std::optional<PixelImage> PngCodec::ReadFile(const std::filesystem::path& file, std::string* error,
                                             int maxWidth, int maxHeight) {
  std::error_code ec;
  // A folder opens as a stream, then throws on reading.
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
    if (error) *error = file.string() + ": not a file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::string why;
  // Decode's reason goes to a local string first, so that the file's path can stand before it; on
  // success the caller's error stays untouched.
  auto image = Decode(bytes, &why, maxWidth, maxHeight);
  if (!image && error) *error = file.string() + ": " + why;
  return image;
}

}  // namespace taman
