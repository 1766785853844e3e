// The save's own PNG writer and its one-pass thumbnail, against libpng's reader and the plain
// per-pixel rules.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <random>

#include "CanvasTestKit.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/PngCodec.hpp"
#include "platform/canvas/RunDeflate.hpp"

namespace taman {
namespace {

using namespace canvastest;

// Pictures that stress the writer: long runs across rows, runs longer than one deflate match,
// noise with no runs at all, see-through pixels, one pixel, one row and one column.
PixelImage Picture(const std::string& kind, int w, int h) {
  PixelImage image(w, h);
  std::mt19937 rng(11);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba p{};
      if (kind == "flat") p = {40, 120, 200, 255};
      if (kind == "noise")
        p = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())};
      if (kind == "bands") p = {std::uint8_t(y / 7 * 30), 90, std::uint8_t(x / 300 * 60), 255};
      if (kind == "sparse" && (x * 7 + y * 13) % 97 == 0) p = {250, 10, 10, std::uint8_t(x % 256)};
      image.set(x, y, p);
    }
  return image;
}

TEST(SaveEncoding, PngsLoadBackToTheSamePixels) {
  struct Case {
    const char* kind;
    int w, h;
  } cases[] = {{"flat", 1200, 40},  {"empty", 700, 30}, {"noise", 97, 61}, {"bands", 1200, 90},
               {"sparse", 513, 77}, {"noise", 1, 1},    {"flat", 2000, 1}, {"noise", 1, 300}};
  for (const Case& c : cases)
    for (PngCodec::Channels channels : {PngCodec::Channels::Rgba, PngCodec::Channels::Rgb}) {
      const bool rgb = channels == PngCodec::Channels::Rgb;
      SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                   (rgb ? " rgb" : " rgba"));
      const PixelImage image = Picture(c.kind, c.w, c.h);
      std::string error;
      const std::vector<std::uint8_t> png = PngCodec::Encode(image, channels, &error);
      ASSERT_FALSE(png.empty()) << error;
      auto back = PngCodec::Decode(png, &error);
      ASSERT_TRUE(back) << error;
      PixelImage expected = image;
      if (rgb)
        for (int y = 0; y < c.h; ++y)
          for (Rgba* p = expected.row(y); p != expected.row(y) + c.w; ++p) p->a = 255;
      EXPECT_TRUE(*back == expected);
      // Flat pictures pack to a small part of their raw size; noise may not grow past it much.
      const std::size_t raw = std::size_t(c.w) * c.h * (rgb ? 3 : 4);
      if (std::string(c.kind) == "flat" || std::string(c.kind) == "empty") {
        EXPECT_LT(png.size(), raw / 20 + 200);
      }
      EXPECT_LT(png.size(), raw + raw / 8 + 200);
    }
}

TEST(SaveEncoding, ThumbnailIsTheBoxFilteredPageAsComposedPixelByPixel) {
  auto ring = Draw(RingSvg(600, 800, 300, 400, 200, 10), 600, 800);
  auto guide = Draw(RingSvg(600, 800, 300, 300, 90, 6), 600, 800);
  ASSERT_TRUE(ring && guide);
  PaintingCanvas canvas;
  canvas.Open(600, 800, ring, guide);
  canvas.Fill(300, 400, {250, 180, 20, 255});
  canvas.BeginStroke({40, 100}, *Brush::Preset("Crayon"), 2.0f, {30, 60, 220, 200});
  canvas.StrokeTo({560, 700});
  canvas.EndStroke();
  struct Case {
    const char* name;
    bool guide, outline;
    int w, h;
    Rgba paper;
  } cases[] = {
      {"every layer, half size", true, true, 300, 400, {255, 255, 255, 255}},
      {"uneven boxes, letterboxed", true, true, 173, 97, {250, 240, 220, 255}},
      {"paint only", false, false, 120, 160, {255, 255, 255, 255}},
      {"larger than the page", false, true, 700, 900, {200, 220, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintingStore::Job job;
    job.paint = std::make_shared<const PixelImage>(canvas.paint());
    if (c.guide) job.guide = canvas.guide();
    if (c.outline) job.outline = canvas.outline();
    job.paper = c.paper;
    job.thumbnailWidth = c.w;
    job.thumbnailHeight = c.h;
    const PixelImage& paint = *job.paint;
    const PixelImage expected =
        PixelImage::Downscale(600, 800, c.w, c.h, c.paper, [&](int x, int y) {
          return PaintingCanvas::ComposePixel(c.paper, c.guide ? guide->row(y) + x : nullptr,
                                              paint.at(x, y),
                                              c.outline ? ring->row(y) + x : nullptr);
        });
    EXPECT_TRUE(PaintingStore::Thumbnail(job) == expected);
  }
}

// Bytes counted in powers of two, no two alike side by side (so no repeats to match): their best
// code is deeper than deflate's 15 bits, so the lengths must be cut down; and bytes of one value
// only, which have a single code of their own.
TEST(SaveEncoding, DeflateStreamsInflateToTheirBytesWhateverTheirCounts) {
  std::vector<std::uint8_t> skewed;
  {
    std::vector<std::pair<int, std::uint8_t>> counts;
    counts.push_back({1, 250});
    for (int v = 0; v < 18; ++v) counts.push_back({1 << v, std::uint8_t(v * 11)});
    std::sort(counts.rbegin(), counts.rend());
    std::vector<std::uint8_t> sorted;
    for (auto [n, v] : counts) sorted.insert(sorted.end(), std::size_t(n), v);
    // Even places first, then odd: the most common byte is half of them.
    skewed.resize(sorted.size());
    std::size_t at = 0;
    for (std::uint8_t v : sorted) {
      skewed[at] = v;
      at += 2;
      if (at >= skewed.size()) at = 1;
    }
    for (std::size_t i = 1; i < skewed.size(); ++i) ASSERT_NE(skewed[i], skewed[i - 1]);
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t blocks;
  } cases[] = {
      {"counts in powers of two", skewed, 1},
      {"counts in powers of two, three blocks", skewed, 3},
      {"one value", std::vector<std::uint8_t>(5000, 7), 1},
      {"one byte", {42}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> stream;
    RunDeflate deflate(stream);
    const std::size_t step = (c.bytes.size() + c.blocks - 1) / c.blocks;
    for (std::size_t from = 0; from < c.bytes.size(); from += step) {
      const std::size_t n = std::min(step, c.bytes.size() - from);
      deflate.Add(c.bytes.data() + from, n, from + n >= c.bytes.size());
    }
    deflate.Finish();
    std::vector<std::uint8_t> back(c.bytes.size() + 16);
    std::size_t got = 0;
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    const libdeflate_result r =
        libdeflate_zlib_decompress(d, stream.data(), stream.size(), back.data(), back.size(), &got);
    libdeflate_free_decompressor(d);
    ASSERT_EQ(r, LIBDEFLATE_SUCCESS);
    back.resize(got);
    EXPECT_TRUE(back == c.bytes);
  }
}

}  // namespace
}  // namespace taman
