// The gallery scene (pictures, tints, mirroring, world texts in Rumi and Jawi, a line, seeded
// particles, a canvas with images and labels) rendered headless and compared with a reference
// picture that this renderer made and a person checked. A missing or differing reference leaves
// the new picture in the test output folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Headless.hpp"

namespace taman {
namespace {

struct Difference {
  double meanAbs = 0;      // per channel, 0..255
  double fractionOff = 0;  // pixels with a channel off by more than 32
};

Difference Compare(SDL_Surface* a, SDL_Surface* b) {
  SDL_Surface* x = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* y = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
  Difference d;
  long long sum = 0, off = 0;
  for (int row = 0; row < x->h; ++row) {
    auto* p =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(x->pixels) + row * x->pitch);
    auto* q =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(y->pixels) + row * y->pitch);
    for (int col = 0; col < x->w; ++col) {
      int worst = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const int c = std::abs(static_cast<int>((p[col] >> shift) & 0xff) -
                               static_cast<int>((q[col] >> shift) & 0xff));
        sum += c;
        worst = std::max(worst, c);
      }
      if (worst > 32) ++off;
    }
  }
  const double pixels = static_cast<double>(x->w) * x->h;
  d.meanAbs = static_cast<double>(sum) / (pixels * 3);
  d.fractionOff = static_cast<double>(off) / pixels;
  SDL_FreeSurface(x);
  SDL_FreeSurface(y);
  return d;
}

TEST(Screenshot, GallerySceneMatchesTheReference) {
  testing::Headless h(7);
  ASSERT_TRUE(h.loaded);
  const auto actual = testing::OutputDir() / "gallery.png";
  ASSERT_EQ(h.Run("wait 0.5\nscreenshot " + actual.string() + "\n"), ScriptRunner::Result::Finished)
      << h.runner->failure();
  const auto referenceFile =
      std::filesystem::path(TAMAN_TEST_DIR) / "frontend" / "reference" / "gallery.png";
  SDL_Surface* reference = IMG_Load(referenceFile.c_str());
  ASSERT_NE(reference, nullptr) << "no reference; the new picture is " << actual;
  SDL_Surface* shot = IMG_Load(actual.c_str());
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->w, reference->w);
  ASSERT_EQ(shot->h, reference->h);
  const Difference d = Compare(shot, reference);
  EXPECT_LT(d.meanAbs, 1.0) << "compare " << actual << " with " << referenceFile;
  EXPECT_LT(d.fractionOff, 0.002) << "compare " << actual << " with " << referenceFile;
  SDL_FreeSurface(shot);
  SDL_FreeSurface(reference);
}

TEST(Screenshot, ComparisonNoticesAChangedScene) {
  // The same scene with the panel hidden must not pass the tolerance above.
  testing::Headless a(7), b(7);
  ASSERT_EQ(a.Run("wait 0.5\n"), ScriptRunner::Result::Finished);
  ASSERT_EQ(b.Run("tap Hide\nwait 0.4666\n"), ScriptRunner::Result::Finished);
  ASSERT_EQ(a.world.time().frameCount, b.world.time().frameCount);
  ASSERT_TRUE(a.backend.Present(a.world) && b.backend.Present(b.world));
  const Difference d = Compare(a.backend.surface(), b.backend.surface());
  EXPECT_TRUE(d.meanAbs >= 1.0 || d.fractionOff >= 0.002)
      << "mean " << d.meanAbs << " off " << d.fractionOff;
}

}  // namespace
}  // namespace taman
