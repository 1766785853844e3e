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
constexpr std::uint64_t kMagic = 0x0252534e414d4154ull;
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

// The hash of Hash, taken word by word, so a file is hashed as it is written. Four chains take
// the words in turn, so a checked file costs the memory's speed rather than one multiply after
// another.
struct Hasher {
  std::uint64_t h[4];
  std::uint64_t n = 0;
  Hasher(std::size_t size, std::uint64_t seed)
      : h{seed ^ (size * kHashK), seed + kHashK, seed + 2 * kHashK, seed + 3 * kHashK} {}
  void Mix(std::uint64_t w) {
    // Each word mixed by a multiply (as in MurmurHash's finaliser); enough to tell apart what a
    // cache holds.
    std::uint64_t& x = h[n++ & 3];
    x = Step(x, w);
  }
  void Words(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    for (; i + 8 <= size && (n & 3) != 0; i += 8) Mix(Load(p + i));
    // Four words a step, each chain in a register of its own.
    std::uint64_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (; i + 32 <= size; i += 32) {
      a = Step(a, Load(p + i));
      b = Step(b, Load(p + i + 8));
      c = Step(c, Load(p + i + 16));
      d = Step(d, Load(p + i + 24));
      n += 4;
    }
    h[0] = a, h[1] = b, h[2] = c, h[3] = d;
    for (; i + 8 <= size; i += 8) Mix(Load(p + i));
  }
  static std::uint64_t Load(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  static std::uint64_t Step(std::uint64_t x, std::uint64_t w) {
    w *= 0xff51afd7ed558ccdull;
    w ^= w >> 33;
    x = (x ^ w) * kHashK;
    return x ^ (x >> 29);
  }
  [[nodiscard]] std::uint64_t Final() const {
    std::uint64_t r = h[0];
    for (int i = 1; i < 4; ++i) {
      r = (r ^ (h[i] * 0xff51afd7ed558ccdull)) * kHashK;
      r ^= r >> 29;
    }
    return r ^ (r >> 32);
  }
};

}  // namespace taman::start_rasters
