/*
 * Puts the painting journal through replay, damage, trimming and a killed save, using real files
 * in a scratch folder. Strokes, fills and undos on a canvas are appended as numbered records, and
 * a second journal or a store then reads them back over an older picture. The result is compared
 * with paint kept in memory. The journal tests share a fixed series of changes, which must run in
 * order because each builds on the paint before it. The last two tests go through the store and
 * check when a reopened painting counts as behind its files.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "CanvasTestKit.hpp"
#include "JournalFixtures.hpp"
#include "platform/canvas/AtomicFile.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PaintingJournal.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/PngCodec.hpp"

namespace taman {
namespace {

using namespace canvastest;
using namespace journaltest;
constexpr int kW = 600, kH = 800;

// Draws a straight line in eight equal steps, so the canvas gets a run of short segments as from a
// moving hand. From {40, 100} to {560, 120} each step is {65, 2.5}. The brush name must be a known
// preset, as the result is dereferenced unchecked.
void Stroke(PaintingCanvas& canvas, Vector2 from, Vector2 to, Rgba color,
            const char* brush = "Round Brush") {
  canvas.BeginStroke(from, *Brush::Preset(brush), 2.0f, color);
  for (int i = 1; i <= 8; ++i) canvas.StrokeTo(from + (to - from) * (float(i) / 8));
  canvas.EndStroke();
}

// A painting's life: strokes (one translucent, one of crayon), a fill, an undo, a redo, an undo
// and a clear, each kept as one record. states[k] is the paint after k changes.
struct History {
  PaintingCanvas canvas;
  std::vector<PixelImage> states;
};

// Makes change k, counted from 0, so it leads from states[k] to states[k + 1]. The undos and the
// redo act on what earlier cases left, so the cases must run from 0 upwards without gaps. Any k
// outside 0 to 7 leaves the canvas as it is.
void Change(History& h, int k) {
  PaintingCanvas& c = h.canvas;
  switch (k) {
    case 0:
      Stroke(c, {40, 100}, {560, 120}, {200, 30, 30, 255});
      break;
    case 1:
      Stroke(c, {300, 40}, {320, 760}, {30, 60, 220, 140}, "Crayon");
      break;
    case 2:
      c.Fill(300, 400, {250, 180, 20, 255});
      break;  // inside the ring
    case 3:
      c.Undo();
      break;
    case 4:
      c.Redo();
      break;
    case 5:
      Stroke(c, {60, 700}, {540, 650}, {20, 160, 60, 255});
      break;
    case 6:
      c.Undo();
      break;
    case 7:
      c.Undo();
      break;
  }
}
constexpr int kChanges = 8;

// Opens the ring page and makes the first `changes` changes, appending one record after each. On
// success states holds changes + 1 pictures, the blank page being states[0], and record n leads to
// states[n]. The function returns void because ASSERT needs that; a failed ASSERT leaves this
// helper, not the test that called it.
void Journalled(History& h, PaintingJournal& journal, int changes) {
  h.canvas.Open(kW, kH, Draw(RingSvg(kW, kH, 300, 400, 200, 10), kW, kH));
  h.states.push_back(h.canvas.paint());
  for (int k = 0; k < changes; ++k) {
    Change(h, k);
    std::string error;
    // Append gives the record's sequence number, counted from 1, so 0 can stand for failure.
    ASSERT_NE(journal.Append(h.canvas.paint(), h.canvas.TakeUnjournalled(), &error), 0u) << error;
    h.states.push_back(h.canvas.paint());
  }
}

TEST(PaintingJournal, RecordsReplayedOverAnyOlderPictureGiveTheNewest) {
  ScratchFolder dir;
  PaintingJournal journal(dir.path() / "page.png.journal");
  History h;
  Journalled(h, journal, kChanges);
  // Two equal neighbouring states would let a lost record pass unnoticed in the comparisons below.
  for (std::size_t k = 1; k < h.states.size(); ++k)
    ASSERT_FALSE(SameImage(h.states[k], h.states[k - 1])) << "change " << k << " changed nothing";
  EXPECT_EQ(journal.records(), std::size_t(kChanges));

  // Whatever save last reached the disk (none, or any state since), the records bring it up to
  // the newest; those it already holds change nothing.
  PaintingJournal reread(journal.file());
  // Nine starting pictures, from the blank page (k = 0) to the newest itself (k = 8), which must
  // come out of the replay unchanged.
  for (std::size_t k = 0; k < h.states.size(); ++k) {
    SCOPED_TRACE("replayed over the picture after change " + std::to_string(k));
    PixelImage paint = h.states[k];
    std::string error;
    // The count is 8 from every start: records the picture already holds are replayed and counted
    // too.
    EXPECT_EQ(reread.Replay(paint, &error), kChanges) << error;
    EXPECT_TRUE(SameImage(paint, h.states.back()));
  }
}

TEST(PaintingJournal, ATornOrDamagedLastRecordIsDroppedAndAppendingGoesOn) {
  ScratchFolder dir;
  const std::filesystem::path file = dir.path() / "page.png.journal";
  std::vector<std::uint8_t> whole;
  std::uint64_t twoRecords = 0;
  History h;
  {
    PaintingJournal journal(file);
    Journalled(h, journal, 2);
    // The length after two whole records marks where record 3 will start. It has to be read before
    // the third append, since every damage case below is placed by it.
    twoRecords = journal.bytes();
    Change(h, 2);
    std::string error;
    ASSERT_EQ(journal.Append(h.canvas.paint(), h.canvas.TakeUnjournalled(), &error), 3u) << error;
  }
  const PixelImage& afterTwo = h.states[2];
  {
    // The journal above has gone out of scope by now, so the bytes are read from a file that
    // object no longer holds.
    std::ifstream in(file, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Records 1 and 2, then record 3 cut or spoilt in every part of it.
  ASSERT_GT(whole.size(), twoRecords + 100);
  // A flip of -2 zeroes everything from the start of record 3 and keeps the file's length. The
  // size check above makes sure that the cuts at 5 and 60 bytes into record 3 fall inside it.
  struct Case {
    const char* name;
    std::size_t keep;     // bytes kept of the file
    std::ptrdiff_t flip;  // a byte spoilt, -1: none
  } cases[] = {
      {"cut inside the header", twoRecords + 5, -1},
      {"cut inside the pixels", twoRecords + 60, -1},
      {"cut one byte short", whole.size() - 1, -1},
      {"length spoilt", whole.size(), std::ptrdiff_t(twoRecords) + 4},
      {"a pixel spoilt", whole.size(), std::ptrdiff_t(whole.size()) - 3},
      {"zeros where the record was", whole.size(), -2},
  };
  // Each case writes the whole file anew, so the cut and the append of the case before leave no
  // trace.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + std::ptrdiff_t(c.keep));
    // XOR with a value other than zero is sure to change the byte, whatever it held.
    if (c.flip >= 0) bytes[std::size_t(c.flip)] ^= 0x5a;
    if (c.flip == -2) std::fill(bytes.begin() + std::ptrdiff_t(twoRecords), bytes.end(), 0);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    PaintingJournal journal(file);
    // A blank page is enough to start from, because records 1 and 2 hold everything painted since
    // the page was opened.
    PixelImage paint(kW, kH);
    std::string error;
    EXPECT_EQ(journal.Replay(paint, &error), 2) << error;
    EXPECT_TRUE(SameImage(paint, afterTwo));
    // Were the damaged bytes left in place, the next record would land behind them, where a reader
    // that stops at the damage could not reach it.
    EXPECT_EQ(std::filesystem::file_size(file), twoRecords) << "the torn end is cut off";
    // The next record follows the whole ones and is read back with them.
    PaintingCanvas more;
    // This canvas never drew the first two changes. It takes over their result as loaded paint, as
    // an app would after a restart.
    more.Open(kW, kH);
    more.LoadPaint(afterTwo);
    Stroke(more, {50, 50}, {50, 750}, {0, 0, 0, 255});
    // The number is 3 again: counting goes on from the last whole record, not from the one
    // dropped.
    ASSERT_EQ(journal.Append(more.paint(), more.TakeUnjournalled(), &error), 3u) << error;
    PaintingJournal reread(file);
    PixelImage again(kW, kH);
    EXPECT_EQ(reread.Replay(again, &error), 3) << error;
    EXPECT_TRUE(SameImage(again, more.paint()));
  }
}

TEST(PaintingJournal, ASaveDropsTheRecordsItHoldsAndKeepsNewerOnes) {
  ScratchFolder dir;
  PaintingJournal journal(dir.path() / "page.png.journal");
  History h;
  Journalled(h, journal, 5);
  // The save of state 3 lands while records 4 and 5 are already written.
  journal.Covered(3);
  // Of records 1 to 5 the save holds 1 to 3, so 4 and 5 stay.
  EXPECT_EQ(journal.records(), 2u);
  PaintingJournal reread(journal.file());
  PixelImage paint = h.states[3];
  std::string error;
  EXPECT_EQ(reread.Replay(paint, &error), 2) << error;
  EXPECT_TRUE(SameImage(paint, h.states[5]));
  // Appends go on after the trimmed journal.
  Change(h, 5);
  // Numbers are not reused after trimming: the file holds two records, yet the next one is 6.
  EXPECT_EQ(journal.Append(h.canvas.paint(), h.canvas.TakeUnjournalled(), &error), 6u) << error;
  paint = h.states[3];
  PaintingJournal third(journal.file());
  // Records 4, 5 and 6 over the picture that the save holds.
  EXPECT_EQ(third.Replay(paint, &error), 3) << error;
  EXPECT_TRUE(SameImage(paint, h.canvas.paint()));
  journal.Covered(6);
  EXPECT_EQ(journal.records(), 0u);
  // The emptied journal stays as a file of no bytes; file_size would throw if it were gone.
  EXPECT_EQ(std::filesystem::file_size(journal.file()), 0u);
}

TEST(PaintingJournal, ARecordOfAnotherPageSizeIsRefused) {
  ScratchFolder dir;
  PaintingJournal journal(dir.path() / "page.png.journal");
  History h;
  Journalled(h, journal, 1);
  PaintingJournal reread(journal.file());
  PixelImage smaller(100, 100);
  std::string error;
  // The record was made on a 600x800 page. None is applied, and the message names the size of the
  // picture handed in.
  EXPECT_EQ(reread.Replay(smaller, &error), 0);
  EXPECT_NE(error.find("100x100"), std::string::npos) << error;
}

// Killed while the background save of the last stroke is on its way: the stroke is back on the
// next start, the files are marked behind, and the killed save's temporary is swept away.
TEST(PaintingJournal, AStrokeKilledDuringItsSaveComesBack) {
  ScratchFolder dir;
  PaintingCanvas canvas;
  canvas.Open(kW, kH, Draw(RingSvg(kW, kH, 300, 400, 200, 10), kW, kH));
  Stroke(canvas, {40, 100}, {560, 120}, {200, 30, 30, 255});
  std::string error;
  ASSERT_TRUE(PaintingStore::SaveNow(JobFor(canvas, dir.path()), &error)) << error;
  const PixelImage saved = canvas.paint();
  (void)canvas.TakeUnjournalled();  // in the PNG already
  Stroke(canvas, {300, 40}, {320, 760}, {30, 60, 220, 255});
  ASSERT_FALSE(canvas.paint() == saved);

  // A fork copies just the calling thread, so the store is made afterwards, inside the child,
  // where its background work belongs.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set in the child's own memory, so saves in the parent go on as usual. SIGKILL cannot be
    // caught: no destructor or buffer flush runs, as in a real crash.
    AtomicFile::SetBeforeRenameHookForTesting(
        [](const std::filesystem::path&) { ::kill(::getpid(), SIGKILL); });
    PaintingStore store;
    PaintingStore::Job job = JobFor(canvas, dir.path());
    // The stroke goes into the journal before the save is queued. That order brings it back, since
    // the PNG never gets its new name.
    job.journalSequence = store.Journal(job.painting, canvas.paint(), canvas.TakeUnjournalled());
    store.SaveLater(std::move(job));
    // Waits for the save, so that the kill comes before the exit below.
    store.Flush();
    ::_exit(0);  // not reached when the hook fires
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child must die midway";
  ASSERT_EQ(Temporaries(dir.path()), 1);

  PaintingStore store;
  // Reopen puts the journal's record over the older PNG. The first save's picture alone would lack
  // the second stroke.
  auto back = store.Reopen(dir.path() / "page.png", dir.path() / "page-thumb.png", kW, kH, &error);
  ASSERT_TRUE(back.paint) << error;
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_TRUE(SameImage(*back.paint, canvas.paint())) << "the killed stroke is back";
  EXPECT_TRUE(back.behind);
  EXPECT_EQ(Temporaries(dir.path()), 0) << "the killed save's temporary is removed on open";
  auto png = PngCodec::ReadFile(dir.path() / "page.png", &error);
  ASSERT_TRUE(png) << error;
  EXPECT_TRUE(SameImage(*png, saved)) << "the PNG itself is the last whole save";
}

TEST(PaintingJournal, AThumbnailOlderThanItsPaintingIsBehind) {
  ScratchFolder dir;
  PaintingCanvas canvas;
  canvas.Open(kW, kH);
  Stroke(canvas, {40, 100}, {560, 120}, {200, 30, 30, 255});
  std::string error;
  ASSERT_TRUE(PaintingStore::SaveNow(JobFor(canvas, dir.path()), &error)) << error;
  const auto painting = dir.path() / "page.png", thumbnail = dir.path() / "page-thumb.png";
  PaintingStore store;
  auto fresh = store.Reopen(painting, thumbnail, kW, kH, &error);
  ASSERT_TRUE(fresh.paint) << error;
  // The starting point for the cases below: without it, a store that called everything behind
  // would pass them.
  EXPECT_FALSE(fresh.behind) << "a save written whole is not behind";

  struct Case {
    const char* name;
    bool removeThumbnail;
  } cases[] = {{"thumbnail of the save before", false}, {"no thumbnail", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh save writes both files again, so each case starts from a matching pair.
    ASSERT_TRUE(PaintingStore::SaveNow(JobFor(canvas, dir.path()), &error)) << error;
    // The two seconds keep the thumbnail older even where a file system stores times in whole
    // seconds.
    if (c.removeThumbnail)
      std::filesystem::remove(thumbnail);
    else
      std::filesystem::last_write_time(
          thumbnail, std::filesystem::last_write_time(painting) - std::chrono::seconds(2));
    auto reopened = store.Reopen(painting, thumbnail, kW, kH, &error);
    ASSERT_TRUE(reopened.paint) << error;
    EXPECT_TRUE(reopened.behind);
  }
}

}  // namespace
}  // namespace taman
