#include "frontend/StartRasters.hpp"

#include <SDL.h>
#include <link.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "platform/canvas/RsvgLibrary.hpp"

namespace taman {

namespace fs = std::filesystem;

namespace {

StartRasters* g_active = nullptr;

// "TAMANSR" and a layout version; a file of another layout is foreign.
constexpr std::uint64_t kMagic = 0x0152534e414d4154ull;
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint64_t kMaxEntries = 1 << 16;
constexpr std::uint64_t kMaxPath = 4096;
constexpr int kWriteDelayMs = 1000;
// Pixels a file holds beyond what the last start used; reading and checking 4 MB takes about
// a millisecond.
constexpr std::size_t kFileBytes = std::size_t{4} << 20;

struct Source {
  std::string path;
  std::int64_t size = -1, mtime = -1;
};

Source Stat(const std::string& path) {
  Source s{path};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    s.size = st.st_size;
    s.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  return s;
}

std::size_t Words(std::size_t bytes) { return (bytes + 7) / 8; }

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

void Put(std::vector<std::uint64_t>& out, const void* bytes, std::size_t size) {
  const std::size_t at = out.size();
  out.resize(at + Words(size), 0);
  if (size) std::memcpy(out.data() + at, bytes, size);
}

}  // namespace

StartRasters* StartRasters::active() noexcept { return g_active; }
void StartRasters::SetActive(StartRasters* store) noexcept { g_active = store; }

std::uint64_t StartRasters::Hash(const void* bytes, std::size_t size, std::uint64_t seed) noexcept {
  // Word at a time, each mixed by a multiply (as in MurmurHash's finaliser); enough to tell
  // apart what a cache holds, and fast over megabytes of pixels.
  constexpr std::uint64_t k = 0x9e3779b97f4a7c15ull;
  std::uint64_t h = seed ^ (size * k);
  const auto* p = static_cast<const unsigned char*>(bytes);
  const auto mix = [&h](std::uint64_t w) {
    w *= 0xff51afd7ed558ccdull;
    w ^= w >> 33;
    h = (h ^ w) * k;
    h ^= h >> 29;
  };
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    mix(w);
  }
  if (i < size) {
    std::uint64_t w = 0;
    std::memcpy(&w, p + i, size - i);
    mix(w ^ 0x80);
  }
  h ^= h >> 32;
  return h;
}

std::uint64_t StartRasters::Key(std::string_view kind, std::string_view content,
                                std::initializer_list<std::int64_t> params) {
  std::uint64_t h = Hash(kind.data(), kind.size());
  h = Hash(content.data(), content.size(), h);
  for (const std::int64_t p : params) h = Hash(&p, sizeof p, h);
  return h;
}

StartRasters::StartRasters(fs::path file, std::vector<fs::path> sources)
    : file_(std::move(file)), sources_(std::move(sources)) {
  loaded_ = Read();
  if (!loaded_) {
    found_.clear();
    data_.clear();
    data_.shrink_to_fit();
  }
}

StartRasters::~StartRasters() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  if (g_active == this) g_active = nullptr;
}

bool StartRasters::Read() {
  std::error_code ec;
  const auto size = fs::file_size(file_, ec);
  if (ec) return false;  // no file yet: nothing to say
  const auto reject = [this](const char* why) {
    rejected_ = why;
    return false;
  };
  // Header, one source and the closing hash at the least; a huge file is no file of ours.
  if (size < 6 * 8 || size % 8 != 0 || size > (std::uint64_t{1} << 30)) return reject("wrong size");
  data_.resize(size / 8);
  std::ifstream in(file_, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(data_.data()), static_cast<std::streamsize>(size)))
    return reject("unreadable");
  const std::uint64_t words = data_.size();
  if (Hash(data_.data(), (words - 1) * 8) != data_[words - 1]) return reject("damaged");
  Reader r{data_.data(), data_.data() + words - 1};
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
  for (const fs::path& s : sources_) {
    bool found = false;
    for (const std::string& n : named) found = found || n == s.string();
    if (!found) return reject("stale");
  }
  for (std::uint64_t i = 0; i < entryCount; ++i) {
    const std::uint64_t key = r.Next();
    const std::uint64_t w = r.Next(), h = r.Next();
    if (!r.ok) return reject("truncated");
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return reject("foreign");
    const std::uint64_t* pixels = r.Skip(Words(w * h * 4));
    if (!r.ok) return reject("truncated");
    found_[key] = {static_cast<int>(w), static_cast<int>(h),
                   reinterpret_cast<const std::uint32_t*>(pixels)};
  }
  if (r.at != r.end) return reject("foreign");
  return true;
}

