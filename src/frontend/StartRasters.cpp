#include "frontend/StartRasters.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "frontend/StartRastersFormat.hpp"

namespace taman {

namespace fs = std::filesystem;
using namespace start_rasters;

namespace {

StartRasters* g_active = nullptr;

constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint64_t kMaxEntries = 1 << 16;
constexpr int kWriteDelayMs = 1000;

// Reads 8-byte words from the file as read; every read is checked against its end.
struct Reader {
  const std::uint64_t* at;
  const std::uint64_t* end;
  bool ok = true;
  std::uint64_t Next() {
    if (at >= end) {
      ok = false;
      return 0;
    }
    return *at++;
  }
  const std::uint64_t* Skip(std::uint64_t words) {
    if (static_cast<std::uint64_t>(end - at) < words) {
      ok = false;
      return nullptr;
    }
    const std::uint64_t* was = at;
    at += words;
    return was;
  }
};

}  // namespace

StartRasters* StartRasters::active() noexcept { return g_active; }
void StartRasters::SetActive(StartRasters* store) noexcept { g_active = store; }

std::uint64_t StartRasters::Hash(const void* bytes, std::size_t size, std::uint64_t seed) noexcept {
  Hasher h(size, seed);
  h.Words(bytes, size);
  if (const std::size_t tail = size % 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, static_cast<const unsigned char*>(bytes) + size - tail, tail);
    h.Mix(w ^ 0x80);
  }
  return h.Final();
}

std::uint64_t StartRasters::Key(std::string_view kind, std::string_view content,
                                std::initializer_list<std::int64_t> params) {
  std::uint64_t h = Hash(kind.data(), kind.size());
  h = Hash(content.data(), content.size(), h);
  for (const std::int64_t p : params) h = Hash(&p, sizeof p, h);
  return h;
}

StartRasters::StartRasters(fs::path file, std::vector<fs::path> sources,
                           std::chrono::milliseconds openFor)
    : file_(std::move(file)), sources_(std::move(sources)), openFor_(openFor) {
  loaded_ = Read();
  if (!loaded_) {
    found_.clear();
    named_.clear();
    data_ = Mapping();
  }
  loadedCount_ = found_.size();
  data_.Release();  // checked whole; each raster is read again when it is used
}

StartRasters::~StartRasters() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  Finish();  // a run that ends first writes at once
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  if (g_active == this) g_active = nullptr;
}

bool StartRasters::Read() { return MapFile(file_, sources_, data_, found_, named_, rejected_); }

bool StartRasters::MapFile(const fs::path& file, const std::vector<fs::path>& sources,
                           Mapping& data, std::map<std::uint64_t, Raster>& found,
                           std::vector<std::string>& namedSources, std::string& rejected) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) return false;  // no file yet: nothing to say
  const auto reject = [&rejected](const char* why) {
    rejected = why;
    return false;
  };
  // Header, one source and the closing hash at the least; a huge file is no file of ours.
  if (size < 6 * 8 || size % 8 != 0 || size > (std::uint64_t{1} << 30)) return reject("wrong size");
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return reject("unreadable");
  struct stat st {};
  void* p = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == size
                ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                : MAP_FAILED;
  ::close(fd);
  if (p == MAP_FAILED) return reject("unreadable");
  data.words = static_cast<const std::uint64_t*>(p);
  data.size = size / 8;
  const std::uint64_t words = data.size;
  if (Hash(data.words, (words - 1) * 8) != data.words[words - 1]) return reject("damaged");
  Reader r{data.words, data.words + words - 1};
  if (r.Next() != kMagic) return reject("foreign");
  const std::uint64_t sourceCount = r.Next();
  const std::uint64_t entryCount = r.Next();
  if (!r.ok || sourceCount > kMaxEntries || entryCount > kMaxEntries) return reject("foreign");
  std::vector<std::string> named;
  for (std::uint64_t i = 0; i < sourceCount; ++i) {
    const std::uint64_t length = r.Next();
    if (!r.ok || length == 0 || length > kMaxPath) return reject("foreign");
    const std::uint64_t* text = r.Skip(Words(length));
    const auto bytes = static_cast<std::int64_t>(r.Next());
    const auto mtime = static_cast<std::int64_t>(r.Next());
    if (!r.ok) return reject("truncated");
    std::string path(reinterpret_cast<const char*>(text), length);
    const Source now = Stat(path);
    if (now.size < 0 || now.size != bytes || now.mtime != mtime) return reject("stale");
    named.push_back(std::move(path));
  }
  // Made by this binary with these fonts, as they are now.
  for (const fs::path& s : sources) {
    bool found = false;
    for (const std::string& n : named) found = found || n == s.string();
    if (!found) return reject("stale");
  }
  // Rasters carried over into the next file still depend on them (librsvg among them, which
  // a start that rasterises nothing never loads).
  namedSources = std::move(named);
  for (std::uint64_t i = 0; i < entryCount; ++i) {
    const std::uint64_t key = r.Next();
    const std::uint64_t w = r.Next(), h = r.Next();
    if (!r.ok) return reject("truncated");
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return reject("foreign");
    const std::uint64_t* pixels = r.Skip(Words(w * h * 4));
    if (!r.ok) return reject("truncated");
    found[key] = {static_cast<int>(w), static_cast<int>(h),
                  reinterpret_cast<const std::uint32_t*>(pixels)};
  }
  if (r.at != r.end) return reject("foreign");
  return true;
}

