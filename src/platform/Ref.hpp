// Ref<T>: the weak handle through which everything but the owner reaches an object or component.
// A Ref tests false once its target has been destroyed, so "destroyed counts as absent" holds in
// one place. Owners keep unique_ptrs; each target carries a life token that its Refs watch.
#pragma once

#include <memory>
#include <type_traits>

namespace taman {

// Held by every object and component; dropped when it is destroyed.
class LifeToken {
 public:
  LifeToken() : token_(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) : LifeToken() {}  // a copy is a new life
  LifeToken& operator=(const LifeToken&) { return *this; }
  void End() noexcept { token_.reset(); }
  [[nodiscard]] std::weak_ptr<const void> Watch() const noexcept { return token_; }
  [[nodiscard]] bool Alive() const noexcept { return token_ != nullptr; }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null Ref reads naturally
  Ref(T* target) {        // NOLINT: a Ref is made wherever a pointer is at hand
    if (target && target->life().Alive()) {
      ptr_ = target;
      life_ = target->life().Watch();
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.token()) {}  // NOLINT

  [[nodiscard]] T* get() const noexcept { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  [[nodiscard]] bool operator==(const Ref& o) const noexcept { return get() == o.get(); }
  [[nodiscard]] bool operator==(const T* p) const noexcept { return get() == p; }
  void reset() noexcept {
    ptr_ = nullptr;
    life_.reset();
  }
  [[nodiscard]] const std::weak_ptr<const void>& token() const noexcept { return life_; }

  // A Ref to a base, narrowed to a derived type when the target is one.
  template <class U>
  [[nodiscard]] Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace taman
