/*
 * Saves paintings as PNG files with thumbnails, and brings them back together with changes that
 * only reached the journal. SaveLater queues a Job, and one worker thread takes jobs in turn
 * through SaveNow, then lets the painting's journal drop the records that save covers. Between
 * saves, Journal appends finished changes; Reopen waits for the queue, reads the PNG and replays
 * the journal over it. mutex_ guards the queue, journal map, errors and counters, but is released
 * while a job encodes and writes. JournalOf takes it too, so it must not be held by a caller.
 */
#include "platform/canvas/PaintingStore.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/canvas/AtomicFile.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PngCodec.hpp"

namespace taman {

// Fills in the picture only. The caller sets the file names, the thumbnail size and
// journalSequence; left at 0, that last one makes Run leave the journal alone.
PaintingStore::Job PaintingStore::Job::Of(const PaintingCanvas& canvas) {
  Job job;
  job.paint = canvas.sharedPaint();
  job.guide = canvas.guide();
  job.outline = canvas.outline();
  job.paper = canvas.paperColor();
  return job;
}

// Built on the first call. Its destructor runs at exit and waits for saves still queued.
PaintingStore& PaintingStore::Shared() {
  static PaintingStore store;
  return store;
}

std::filesystem::path PaintingStore::DefaultFolder() {
  // A variable that is set but empty counts as unset; with neither usable, the folder is relative
  // to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "taman" / "paintings";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "taman" / "paintings";
  return std::filesystem::path("taman-paintings");
}

// Run returns only once the queue is empty, so jobs already queued are still written before the
// join ends.
PaintingStore::~PaintingStore() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// Composes the page over its paper and shrinks it by box averaging, centred in the thumbnail with
// paper around it. job.paint must not be null.
PixelImage PaintingStore::Thumbnail(const Job& job) {
  const PixelImage& paint = *job.paint;
  // A layer of another size is left out, because ComposeRows looks layers up by the paint's own
  // coordinates.
  auto fits = [&](const std::shared_ptr<const PageLayer>& layer) {
    return layer && layer->width() == paint.width() && layer->height() == paint.height()
               ? layer.get()
               : nullptr;
  };
  const PageLayer* guide = fits(job.guide);
  const PageLayer* outline = fits(job.outline);
  const int sw = paint.width(), sh = paint.height();
  const int width = job.thumbnailWidth, height = job.thumbnailHeight;
  PixelImage out(width, height, job.paper);
  if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0) return out;
  // The boxes and rounding of PixelImage::Downscale, in one pass down the page: each source row
  // is composed once into a line and summed into its thumbnail row's boxes.
  const double scale = std::min(double(width) / sw, double(height) / sh);
  // A 2000x1000 page in a 300x200 thumbnail has scale 0.15, so it becomes 300x150 with 25 rows of
  // paper above and below. The lower bound of 1 keeps a very long, thin page from vanishing.
  const int dw = std::clamp(int(std::lround(sw * scale)), 1, width);
  const int dh = std::clamp(int(std::lround(sh * scale)), 1, height);
  const int ox = (width - dw) / 2, oy = (height - dh) / 2;
  std::vector<int> x0(dw), x1(dw);
  for (int dx = 0; dx < dw; ++dx) {
    // Ten columns into four boxes gives [0,2), [2,5), [5,7) and [7,10), so none is skipped or
    // counted twice. The product is 64-bit to avoid overflow.
    x0[dx] = int(std::int64_t(dx) * sw / dw);
    // When the page is smaller than the thumbnail a box could come out empty; at least one column
    // keeps the division below from being by zero.
    x1[dx] = std::max(x0[dx] + 1, int(std::int64_t(dx + 1) * sw / dw));
  }
  std::vector<Rgba> line(std::size_t(sw), Rgba{});
  // Each source column's sums over the rows of the current box row, then the boxes from them.
  const std::size_t columns = line.size();
  std::vector<std::uint32_t> colR(columns), colG(columns), colB(columns);
  for (int dy = 0; dy < dh; ++dy) {
    const int y0 = int(std::int64_t(dy) * sh / dh);
    const int y1 = std::max(y0 + 1, int(std::int64_t(dy + 1) * sh / dh));
    std::fill(colR.begin(), colR.end(), 0u);
    std::fill(colG.begin(), colG.end(), 0u);
    std::fill(colB.begin(), colB.end(), 0u);
    for (int sy = y0; sy < y1; ++sy) {
      PaintingCanvas::ComposeRows(line.data(), line.size(), paint, guide, outline, job.paper,
                                  {0, sy, sw, 1});
      for (std::size_t x = 0; x < columns; ++x) {
        colR[x] += line[x].r;
        colG[x] += line[x].g;
        colB[x] += line[x].b;
      }
    }
    for (int dx = 0; dx < dw; ++dx) {
      // Summing columns first means each source row is walked once, and each box then adds only
      // its few column totals.
      std::uint64_t sr = 0, sg = 0, sb = 0;
      for (int sx = x0[dx]; sx < x1[dx]; ++sx) {
        sr += colR[std::size_t(sx)];
        sg += colG[std::size_t(sx)];
        sb += colB[std::size_t(sx)];
      }
      // A composed line is opaque, so the alpha-weighted sums of Downscale are these times 255.
      const std::uint64_t n = std::uint64_t(x1[dx] - x0[dx]) * (y1 - y0);
      // Adding half the divisor rounds to nearest: with n = 4, a sum of 401 gives 100 and 402
      // gives 101. The alpha always comes out as 255.
      const std::uint64_t a = 255 * n, r = 255 * sr, g = 255 * sg, b = 255 * sb;
      const Rgba p{std::uint8_t((r + a / 2) / a), std::uint8_t((g + a / 2) / a),
                   std::uint8_t((b + a / 2) / a), std::uint8_t((a + n / 2) / n)};
      out.set(ox + dx, oy + dy, BlendOver(job.paper, p));
    }
  }
  return out;
}