bool StartRasters::Find(std::uint64_t key, Raster& raster) {
  std::lock_guard<std::mutex> lock(use_);
  if (finished_) return false;
  const auto it = found_.find(key);
  if (it == found_.end()) return false;
  raster = it->second;
  if (used_.emplace(key, Kept{raster.width, raster.height, {}}).second)
    usedBytes_ +=
        static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height) * 4;
  return true;
}

void StartRasters::Keep(std::uint64_t key, const SDL_Surface* surface) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  std::lock_guard<std::mutex> lock(use_);
  // A key stands for its pixels: one kept already stays (a file being written may read it).
  if (finished_ || used_.count(key)) return;
  ++missed_;
  ++unwritten_;
  Kept k{surface->w, surface->h, {}};
  k.pixels.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(k.pixels.data() + static_cast<std::size_t>(y) * surface->w,
                static_cast<const unsigned char*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch,
                static_cast<std::size_t>(surface->w) * 4);
  usedBytes_ += k.pixels.size() * 4;
  used_.emplace(key, std::move(k));
}

std::size_t StartRasters::missed() const {
  std::lock_guard<std::mutex> lock(use_);
  return missed_;
}

bool StartRasters::open() const {
  std::lock_guard<std::mutex> lock(use_);
  return !finished_;
}

void StartRasters::FrameDrawn() {
  std::lock_guard<std::mutex> lock(use_);
  if (finished_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!drawn_) {
    drawn_ = true;
    firstFrame_ = now;
  }
  // What this frame found is in its textures now.
  data_.Release();
  TakeWrittenLocked();
  if (now - firstFrame_ >= openFor_ || usedBytes_ >= kOpenBytes) {
    FinishLocked();
  } else if (unwritten_ > 0 && !writer_.joinable() &&
             now - firstFrame_ >= std::chrono::milliseconds(kWriteDelayMs)) {
    // What the first frames made is written a moment after them, not held until the store
    // finishes; the file written is then read from, and the copies let go.
    unwritten_ = 0;
    writer_ = std::thread([this, snapshot = SnapshotLocked()] {
      Write(file_, snapshot.first, snapshot.second);
      Written next;
      std::string why;
      next.ok = MapFile(file_, {}, next.data, next.found, next.named, why);
      std::lock_guard<std::mutex> done(use_);
      written_ = std::move(next);
      writtenReady_ = true;
    });
  }
}

void StartRasters::TakeWrittenLocked() {
  if (!writtenReady_) return;
  if (writer_.joinable()) writer_.join();  // FinishLocked may have joined it
  writtenReady_ = false;
  if (!written_.ok) return;
  data_ = std::move(written_.data);
  found_ = std::move(written_.found);
  named_ = std::move(written_.named);
  written_ = Written();
  for (auto& [key, k] : used_)
    if (!k.pixels.empty() && found_.count(key)) std::vector<std::uint32_t>().swap(k.pixels);
  data_.Release();
  malloc_trim(0);
}

void StartRasters::Finish() {
  std::lock_guard<std::mutex> lock(use_);
  FinishLocked();
}

void StartRasters::FinishLocked() {
  if (finished_) return;
  finished_ = true;
  if (writer_.joinable()) {
    use_.unlock();  // the writer takes the lock as it ends
    writer_.join();
    use_.lock();
  }
  TakeWrittenLocked();
  if (unwritten_ > 0 && !used_.empty()) {
    // The pixels the snapshot points at go with it.
    writer_ = std::thread([this, snapshot = SnapshotLocked(), kept = std::move(used_),
                           data = std::move(data_), found = std::move(found_)]() mutable {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(kWriteDelayMs), [this] { return closing_; });
      }
      Write(file_, snapshot.first, snapshot.second);
      kept.clear();
      found.clear();
      data = Mapping();
      malloc_trim(0);
    });
  }
  used_.clear();
  found_.clear();
  named_.clear();
  data_ = Mapping();
}

std::pair<std::vector<std::string>, std::vector<StartRasters::Entry>> StartRasters::SnapshotLocked()
    const {
  std::vector<std::string> paths;
  for (const fs::path& p : sources_) paths.push_back(p.string());
  for (const std::string& n : named_)
    if (std::find(paths.begin(), paths.end(), n) == paths.end()) paths.push_back(n);
  // What this start used, then the rasters of other starts (another scene, another window
  // size) while the file is small, so starts that take turns do not throw each other's away.
  std::vector<Entry> entries;
  std::size_t bytes = 0;
  const auto add = [&](std::uint64_t key, int width, int height, const std::uint32_t* pixels) {
    entries.push_back({key, width, height, pixels});
    bytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  };
  for (const auto& [key, k] : used_) {
    if (!k.pixels.empty()) {
      add(key, k.width, k.height, k.pixels.data());
    } else if (const auto it = found_.find(key); it != found_.end()) {
      add(key, k.width, k.height, it->second.pixels);
    }
  }
  for (const auto& [key, r] : found_) {
    const std::size_t size =
        static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4;
    if (used_.count(key) || bytes + size > kFileBytes) continue;
    add(key, r.width, r.height, r.pixels);
  }
  return {std::move(paths), std::move(entries)};
}

}  // namespace taman
