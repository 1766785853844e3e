// StartRasters: the rasters (pictures and shaped texts) the last run drew in its first seconds,
// kept in one file of the user's cache folder, so the next start draws its first frames (the
// cat's first turns included) without librsvg or a font, and a start that finds all it needs
// never loads them. The file is outside input: it is mapped, read whole and checked (its own
// hash, the size and time of every library and font the rasters came from, this binary among
// them), and any fault or mismatch throws it all away, which costs only the rasterising it would
// have saved. Every call may come from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace taman {

class StartRasters {
 public:
  // Straight-alpha ARGB words, rows of `width`.
  struct Raster {
    int width = 0, height = 0;
    const std::uint32_t* pixels = nullptr;
  };
  // How long after the first frame the store serves and keeps rasters, and how many bytes of
  // them a start may use before it stops.
  static constexpr std::chrono::milliseconds kOpenFor{8000};
  static constexpr std::size_t kOpenBytes = std::size_t{8} << 20;

  // Reads `file`. `sources` are files the rasters depend on (the binary, fonts): a file that
  // does not name each of them as they are now is not used. At Finish the libraries loaded then
  // are added to them.
  StartRasters(std::filesystem::path file, std::vector<std::filesystem::path> sources,
               std::chrono::milliseconds openFor = kOpenFor);
  ~StartRasters();  // waits for a write still going on
  StartRasters(const StartRasters&) = delete;
  StartRasters& operator=(const StartRasters&) = delete;

  // The store the front end's caches consult while the first frame is drawn; null for none.
  [[nodiscard]] static StartRasters* active() noexcept;
  static void SetActive(StartRasters* store) noexcept;

  // A key for `content` (an SVG document, a text) drawn with `params` (its size and layout).
  [[nodiscard]] static std::uint64_t Key(std::string_view kind, std::string_view content,
                                         std::initializer_list<std::int64_t> params);
  // The kept raster of `key`; false after Finish or when the file had none. The pixels stay
  // readable until the next FrameDrawn or Finish.
  [[nodiscard]] bool Find(std::uint64_t key, Raster& raster);
  // A raster made for `key` because Find had none (ARGB8888), kept for the next run.
  void Keep(std::uint64_t key, const SDL_Surface* surface);
  // A frame is drawn (what it found is copied by now). Once `openFor` has passed since the
  // first frame, or the rasters used reach kOpenBytes, the store finishes.
  void FrameDrawn();
  // If rasters the file lacked were made, the file is written anew (on a thread of its own, a
  // moment later so it does not slow the frames that follow, or at once when the store is
  // destroyed first) with what this start used, and of the rest of the file as much as fits in
  // 4 MB of pixels in all. Everything held is let go; Find finds nothing from now on.
  void Finish();

  // Whether the file was read and passed every check, and how many rasters it held.
  [[nodiscard]] bool loaded() const noexcept { return loaded_; }
  [[nodiscard]] std::size_t loadedCount() const noexcept { return loadedCount_; }
  // Why a file that exists was not used (empty when it was, or there was none).
  [[nodiscard]] const std::string& rejected() const noexcept { return rejected_; }
  // Rasters that had to be made (each costs the next run nothing).
  [[nodiscard]] std::size_t missed() const;
  // Whether Find may still find something.
  [[nodiscard]] bool open() const;

  // A 64-bit hash of `bytes`, fast over pixel data.
  [[nodiscard]] static std::uint64_t Hash(const void* bytes, std::size_t size,
                                          std::uint64_t seed = 0) noexcept;

 private:
  struct Kept {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // empty when the pixels are those read (found_)
  };
  // The file, mapped read-only; its pages are handed back after each frame.
  struct Mapping {
    Mapping() = default;
    Mapping(Mapping&& other) noexcept;
    Mapping& operator=(Mapping&& other) noexcept;
    ~Mapping();
    void Release() noexcept;  // lets the pages read so far go; they are read again if needed
    const std::uint64_t* words = nullptr;
    std::size_t size = 0;  // in words
  };
  // A raster to write: its pixels are those kept or those of the file mapped.
  struct Entry {
    std::uint64_t key;
    int width, height;
    const std::uint32_t* pixels;
  };
  // A file written, mapped again by the writer.
  struct Written {
    bool ok = false;
    Mapping data;
    std::map<std::uint64_t, Raster> found;
    std::vector<std::string> named;
  };
  bool Read();
  static bool MapFile(const std::filesystem::path& file,
                      const std::vector<std::filesystem::path>& sources, Mapping& data,
                      std::map<std::uint64_t, Raster>& found,
                      std::vector<std::string>& namedSources, std::string& rejected);
  void FinishLocked();
  void TakeWrittenLocked();
  // The sources and rasters a file written now holds.
  [[nodiscard]] std::pair<std::vector<std::string>, std::vector<Entry>> SnapshotLocked() const;
  static void Write(const std::filesystem::path& file, std::vector<std::string> paths,
                    const std::vector<Entry>& entries);

  std::filesystem::path file_;
  std::vector<std::filesystem::path> sources_;
  std::chrono::milliseconds openFor_;
  Mapping data_;
  std::map<std::uint64_t, Raster> found_;
  std::vector<std::string> named_;      // the sources the file named, checked
  std::map<std::uint64_t, Kept> used_;  // what this start drew, for the next file
  std::size_t loadedCount_ = 0;
  std::size_t usedBytes_ = 0;
  bool loaded_ = false;
  bool finished_ = false;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point firstFrame_;
  std::string rejected_;
  std::size_t missed_ = 0;
  std::size_t unwritten_ = 0;  // rasters made since the file was last written
  Written written_;
  bool writtenReady_ = false;
  mutable std::mutex use_;  // everything above
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool closing_ = false;
};

}  // namespace taman
