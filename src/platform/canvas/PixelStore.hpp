// PixelStore: the zeroed pixel memory of an image. A large one is mapped fresh from the system,
// so the pages nothing wrote to stay the kernel's one shared page of zeros and cost no memory: a
// page of paint holds only what was painted. A copy is a plain one from the heap.
#pragma once

#include <cstddef>
#include <utility>

namespace taman {

struct Rgba;

class PixelStore {
 public:
  PixelStore() = default;
  explicit PixelStore(std::size_t count);
  PixelStore(const PixelStore& other);
  PixelStore(PixelStore&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        mapped_(std::exchange(other.mapped_, false)) {}
  PixelStore& operator=(const PixelStore& other) {
    if (this != &other) *this = PixelStore(other);
    return *this;
  }
  PixelStore& operator=(PixelStore&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
    return *this;
  }
  ~PixelStore();

  [[nodiscard]] Rgba* data() noexcept { return data_; }
  [[nodiscard]] const Rgba* data() const noexcept { return data_; }
  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  // Every pixel zero again, giving a mapped store's pages back.
  void Zero() noexcept;

 private:
  Rgba* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace taman
