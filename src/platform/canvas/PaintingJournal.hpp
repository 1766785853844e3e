// PaintingJournal: what changed in a painting since its last full save, so that a stroke finished
// a moment before the app is killed is not lost while the PNG is still being written. Each change
// is one record appended to the file before the call returns: the touched tiles of
// the paint with their new pixels as they are. Replaying the records in order over any older
// picture of the painting gives the newest one, and a record the picture already holds changes
// nothing, so a journal that was not trimmed after a save is harmless.
//
// The append itself (a write into the file) is all the frame waits for: from then on the record
// outlives the app being killed. Its fdatasync, for a power loss, runs at once on the journal's
// own thread, as a flush of a few milliseconds would cost the frame more than it has.
//
// A record is a header (magic, payload length, checksum) and its payload (sequence number, then
// rectangles with their run-length encoded pixels). A record torn by a kill mid-append fails its
// length or checksum; it and anything after it are dropped when the journal is opened.
//
// Appends come from the frame's thread, Covered() from the save worker: every call locks.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/canvas/ChangedTiles.hpp"
#include "platform/canvas/PixelImage.hpp"

namespace taman {

class PaintingJournal {
 public:
  // The journal of a painting lives beside it: "page.png" -> "page.png.journal".
  [[nodiscard]] static std::filesystem::path For(const std::filesystem::path& painting);

  explicit PaintingJournal(std::filesystem::path file);
  ~PaintingJournal();
  PaintingJournal(const PaintingJournal&) = delete;
  PaintingJournal& operator=(const PaintingJournal&) = delete;

  // Appends the pixels of `rects` of `paint`; on return the record is in the file, and its flush
  // to the disk under way. Its sequence number, or 0 with `error` set.
  std::uint64_t Append(const PixelImage& paint, const std::vector<IntRect>& rects,
                       std::string* error);
  // Applies every whole record, oldest first, to `paint`; the number applied. A record that does
  // not fit `paint` (a page of another size) stops the replay with `error` set.
  int Replay(PixelImage& paint, std::string* error);
  // A full save holding every record up to `sequence` is on disk: those records go.
  void Covered(std::uint64_t sequence);

  // Waits until every appended record is flushed to the disk.
  void Sync();
  // The newest record's sequence number (0: none yet), whole records kept, and the file's size.
  [[nodiscard]] std::uint64_t newest() const;
  [[nodiscard]] std::size_t records() const;
  [[nodiscard]] std::uint64_t bytes() const;
  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }

 private:
  struct Entry {
    std::uint64_t sequence;
    std::uint64_t end;  // file offset just past the record
  };
  bool OpenLocked(std::string* error);
  bool ReadRecords(std::vector<std::uint8_t>& bytes, std::string* error);

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  int fd_ = -1;
  bool scanned_ = false;
  std::vector<Entry> entries_;
  std::uint64_t size_ = 0;
  std::uint64_t last_ = 0;  // newest sequence number handed out
  std::vector<std::uint32_t> scratch_;

  void SyncLoop();
  std::thread syncer_;
  std::condition_variable syncWake_, synced_;
  std::uint64_t written_ = 0, flushed_ = 0;  // appends made, appends known on disk
  bool stop_ = false;
};

}  // namespace taman
