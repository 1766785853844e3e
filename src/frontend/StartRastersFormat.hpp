// The start-raster file's layout, shared by its reader and its writer: 8-byte words, a header
// (magic, source count, raster count), each source (path length, path, size, time), each
// raster (key, width, height, ARGB words) and a hash of all before it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace taman::start_rasters {

// "TAMANSR" and a layout version; a file of another layout is foreign.
constexpr std::uint64_t kMagic = 0x0152534e414d4154ull;
constexpr std::uint64_t kMaxPath = 4096;
// Pixels a file holds beyond what the last start used; reading and checking 4 MB takes about
// a millisecond.
constexpr std::size_t kFileBytes = std::size_t{4} << 20;

struct Source {
  std::string path;
  std::int64_t size = -1, mtime = -1;
};

inline Source Stat(const std::string& path) {
  Source s{path};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    s.size = st.st_size;
    s.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  return s;
}

inline std::size_t Words(std::size_t bytes) { return (bytes + 7) / 8; }

constexpr std::uint64_t kHashK = 0x9e3779b97f4a7c15ull;

// The hash of Hash, taken word by word, so a file is hashed as it is written.
struct Hasher {
  std::uint64_t h;
  Hasher(std::size_t size, std::uint64_t seed) : h(seed ^ (size * kHashK)) {}
  void Mix(std::uint64_t w) {
    // Each word mixed by a multiply (as in MurmurHash's finaliser); enough to tell apart what a
    // cache holds, and fast over megabytes of pixels.
    w *= 0xff51afd7ed558ccdull;
    w ^= w >> 33;
    h = (h ^ w) * kHashK;
    h ^= h >> 29;
  }
  void Words(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      Mix(w);
    }
  }
  [[nodiscard]] std::uint64_t Final() const { return h ^ (h >> 32); }
};

}  // namespace taman::start_rasters
