// The colouring canvas component with its journal: finished strokes and undos reach the disk
// before their save does, and a page opened after a kill is whole again.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>

#include "CanvasTestKit.hpp"
#include "JournalFixtures.hpp"
#include "platform/World.hpp"
#include "platform/canvas/AtomicFile.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PaintingJournal.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/PngCodec.hpp"

namespace taman {
namespace {

using namespace canvastest;
using namespace journaltest;
constexpr int kW = 600, kH = 800;

// The canvas component: each finished stroke and each undo is in the journal before the frame
// ends, while the PNG save is still held up; opening the page again brings the journal back and
// writes the painting and its thumbnail anew.
class JournalledCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaintingStore::Shared().SetFolder(folder.path());
    PageDescription::ClearSelected();
    std::string error;
    page = PageDescription::FromJson(Json{{"name", "free"}, {"size", {kW, kH}}}, nullptr, &error);
    ASSERT_TRUE(page) << error;
  }
  void TearDown() override {
    Release();
    PaintingStore::Shared().Flush();
    AtomicFile::SetBeforeRenameHookForTesting(nullptr);
    PaintingStore::Shared().SetFolder({});
  }
  // Holds every save of the painting just before its rename, as a slow disk would.
  void Hold() {
    AtomicFile::SetBeforeRenameHookForTesting([this](const std::filesystem::path&) {
      std::unique_lock lock(mutex);
      held = true;
      changed.notify_all();
      changed.wait(lock, [this] { return !holding; });
    });
  }
  void Release() {
    std::lock_guard lock(mutex);
    holding = false;
    changed.notify_all();
  }
  static Vector2 Screen(Vector2 pagePoint) {
    return {640 + (pagePoint.x - 300) * 0.9f, 360 - (pagePoint.y - 400) * 0.9f};
  }
  static void Drag(World& w, Vector2 from, Vector2 to) {
    w.input().QueuePointerDown(Screen(from));
    w.Step(1.0f / 60);
    w.input().QueuePointerMove(Screen(to));
    w.Step(1.0f / 60);
    w.input().QueuePointerUp();
    w.Step(1.0f / 60);
  }
  // What the next start would find: the PNG on disk (if any) with the journal replayed.
  PixelImage OnDisk() {
    PixelImage paint(kW, kH);
    std::string error;
    if (std::filesystem::exists(page->PaintingPath()))
      if (auto png = PngCodec::ReadFile(page->PaintingPath(), &error)) paint = std::move(*png);
    PaintingJournal journal(PaintingJournal::For(page->PaintingPath()));
    journal.Replay(paint, &error);
    EXPECT_TRUE(error.empty()) << error;
    return paint;
  }

  ScratchFolder folder;
  PageRef page;
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, holding = true;
};

TEST_F(JournalledCanvasTest, StrokesAndUndoAreOnDiskBeforeTheirSaveLands) {
  World w;
  ColoringCanvas& canvas = MakeCanvas(w, page);
  w.Step(1.0f / 60);
  Hold();
  Drag(w, {100, 200}, {500, 200});
  {
    // The first save is stuck before its rename: no PNG yet, the journal has the stroke.
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return held; });
  }
  EXPECT_FALSE(std::filesystem::exists(page->PaintingPath()));
  EXPECT_TRUE(SameImage(OnDisk(), canvas.canvas().paint()));
  const auto& lines = w.log().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("canvas: stroke 1 kept, ", 0) == 0;
  })) << "the stroke is reported once it is journalled";
  Drag(w, {100, 600}, {500, 600});
  EXPECT_TRUE(SameImage(OnDisk(), canvas.canvas().paint()));
  canvas.Undo();
  EXPECT_EQ(canvas.canvas().paint().at(300, 600).a, 0);
  EXPECT_TRUE(SameImage(OnDisk(), canvas.canvas().paint())) << "the undo is journalled too";

  Release();
  PaintingStore::Shared().Flush();
  auto png = PngCodec::ReadFile(page->PaintingPath(), nullptr);
  ASSERT_TRUE(png);
  EXPECT_TRUE(SameImage(*png, canvas.canvas().paint()));
  EXPECT_EQ(std::filesystem::file_size(PaintingJournal::For(page->PaintingPath())), 0u)
      << "a save that holds every record empties the journal";
}

TEST_F(JournalledCanvasTest, OpeningAPageRebuildsWhatAKillLeftBehind) {
  PixelImage painted;
  {
    World w;
    ColoringCanvas& canvas = MakeCanvas(w, page);
    w.Step(1.0f / 60);
    Drag(w, {100, 200}, {500, 200});
    PaintingStore::Shared().Flush();  // stroke 1 saved whole
    Hold();
    Drag(w, {100, 600}, {500, 600});  // stroke 2 only in the journal: its save never lands
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [this] { return held; });
    }
    painted = canvas.canvas().paint();
    // Stand-in for the kill: the folder as it is now is what the next start finds.
    std::filesystem::copy(
        folder.path(),
        folder.path().parent_path() / (folder.path().filename().string() + "-killed"),
        std::filesystem::copy_options::recursive);
    Release();
  }
  PaintingStore::Shared().Flush();
  const std::filesystem::path killed =
      folder.path().parent_path() / (folder.path().filename().string() + "-killed");
  std::filesystem::remove_all(folder.path());
  std::filesystem::rename(killed, folder.path());
  // The thumbnail still shows stroke 1 only.
  auto oldThumb = PngCodec::ReadFile(page->ThumbnailPath(), nullptr);
  ASSERT_TRUE(oldThumb);
  EXPECT_EQ(oldThumb->at(150, 300), (Rgba{255, 255, 255, 255}));

  AtomicFile::SetBeforeRenameHookForTesting(nullptr);
  World again;
  ColoringCanvas& reopened = MakeCanvas(again, page);
  again.Step(1.0f / 60);
  EXPECT_TRUE(SameImage(reopened.canvas().paint(), painted));
  PaintingStore::Shared().Flush();
  auto png = PngCodec::ReadFile(page->PaintingPath(), nullptr);
  ASSERT_TRUE(png);
  EXPECT_TRUE(SameImage(*png, painted)) << "the painting is written again on open";
  auto thumb = PngCodec::ReadFile(page->ThumbnailPath(), nullptr);
  ASSERT_TRUE(thumb);
  EXPECT_NE(thumb->at(150, 300), (Rgba{255, 255, 255, 255})) << "the thumbnail shows stroke 2";
  EXPECT_EQ(Temporaries(folder.path()), 0);
}

}  // namespace
}  // namespace taman
