// The app's own PNG reading and writing of surfaces against SDL_image, which it replaced: every
// kind of file and surface must give the pixels SDL_image gives, and failures name the file.
#include "frontend/SurfacePng.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Headless.hpp"

namespace taman {
namespace {

namespace fs = std::filesystem;

// Creates the folder on every call, which does nothing when it already exists, so any test can run
// first or alone.
fs::path Dir() {
  const fs::path dir = testing::OutputDir() / "surface-png";
  fs::create_directories(dir);
  return dir;
}

// Every pixel as ARGB words, so surfaces of any format compare.
std::vector<Uint32> Argb(SDL_Surface* s) {
  // The conversion makes a new surface: only that copy is freed here, and the caller keeps its
  // own.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  std::vector<Uint32> out;
  if (!c) return out;
  for (int y = 0; y < c->h; ++y) {
    // The pitch counts bytes, so the row offset is added on a byte pointer before the cast to
    // words.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(c->pixels) + y * c->pitch);
    out.insert(out.end(), row, row + c->w);
  }
  SDL_FreeSurface(c);
  return out;
}

// Varied colours and alphas, different on every row and column, so a swapped channel, a lost
// alpha or a row off by one shows.
void Fill(SDL_Surface* s) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      // The casts wrap modulo 256: at y = 0, x = 7 gives red 259, stored as 3.
      const Uint8 r = Uint8(x * 37 + y * 3), g = Uint8(y * 53 + 11), b = Uint8(x * y + 90);
      // Alpha cycles along the diagonals: in row 0 the first three pixels get 0, 129 and 255, so
      // transparent, partial and opaque pixels all occur.
      const Uint8 a = Uint8((x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 128 + x : 255);
      const Uint32 v = SDL_MapRGBA(s->format, r, g, b, a);
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      // Copies only the pixel's own bytes. In a three-byte format pixel 1 starts at byte 3, where
      // a whole-word store would be misaligned and spill into its neighbour.
      std::memcpy(p, &v, s->format->BytesPerPixel);
    }
  SDL_UnlockSurface(s);
}

// The name goes into both the file names and the test name, so it must be unique within the suite.
struct SurfaceCase {
  const char* name;
  Uint32 format;
  int w, h;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; without it failures would show the struct's raw bytes.
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class WritePngSurfaceAs : public ::testing::TestWithParam<SurfaceCase> {};

// One surface goes through both writers and both files come back through IMG_Load, so a difference
// in pixels points to the writing.
TEST_P(WritePngSurfaceAs, SdlImageReadsWhatItWouldHaveWritten) {
  const SurfaceCase& c = GetParam();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, c.format);
  ASSERT_NE(s, nullptr) << SDL_GetError();
  Fill(s);
  const fs::path ours = Dir() / (std::string(c.name) + "-ours.png");
  const fs::path theirs = Dir() / (std::string(c.name) + "-sdl.png");
  std::string error;
  ASSERT_TRUE(WritePngSurface(s, ours, &error)) << error;
  ASSERT_EQ(IMG_SavePNG(s, theirs.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  SDL_Surface* a = IMG_Load(ours.c_str());
  SDL_Surface* b = IMG_Load(theirs.c_str());
  ASSERT_NE(a, nullptr) << IMG_GetError();
  ASSERT_NE(b, nullptr) << IMG_GetError();
  // The pixel list is flat and holds no width, so the size needs its own check.
  EXPECT_EQ(a->w, c.w);
  EXPECT_EQ(a->h, c.h);
  // Same kind of file: with alpha or without.
  EXPECT_EQ(a->format->Amask != 0, b->format->Amask != 0);
  EXPECT_EQ(Argb(a), Argb(b));
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

// The bgr24 rows are 9 bytes of pixels padded to a pitch of 12, which shows up a writer that takes
// rows as packed. The single pixel has alpha 0 over colour (0, 11, 90), so colour under full
// transparency is compared too.
INSTANTIATE_TEST_SUITE_P(
    Formats, WritePngSurfaceAs,
    ::testing::Values(SurfaceCase{"argb8888", SDL_PIXELFORMAT_ARGB8888, 13, 7},  // the frame's
                      SurfaceCase{"rgba32", SDL_PIXELFORMAT_RGBA32, 5, 9},
                      SurfaceCase{"rgb888", SDL_PIXELFORMAT_RGB888, 9, 4},  // no alpha: RGB
                      SurfaceCase{"bgr24", SDL_PIXELFORMAT_BGR24, 3, 3},
                      SurfaceCase{"one-pixel", SDL_PIXELFORMAT_ARGB8888, 1, 1}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here, so "one-pixel" becomes
      // "one_pixel".
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

// A PNG of the given simplified-API format written by libpng, the kinds SDL_image reads.
void WriteWithLibpng(const fs::path& file, png_uint_32 format, int w, int h) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(w);
  img.height = png_uint_32(h);
  img.format = format;
  // Worked out from the width, height and format, so those must be set first: 11 by 6 takes 264
  // bytes as RGBA but 66 as palette indices.
  const std::size_t size = PNG_IMAGE_SIZE(img);
  std::vector<std::uint8_t> pixels(size);
  std::vector<std::uint8_t> colormap(256 * 4);
  // Palette indices stay in 0 to 5, below colormap_entries. With rows of 11, row 1 starts at index
  // 5 and row 2 at 4, so a shifted row shows.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = std::uint8_t(format & PNG_FORMAT_FLAG_COLORMAP ? i % 6 : i * 29 + i / 7);
  // Every fourth byte is an entry's alpha: 0, 60, 120, 180, 240, then 300 wrapped to 44 for the
  // six entries in use.
  for (std::size_t i = 0; i < colormap.size(); ++i)
    colormap[i] = std::uint8_t(i % 4 == 3 ? (i / 4) * 60 : i * 41);
  img.colormap_entries = 6;
  // A failed ASSERT returns from this helper only; the calling test carries on. The row stride of
  // 0 tells libpng that the rows are packed.
  ASSERT_TRUE(
      png_image_write_to_file(&img, file.c_str(), 0, pixels.data(), 0,
                              format & PNG_FORMAT_FLAG_COLORMAP ? colormap.data() : nullptr))
      << img.message;
}

// Unlike SurfaceCase, the name is used unchanged as the test name, so it must not contain a dash.
struct FileCase {
  const char* name;
  png_uint_32 format;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ReadPngSurfaceOf : public ::testing::TestWithParam<FileCase> {};

// The reverse of the writing test: one file from libpng, read by both readers.
TEST_P(ReadPngSurfaceOf, GivesThePixelsSdlImageGives) {
  const FileCase& c = GetParam();
  const fs::path file = Dir() / (std::string("read-") + c.name + ".png");
  WriteWithLibpng(file, c.format, 11, 6);
  std::string error;
  SDL_Surface* ours = ReadPngSurface(file, &error);
  ASSERT_NE(ours, nullptr) << error;
  SDL_Surface* theirs = IMG_Load(file.c_str());
  ASSERT_NE(theirs, nullptr) << IMG_GetError();
  EXPECT_EQ(ours->w, theirs->w);
  EXPECT_EQ(ours->h, theirs->h);
  EXPECT_EQ(Argb(ours), Argb(theirs));
  SDL_FreeSurface(ours);
  SDL_FreeSurface(theirs);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadPngSurfaceOf,
                         ::testing::Values(FileCase{"rgba", PNG_FORMAT_RGBA},
                                           FileCase{"rgb", PNG_FORMAT_RGB},
                                           FileCase{"grey", PNG_FORMAT_GRAY},
                                           FileCase{"grey_alpha", PNG_FORMAT_GA},
                                           FileCase{"palette_alpha", PNG_FORMAT_RGBA_COLORMAP}),
                         [](const auto& info) { return std::string(info.param.name); });

// The app's own frames read back as they were: a reference a screenshot wrote compares equal.
TEST(SurfacePng, AFrameWrittenReadsBackUnchanged) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 17, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  Fill(s);
  const fs::path file = Dir() / "round-trip.png";
  std::string error;
  ASSERT_TRUE(WritePngSurface(s, file, &error)) << error;
  SDL_Surface* back = ReadPngSurface(file, &error);
  ASSERT_NE(back, nullptr) << error;
  // Compared with the surface in memory, not with SDL_image's result, so s must live until here.
  // Colours under alpha 0 have to survive as well.
  EXPECT_EQ(Argb(back), Argb(s));
  SDL_FreeSurface(back);
  SDL_FreeSurface(s);
}

TEST(SurfacePng, FailuresNameTheFile) {
  const fs::path missing = Dir() / "no-such.png";
  const fs::path text = Dir() / "text.png";
  const fs::path cut = Dir() / "cut.png";
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read.
  std::ofstream(text) << "not a picture";
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    Fill(s);
    std::string error;
    ASSERT_TRUE(WritePngSurface(s, cut, &error)) << error;
    SDL_FreeSurface(s);
    // Half the file still begins with a valid PNG signature, so reading must fail further in than
    // it does for the text file.
    fs::resize_file(cut, fs::file_size(cut) / 2);
  }
  for (const fs::path& file : {missing, text, cut}) {
    // A fresh string for each file, so an earlier message cannot satisfy the check below.
    std::string error;
    SDL_Surface* s = ReadPngSurface(file, &error);
    EXPECT_EQ(s, nullptr) << file;
    if (s) SDL_FreeSurface(s);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  // The parent folder does not exist, and the checks below require that the writer fails and
  // leaves no file there.
  const fs::path nowhere = Dir() / "no-such-folder" / "shot.png";
  std::string error;
  EXPECT_FALSE(WritePngSurface(s, nowhere, &error));
  EXPECT_NE(error.find(nowhere.string()), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(nowhere));
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace taman
