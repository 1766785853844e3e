#include "platform/canvas/PaintingStore.hpp"

#include <cstdlib>

#include "platform/canvas/AtomicFile.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PngCodec.hpp"

namespace taman {

PaintingStore& PaintingStore::Shared() {
  static PaintingStore store;
  return store;
}

std::filesystem::path PaintingStore::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "taman" / "paintings";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "taman" / "paintings";
  return std::filesystem::path("taman-paintings");
}

PaintingStore::~PaintingStore() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

PixelImage PaintingStore::Thumbnail(const Job& job) {
  const PixelImage& paint = *job.paint;
  const PixelImage* guide = job.guide.get();
  const PixelImage* outline = job.outline.get();
  return PixelImage::Downscale(paint.width(), paint.height(), job.thumbnailWidth,
                               job.thumbnailHeight, job.paper, [&](int x, int y) {
                                 return PaintingCanvas::ComposePixel(
                                     job.paper, guide ? guide->row(y) + x : nullptr, paint.at(x, y),
                                     outline ? outline->row(y) + x : nullptr);
                               });
}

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
        waiting = std::move(job);
        replaced = true;
        break;
      }
    if (!replaced) queue_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void PaintingStore::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    std::string error;
    const bool ok = SaveNow(job, &error);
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

void PaintingStore::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::optional<PixelImage> PaintingStore::Load(const std::filesystem::path& painting, int width,
                                              int height, std::string* error) {
  Flush();
  std::error_code ec;
  if (!std::filesystem::exists(painting, ec)) return std::nullopt;
  std::string why;
  // A file larger than the page is refused from its header, before its pixels take memory.
  std::optional<PixelImage> image = PngCodec::ReadFile(painting, &why, width, height);
  if (!image) {
    if (error) *error = why;
    return std::nullopt;
  }
  if (image->width() != width || image->height() != height) {
    if (error)
      *error = painting.string() + ": saved at " + std::to_string(image->width()) + "x" +
               std::to_string(image->height()) + ", the page is " + std::to_string(width) + "x" +
               std::to_string(height);
    return std::nullopt;
  }
  return image;
}

std::vector<std::string> PaintingStore::TakeErrors() {
  std::lock_guard lock(mutex_);
  return std::exchange(errors_, {});
}

std::size_t PaintingStore::savesWritten() const {
  std::lock_guard lock(mutex_);
  return written_;
}

}  // namespace taman
