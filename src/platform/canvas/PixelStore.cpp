#include "platform/canvas/PixelStore.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/canvas/PixelImage.hpp"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define TAMAN_MAPPED_PIXELS 1
#endif

namespace taman {

namespace {

constexpr std::size_t kMapFrom = std::size_t(1) << 20;  // bytes; smaller ones come from the heap
constexpr std::size_t kPage = 4096;

void* Zeroed(std::size_t bytes, bool& mapped) {
  mapped = false;
#ifdef TAMAN_MAPPED_PIXELS
  if (bytes >= kMapFrom) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    mapped = true;
    return p;
  }
#endif
  void* p = std::calloc(bytes, 1);
  if (!p) throw std::bad_alloc();
  return p;
}

bool AllZero(const unsigned char* p, std::size_t n) noexcept {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    std::uint64_t w[4];
    std::memcpy(w, p + i, sizeof w);
    any |= w[0] | w[1] | w[2] | w[3];
  }
  for (; i < n; ++i) any |= p[i];
  return any == 0;
}

}  // namespace

PixelStore::PixelStore(std::size_t count) : size_(count) {
  if (count) data_ = static_cast<Rgba*>(Zeroed(count * sizeof(Rgba), mapped_));
}

PixelStore::PixelStore(const PixelStore& other) : PixelStore(other.size_) {
  const std::size_t bytes = size_ * sizeof(Rgba);
  if (bytes == 0) return;
  const auto* from = reinterpret_cast<const unsigned char*>(other.data_);
  auto* to = reinterpret_cast<unsigned char*>(data_);
  if (!mapped_) {
    std::memcpy(to, from, bytes);
    return;
  }
  // A page that is all zeros is left as the fresh mapping's.
  for (std::size_t at = 0; at < bytes; at += kPage) {
    const std::size_t n = std::min(kPage, bytes - at);
    if (!AllZero(from + at, n)) std::memcpy(to + at, from + at, n);
  }
}

PixelStore::~PixelStore() {
  if (!data_) return;
#ifdef TAMAN_MAPPED_PIXELS
  if (mapped_) {
    munmap(data_, size_ * sizeof(Rgba));
    return;
  }
#endif
  std::free(data_);
}

void PixelStore::Zero() noexcept {
  if (!data_) return;
  const std::size_t bytes = size_ * sizeof(Rgba);
#ifdef TAMAN_MAPPED_PIXELS
  // The pages go back to the system; read again, they are zeros.
  if (mapped_ && madvise(data_, bytes, MADV_DONTNEED) == 0) return;
#endif
  std::memset(static_cast<void*>(data_), 0, bytes);
}

}  // namespace taman
