/*
 * Saves painted pages to a scratch folder and loads them back, checking the pixels, the thumbnail,
 * the errors and what survives a kill in mid-save. Direct saves return their result at once.
 * Background saves are queued, so they must be flushed before the files, the counter or the errors
 * are looked at. A missing painting counts as nothing saved yet, while a damaged one or one of
 * another size gives a reason.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "CanvasTestKit.hpp"
#include "platform/canvas/AtomicFile.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/PngCodec.hpp"

namespace taman {
namespace {

using namespace canvastest;

// A painted page: a fill inside a ring and a translucent crayon stroke across it.
PaintingCanvas& Painted(PaintingCanvas& canvas) {
  // The ring must be there before the fill, as its outline is what holds the colour in. The stroke
  // comes last, so translucent paint lies over both filled and bare paper.
  canvas.Open(600, 800, Draw(RingSvg(600, 800, 300, 400, 200, 10), 600, 800));
  canvas.Fill(300, 400, {250, 180, 20, 255});
  canvas.BeginStroke({40, 100}, *Brush::Preset("Crayon"), 2.0f, {30, 60, 220, 200});
  canvas.StrokeTo({560, 700});
  canvas.EndStroke();
  return canvas;
}

TEST(PaintingStore, SavedPaintingReopensPixelForPixelWithItsThumbnail) {
  ScratchFolder dir;
  PaintingCanvas canvas;
  Painted(canvas);
  std::string error;
  ASSERT_TRUE(PaintingStore::SaveNow(JobFor(canvas, dir.path()), &error)) << error;

  PaintingStore store;
  auto reopened = store.Load(dir.path() / "page.png", 600, 800, &error);
  ASSERT_TRUE(reopened) << error;
  // Compared exactly, alpha included: colours multiplied by their alpha and divided again would
  // come back slightly off.
  EXPECT_TRUE(*reopened == canvas.paint()) << "translucent paint must survive the round trip";

  auto thumb = PngCodec::ReadFile(dir.path() / "page-thumb.png", &error);
  ASSERT_TRUE(thumb) << error;
  // Half the page each way, so thumbnail pixel (150, 125) shows page pixel (300, 250): inside the
  // ring, which spans y 200 to 600, and well clear of the stroke, which crosses x = 300 at y =
  // 400.
  EXPECT_EQ(thumb->width(), 300);
  EXPECT_EQ(thumb->height(), 400);
  // The thumbnail is the page as shown: filled centre, paper corner, opaque everywhere.
  EXPECT_EQ(thumb->at(150, 125), (Rgba{250, 180, 20, 255}));
  // Shows the page around (4, 796), outside the ring and away from the stroke. The paint is clear
  // there, so the paper's white must come through.
  EXPECT_EQ(thumb->at(2, 398), (Rgba{255, 255, 255, 255}));

  // A painting of another size (the page changed) is not forced onto the page.
  EXPECT_FALSE(store.Load(dir.path() / "page.png", 1200, 1600, &error));
  // The message names the size found in the file, not the size asked for.
  EXPECT_NE(error.find("600x800"), std::string::npos) << error;
  // The text of the refusal above would otherwise make the next check for an empty error fail.
  error.clear();
  EXPECT_FALSE(store.Load(dir.path() / "none.png", 600, 800, &error));
  EXPECT_TRUE(error.empty()) << "no painting yet is not an error";
}

// Each file exists but holds no whole picture. The one with no bytes at all matters most: it must
// give an error, unlike a file that is not there.
TEST(PaintingStore, UnreadableFilesAreRefusedWithAReason) {
  ScratchFolder dir;
  PaintingCanvas canvas;
  Painted(canvas);
  std::string error;
  const std::vector<std::uint8_t> png =
      PngCodec::Encode(canvas.paint(), PngCodec::Channels::Rgba, &error);
  ASSERT_FALSE(png.empty()) << error;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"truncated", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"not an image", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
      {"empty", {}},
  };
  PaintingStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.path() / (std::string(c.name) + ".png");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    // Cleared each time, so the message must come from this case and not from the one before.
    error.clear();
    EXPECT_FALSE(store.Load(file, 600, 800, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PaintingStore, BackgroundSavesLandAndTheNewestWins) {
  ScratchFolder dir;
  PaintingStore store;
  PaintingCanvas canvas;
  Painted(canvas);
  for (int i = 0; i < 5; ++i) {
    // The red part goes 0, 40, 80, 120, 160, so every save differs and an older one landing last
    // would show up. The spot (10, 10) lies outside the ring.
    canvas.Fill(10, 10, {std::uint8_t(40 * i), 200, 90, 255});
    store.SaveLater(JobFor(canvas, dir.path()));
  }
  store.Flush();
  EXPECT_GE(store.savesWritten(), 1u);
  // Fewer than five is fine: a waiting save may give way to a newer one of the same painting, as
  // long as the last is written.
  EXPECT_LE(store.savesWritten(), 5u);
  std::string error;
  auto saved = store.Load(dir.path() / "page.png", 600, 800, &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_TRUE(*saved == canvas.paint());
  EXPECT_TRUE(store.TakeErrors().empty());

  // A folder that cannot be made is reported, not thrown.
  const auto blocker = dir.path() / "file";
  std::ofstream(blocker) << "x";
  // A plain file stands where a folder is needed, so making "sub" beneath it fails whatever rights
  // the user has.
  PaintingStore::Job bad = JobFor(canvas, blocker / "sub");
  store.SaveLater(bad);
  store.Flush();
  // One failed job gives one error, though it has a painting and a thumbnail to write.
  EXPECT_EQ(store.TakeErrors().size(), 1u);
}

TEST(PaintingStore, ACrashWhileSavingLeavesThePreviousFileWhole) {
  ScratchFolder dir;
  PaintingCanvas canvas;
  Painted(canvas);
  std::string error;
  ASSERT_TRUE(PaintingStore::SaveNow(JobFor(canvas, dir.path()), &error)) << error;
  const PixelImage before = canvas.paint();
  canvas.Fill(10, 10, {0, 120, 0, 255});  // what the crashing save was writing
  ASSERT_FALSE(canvas.paint() == before);

  // The child dies in its own process, while the parent keeps both pictures in memory to compare
  // with the files.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The new bytes are on disk under the temporary name; die before the rename.
    AtomicFile::SetBeforeRenameHookForTesting(
        [](const std::filesystem::path&) { ::kill(::getpid(), SIGKILL); });
    std::string e;
    PaintingStore::SaveNow(JobFor(canvas, dir.path()), &e);
    ::_exit(0);  // not reached when the hook fires
  }
  int status = 0;
  // Waiting also makes sure the child has finished writing before the folder is looked at.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child must die midway";

  int temporaries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
  EXPECT_EQ(temporaries, 1) << "the unfinished write is left under its temporary name";

  PaintingStore store;
  auto survived = store.Load(dir.path() / "page.png", 600, 800, &error);
  ASSERT_TRUE(survived) << error;
  EXPECT_TRUE(*survived == before);
  // The thumbnail of the first save must still be readable too.
  EXPECT_TRUE(PngCodec::ReadFile(dir.path() / "page-thumb.png", &error)) << error;

  // The next save goes through and sweeps the leftover away.
  ASSERT_TRUE(PaintingStore::SaveNow(JobFor(canvas, dir.path()), &error)) << error;
  // Counted afresh: the save in the parent runs without the hook, so its own temporaries have been
  // renamed as well.
  temporaries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
  EXPECT_EQ(temporaries, 0);
  auto after = store.Load(dir.path() / "page.png", 600, 800, &error);
  ASSERT_TRUE(after) << error;
  EXPECT_TRUE(*after == canvas.paint());
}

}  // namespace
}  // namespace taman