// The whole page composed at full size in memory; Export gets the same pixels without holding them
// all.
PixelImage PaintingStore::Picture(const Job& job) {
  const PixelImage& paint = *job.paint;
  auto fits = [&](const std::shared_ptr<const PageLayer>& layer) {
    return layer && layer->width() == paint.width() && layer->height() == paint.height()
               ? layer.get()
               : nullptr;
  };
  PixelImage out(paint.width(), paint.height());
  PaintingCanvas::Compose(out, paint, fits(job.guide), fits(job.outline), job.paper,
                          paint.bounds());
  return out;
}

// Writes the composed page, layers and paper included, and needs no alpha channel because composed
// pixels are opaque. SaveNow, by contrast, stores the paint alone.
bool PaintingStore::Export(const Job& job, const std::filesystem::path& file, std::string* error) {
  if (!job.paint || job.paint->empty()) {
    if (error) *error = "nothing to save as " + file.string();
    return false;
  }
  AtomicFile::RemoveStaleTemporaries(file);
  // Composed a row at a time into the encoder, as Picture(job) has it: no page-sized copy.
  const PixelImage& paint = *job.paint;
  auto fits = [&](const std::shared_ptr<const PageLayer>& layer) {
    return layer && layer->width() == paint.width() && layer->height() == paint.height()
               ? layer.get()
               : nullptr;
  };
  // Reused for every row, so a row handed to the encoder is valid only until the next one is asked
  // for.
  std::vector<Rgba> line(std::size_t(paint.width()));
  const std::vector<std::uint8_t> png = PngCodec::Encode(
      paint.width(), paint.height(), PngCodec::Channels::Rgb,
      [&](int y) {
        PaintingCanvas::ComposeRows(line.data(), line.size(), paint, fits(job.guide),
                                    fits(job.outline), job.paper, {0, y, paint.width(), 1});
        return static_cast<const Rgba*>(line.data());
      },
      error);
  return !png.empty() && AtomicFile::Write(file, png, error);
}

// Stores the paint with its alpha and without layers or paper, so it can be painted on again; only
// the thumbnail is composed. The painting goes first: if the thumbnail is then not written, Reopen
// finds it older or missing and reports it as behind.
bool PaintingStore::SaveNow(const Job& job, std::string* error) {
  if (!job.paint || job.paint->empty()) {
    if (error) *error = "nothing to save for " + job.painting.string();
    return false;
  }
  AtomicFile::RemoveStaleTemporaries(job.painting);
  std::vector<std::uint8_t> png = PngCodec::Encode(*job.paint, PngCodec::Channels::Rgba, error);
  if (png.empty() || !AtomicFile::Write(job.painting, png, error)) return false;
  if (job.thumbnail.empty()) return true;
  AtomicFile::RemoveStaleTemporaries(job.thumbnail);
  png = PngCodec::Encode(Thumbnail(job), PngCodec::Channels::Rgb, error);
  return !png.empty() && AtomicFile::Write(job.thumbnail, png, error);
}

void PaintingStore::SaveLater(Job job) {
  {
    std::lock_guard lock(mutex_);
    bool replaced = false;
    for (Job& waiting : queue_)
      if (waiting.painting == job.painting) {
        // Takes over the waiting job's place in the queue, so several quick saves of one page cost
        // one write. A job already being written has left the queue, and the new one waits behind
        // it.
        waiting = std::move(job);
        replaced = true;
        break;
      }
    if (!replaced) queue_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

// The worker's loop. A failed save is reported through errors_ and not tried again, but its
// journal records stay.
void PaintingStore::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set before unlocking, or Flush could see an empty queue and return while this job is still
    // being written.
    busy_ = true;
    lock.unlock();
    std::string error;
    const bool ok = SaveNow(job, &error);
    // Only after the files are written, as these records are the only other copy of the changes.
    // Done without the lock, which JournalOf takes itself.
    if (ok && job.journalSequence) JournalOf(job.painting)->Covered(job.journalSequence);
    // Lets go of the paint and layers here, so that freeing a page does not happen under the
    // mutex.
    job = {};
    lock.lock();
    busy_ = false;
    if (ok)
      ++written_;
    else
      errors_.push_back("painting not saved: " + error);
    if (queue_.empty()) idle_.notify_all();
  }
}