bool StartRasters::Find(std::uint64_t key, Raster& raster) {
  if (finished_) return false;
  const auto it = found_.find(key);
  if (it == found_.end()) return false;
  raster = it->second;
  used_[key] = Kept{raster.width, raster.height, {}};
  return true;
}

void StartRasters::Keep(std::uint64_t key, const SDL_Surface* surface) {
  if (finished_ || !surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  ++missed_;
  Kept k{surface->w, surface->h, {}};
  k.pixels.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(k.pixels.data() + static_cast<std::size_t>(y) * surface->w,
                static_cast<const unsigned char*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch,
                static_cast<std::size_t>(surface->w) * 4);
  used_[key] = std::move(k);
}

void StartRasters::Finish() {
  if (finished_) return;
  finished_ = true;
  // Whatever comes next will rasterise; it finds the library loaded, or loading.
  RsvgLibrary::Preload();
  if (missed_ > 0 && !used_.empty())
    writer_ = std::thread([this, kept = std::move(used_), data = std::move(data_),
                           found = std::move(found_)]() mutable {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(kWriteDelayMs), [this] { return closing_; });
      }
      Write(file_, sources_, std::move(kept), std::move(data), std::move(found));
    });
  used_.clear();
  found_.clear();
  data_.clear();
  data_.shrink_to_fit();
}

void StartRasters::Write(const fs::path& file, std::vector<fs::path> sources,
                         std::map<std::uint64_t, Kept> kept, std::vector<std::uint64_t> data,
                         std::map<std::uint64_t, Raster> found) {
  // Every library loaded by now (librsvg's load, begun at start, is waited for): a new
  // version of any of them may draw other pixels.
  (void)RsvgLibrary::Get();
  std::vector<std::string> paths;
  for (const fs::path& s : sources) paths.push_back(s.string());
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  std::vector<std::uint64_t> out{kMagic, 0, 0};
  std::uint64_t sourceCount = 0;
  for (const std::string& p : paths) {
    const Source s = Stat(p);
    if (s.size < 0 || p.size() > kMaxPath) continue;
    out.push_back(p.size());
    Put(out, p.data(), p.size());
    out.push_back(static_cast<std::uint64_t>(s.size));
    out.push_back(static_cast<std::uint64_t>(s.mtime));
    ++sourceCount;
  }
  std::uint64_t entryCount = 0;
  std::size_t bytes = 0;
  const auto add = [&](std::uint64_t key, int width, int height, const std::uint32_t* pixels) {
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    out.push_back(key);
    out.push_back(static_cast<std::uint64_t>(width));
    out.push_back(static_cast<std::uint64_t>(height));
    Put(out, pixels, size);
    bytes += size;
    ++entryCount;
  };
  for (const auto& [key, k] : kept) {
    if (!k.pixels.empty()) {
      add(key, k.width, k.height, k.pixels.data());
    } else if (const auto it = found.find(key); it != found.end()) {
      add(key, k.width, k.height, it->second.pixels);
    }
  }
  // The rasters of other starts (another scene, another window size) stay while the file is
  // small, so starts that take turns do not throw each other's away.
  for (const auto& [key, r] : found) {
    const std::size_t size =
        static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4;
    if (kept.count(key) || bytes + size > kFileBytes) continue;
    add(key, r.width, r.height, r.pixels);
  }
  out[1] = sourceCount;
  out[2] = entryCount;
  out.push_back(Hash(out.data(), out.size() * 8));
  std::vector<std::uint64_t>().swap(data);  // the pixels found are in `out` now
  found.clear();
  // Written beside and renamed over, so a reader never sees half a file.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Named for this process, so two starts at once never write into one file.
  const fs::path temp = file.string() + ".new" + std::to_string(::getpid());
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()),
            static_cast<std::streamsize>(out.size() * 8));
    f.close();
    if (!f) fs::remove(temp, ec);
  }
  if (fs::exists(temp, ec)) {
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
  }
  // The copies kept while the first frame was drawn were many small blocks, which the heap
  // would otherwise hold on to.
  kept.clear();
  std::vector<std::uint64_t>().swap(out);
  malloc_trim(0);
}

}  // namespace taman
