#include "platform/canvas/PixelStore.hpp"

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

}  // namespace

PixelStore::PixelStore(std::size_t count) : size_(count) {
  if (count) data_ = static_cast<Rgba*>(Zeroed(count * sizeof(Rgba), mapped_));
}

PixelStore::PixelStore(const PixelStore& other) : size_(other.size_) {
  const std::size_t bytes = size_ * sizeof(Rgba);
  if (bytes == 0) return;
  // A copy (of paint a save still reads) is written whole at once: from the heap, whose
  // memory is used again copy after copy, instead of a fresh mapping that faults in every page.
  data_ = static_cast<Rgba*>(std::malloc(bytes));
  if (!data_) throw std::bad_alloc();
  std::memcpy(static_cast<void*>(data_), other.data_, bytes);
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
