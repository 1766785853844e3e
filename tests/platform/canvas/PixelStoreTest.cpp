// Pixel memory, from the heap (small images) or mapped fresh (large ones): new pixels are clear,
// a copy holds the same pixels and is its own, and clearing (which gives mapped pages back)
// leaves every pixel clear and the image paintable again; a page cleared this way undoes.
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PixelImage.hpp"

namespace taman {
namespace {

bool AllAre(const PixelImage& image, Rgba p) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.at(x, y) != p) return false;
  return true;
}

TEST(PixelStore, NewCopiedAndClearedPixels) {
  const Rgba red{200, 10, 10, 255};
  for (const auto& [w, h] : {std::pair{31, 17}, {1200, 1600}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    PixelImage image(w, h);
    EXPECT_TRUE(AllAre(image, {}));
    image.FillRect({3, 4, 20, 9}, red);
    image.set(w - 1, h - 1, red);
    const PixelImage copy = image;
    EXPECT_TRUE(copy == image);
    image.set(0, 0, red);  // the copy is its own
    EXPECT_EQ(copy.at(0, 0), Rgba{});
    image.Fill({});
    EXPECT_TRUE(AllAre(image, {}));
    EXPECT_EQ(copy.at(w - 1, h - 1), red);
    image.set(w / 2, h / 2, red);
    EXPECT_EQ(image.at(w / 2, h / 2), red);
    PixelImage moved = std::move(image);
    EXPECT_EQ(moved.at(w / 2, h / 2), red);
    EXPECT_TRUE(AllAre(PixelImage(w, h, red), red));
  }
}

TEST(PixelStore, AClearedPageUndoesAndPaintsAgain) {
  PaintingCanvas canvas;
  canvas.Open(1200, 1600);
  ASSERT_TRUE(canvas.Fill(600, 800, {40, 120, 200, 255}));
  const PixelImage filled = canvas.paint();
  ASSERT_TRUE(canvas.Clear());
  EXPECT_TRUE(AllAre(canvas.paint(), {}));
  ASSERT_TRUE(canvas.Undo());
  EXPECT_TRUE(canvas.paint() == filled);
  ASSERT_TRUE(canvas.Redo());
  EXPECT_TRUE(AllAre(canvas.paint(), {}));
  canvas.BeginStroke({100, 100}, *Brush::Preset("Round Brush"), 1, {9, 9, 9, 255});
  canvas.EndStroke();
  EXPECT_EQ(canvas.paint().at(100, 100), (Rgba{9, 9, 9, 255}));
}

}  // namespace
}  // namespace taman