// Waits for the job in hand as well as the queue. Calling it from the worker would wait forever,
// as that job could not finish.
void PaintingStore::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::optional<PixelImage> PaintingStore::Load(const std::filesystem::path& painting, int width,
                                              int height, std::string* error) {
  return Reopen(painting, {}, width, height, error).paint;
}

PaintingStore::Reopened PaintingStore::Reopen(const std::filesystem::path& painting,
                                              const std::filesystem::path& thumbnail, int width,
                                              int height, std::string* error) {
  // A save still queued would otherwise reach the disk after the older file had been read.
  Flush();
  // Read from the disk afresh: the files, not what this run remembers of them, are the painting.
  std::shared_ptr<PaintingJournal> journal =
      std::make_shared<PaintingJournal>(PaintingJournal::For(painting));
  {
    std::lock_guard lock(mutex_);
    // Later Journal calls and the worker now get this same object, which takes its sequence
    // numbers from the file.
    journals_[painting] = journal;
  }
  for (const std::filesystem::path& file : {painting, thumbnail, journal->file()})
    if (!file.empty()) AtomicFile::RemoveStaleTemporaries(file);
  std::error_code ec;
  std::optional<PixelImage> image;
  // A missing picture is no error: the first save may not have happened yet, and the journal can
  // then be replayed over a blank page.
  if (std::filesystem::exists(painting, ec)) {
    std::string why;
    image = PngCodec::ReadFile(painting, &why);
    if (!image) {
      if (error) *error = why;
      return {};
    }
    // Refused before the replay, since the journal's rectangles are positions on a page of the
    // requested size.
    if (image->width() != width || image->height() != height) {
      if (error)
        *error = painting.string() + ": saved at " + std::to_string(image->width()) + "x" +
                 std::to_string(image->height()) + ", the page is " + std::to_string(width) + "x" +
                 std::to_string(height);
      return {};
    }
  }
  // Changes finished after the newest save that reached the disk.
  PixelImage paint = image ? std::move(*image) : PixelImage(width, height);
  std::string why;
  const int replayed = journal->Replay(paint, &why);
  // `error` can be set although a paint is returned: records applied before the one that did not
  // fit are kept.
  if (!why.empty() && error) *error = why;
  if (!image && replayed == 0) return {};
  Reopened out;
  out.behind = replayed > 0;
  if (!thumbnail.empty()) {
    const auto thumbTime = std::filesystem::last_write_time(thumbnail, ec);
    // Behind if changes were replayed, if the thumbnail's time cannot be read, or if it is older
    // than the painting; SaveNow writes it second, so a finished save leaves it no older.
    out.behind = out.behind || ec || thumbTime < std::filesystem::last_write_time(painting, ec);
  }
  out.paint = std::move(paint);
  return out;
}

// One journal object per painting, made on first request without opening its file. The shared
// pointer lets callers do their file work after the lock is released.
std::shared_ptr<PaintingJournal> PaintingStore::JournalOf(const std::filesystem::path& painting) {
  std::lock_guard lock(mutex_);
  std::shared_ptr<PaintingJournal>& journal = journals_[painting];
  if (!journal) journal = std::make_shared<PaintingJournal>(PaintingJournal::For(painting));
  return journal;
}

// The number returned is meant for a Job's journalSequence. With no rectangles nothing is written
// and it is just the current one; after a failed append it is that of the last record that
// succeeded.
std::uint64_t PaintingStore::Journal(const std::filesystem::path& painting, const PixelImage& paint,
                                     const std::vector<IntRect>& rects) {
  const std::shared_ptr<PaintingJournal> journal = JournalOf(painting);
  if (!rects.empty()) {
    std::string error;
    if (!journal->Append(paint, rects, &error)) {
      std::lock_guard lock(mutex_);
      errors_.push_back("change not journalled: " + error);
    }
  }
  return journal->newest();
}

// Empties the list, so each message is handed out once.
std::vector<std::string> PaintingStore::TakeErrors() {
  std::lock_guard lock(mutex_);
  return std::exchange(errors_, {});
}

// Counts queued jobs that succeeded; jobs replaced while waiting, and direct calls of SaveNow or
// Export, are not included.
std::size_t PaintingStore::savesWritten() const {
  std::lock_guard lock(mutex_);
  return written_;
}

}  // namespace taman
