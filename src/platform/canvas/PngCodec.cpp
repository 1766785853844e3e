#include "platform/canvas/PngCodec.hpp"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <fstream>
#include <system_error>
#include <iterator>

namespace taman {

namespace {

struct WriteState {
  std::vector<std::uint8_t>* out;
  std::string message;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  state->out->insert(state->out->end(), data, data + size);
}

void NoFlush(png_structp) {}

void RecordError(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  state->message = message ? message : "libpng error";
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The libpng calls, kept apart from every C++ object: an error unwinds with longjmp.
[[gnu::noinline]] bool WriteRows(WriteState* state, png_bytep* rows, int width, int height,
                                 bool rgb) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, state, RecordError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    state->message = "libpng could not start";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, state, AppendBytes, NoFlush);
  // Paintings are large flat areas: the Sub filter turns them into runs of zeros, which zlib's
  // run-length strategy at level 1 packs quickly; the files come out a little larger.
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, width, height, 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> PngCodec::Encode(const PixelImage& image, Channels channels,
                                           std::string* error) {
  std::vector<std::uint8_t> out;
  WriteState state{&out, {}};
  if (image.empty()) {
    if (error) *error = "an empty image has no PNG form";
    return {};
  }
  const bool rgb = channels == Channels::Rgb;
  std::vector<std::uint8_t> rgbRows;
  if (rgb) {
    rgbRows.resize(std::size_t(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y) {
      const Rgba* s = image.row(y);
      std::uint8_t* d = rgbRows.data() + std::size_t(y) * image.width() * 3;
      for (int x = 0; x < image.width(); ++x, d += 3) {
        d[0] = s[x].r;
        d[1] = s[x].g;
        d[2] = s[x].b;
      }
    }
  }
  std::vector<png_bytep> rows(image.height());
  for (int y = 0; y < image.height(); ++y)
    rows[y] = rgb ? rgbRows.data() + std::size_t(y) * image.width() * 3
                  : reinterpret_cast<png_bytep>(const_cast<Rgba*>(image.row(y)));
  out.reserve(image.byteSize() / 8);

  if (!WriteRows(&state, rows.data(), image.width(), image.height(), rgb)) {
    if (error) *error = state.message;
    return {};
  }
  return out;
}

std::optional<PixelImage> PngCodec::Decode(std::span<const std::uint8_t> bytes,
                                           std::string* error, int maxWidth, int maxHeight) {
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

std::optional<PixelImage> PngCodec::ReadFile(const std::filesystem::path& file,
                                             std::string* error, int maxWidth, int maxHeight) {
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
  auto image = Decode(bytes, &why, maxWidth, maxHeight);
  if (!image && error) *error = file.string() + ": " + why;
  return image;
}

}  // namespace taman
