// PaintingStore: where a child's paintings live and how they get there. Each save writes the
// painting (the paint layer, PNG with alpha) and its thumbnail (paper, guide, paint and outline
// composed and scaled to 300 x 400, opaque PNG), both through AtomicFile. Saves asked for while
// painting run on one worker thread from a copy of the pixels, so the frame never waits for the
// encoder; a newer save of the same painting replaces one still waiting. Until a save is on disk,
// each change is also kept in the painting's journal (see PaintingJournal), appended before the
// frame goes on and flushed to the disk right after, so a kill loses nothing that was finished.
// Loading a painting first lets pending saves finish, then replays its journal, so it always reads
// the newest picture.
//
// The folder is process-wide: $XDG_DATA_HOME/taman/paintings (or ~/.local/share/...) unless the
// app or a test sets another.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/canvas/PageLayer.hpp"
#include "platform/canvas/PaintingJournal.hpp"
#include "platform/canvas/PixelImage.hpp"

namespace taman {

class PaintingCanvas;

class PaintingStore {
 public:
  struct Job {
    std::filesystem::path painting;
    std::filesystem::path thumbnail;          // empty: no thumbnail
    std::shared_ptr<const PixelImage> paint;  // never changed while the job holds it
    std::shared_ptr<const PageLayer> guide;   // the page's layers, shared and never changed
    std::shared_ptr<const PageLayer> outline;
    Rgba paper{255, 255, 255, 255};
    int thumbnailWidth = 300;
    int thumbnailHeight = 400;
    // Journal records up to this one are in `paint`: they go once the save is on disk.
    std::uint64_t journalSequence = 0;

    // A job of the canvas's layers as they are now; the paths are left for the caller.
    [[nodiscard]] static Job Of(const PaintingCanvas& canvas);
  };

  PaintingStore() = default;
  ~PaintingStore();  // finishes the waiting saves
  PaintingStore(const PaintingStore&) = delete;
  PaintingStore& operator=(const PaintingStore&) = delete;

  [[nodiscard]] static PaintingStore& Shared();
  [[nodiscard]] static std::filesystem::path DefaultFolder();
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  [[nodiscard]] std::filesystem::path folder() const {
    return folder_.empty() ? DefaultFolder() : folder_;
  }

  // Queues a save for the worker thread.
  void SaveLater(Job job);
  // Saves in the calling thread (and touches no state shared with the worker).
  static bool SaveNow(const Job& job, std::string* error);
  // Waits until every queued save is written.
  void Flush();
  // The saved painting with its journal replayed, when there is one of this size; nullopt
  // otherwise (`error` says why when a file was there but unusable).
  [[nodiscard]] std::optional<PixelImage> Load(const std::filesystem::path& painting, int width,
                                               int height, std::string* error);
  struct Reopened {
    std::optional<PixelImage> paint;  // as Load gives it
    // The files are behind `paint`: journal records replayed, or a thumbnail older than its
    // painting (or missing); a save of `paint` puts them right.
    bool behind = false;
  };
  // Load, after sweeping away the temporaries a killed save left beside the painting, its
  // thumbnail and its journal.
  [[nodiscard]] Reopened Reopen(const std::filesystem::path& painting,
                                const std::filesystem::path& thumbnail, int width, int height,
                                std::string* error);
  // Keeps `rects` of `paint` in the painting's journal (in its file on return, flushed to the
  // disk on the journal's thread); the painting's newest
  // journal record (0: none). A failure is reported through TakeErrors().
  std::uint64_t Journal(const std::filesystem::path& painting, const PixelImage& paint,
                        const std::vector<IntRect>& rects);
  [[nodiscard]] std::shared_ptr<PaintingJournal> JournalOf(const std::filesystem::path& painting);
  // Failures of background saves since the last call, one line each.
  [[nodiscard]] std::vector<std::string> TakeErrors();
  [[nodiscard]] std::size_t savesWritten() const;

  // The thumbnail picture of a job: every layer composed, scaled to fit, on paper.
  [[nodiscard]] static PixelImage Thumbnail(const Job& job);
  // The page as the child sees it, at its own size: every layer composed on paper, opaque.
  [[nodiscard]] static PixelImage Picture(const Job& job);
  // Writes Picture(job) as an opaque PNG at `file` through AtomicFile, in the calling thread
  // (a picture that leaves the app: an image viewer shows it as the page looked).
  static bool Export(const Job& job, const std::filesystem::path& file, std::string* error);

 private:
  void Run();

  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::size_t written_ = 0;
  std::vector<std::string> errors_;
  std::map<std::filesystem::path, std::shared_ptr<PaintingJournal>> journals_;
  std::thread worker_;
};

}  // namespace taman
