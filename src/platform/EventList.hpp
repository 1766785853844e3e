// EventList: the operations a scene binds to a button press, a value change or an animation
// event, called in their order. Scene bindings are made by the loader; code may add listeners.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/TypeRegistry.hpp"

namespace taman {

class EventList {
 public:
  void Invoke(std::span<const EventValue> args = {}) const {
    // By index: a call may add listeners, which then run from the next invocation.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) calls_[i](args);
  }
  template <class A>
  void Invoke(A value) const {
    EventValue v{value};
    Invoke(std::span<const EventValue>(&v, 1));
  }
  void AddCall(BoundCall call) { calls_.push_back(std::move(call)); }
  void AddListener(std::function<void()> listener) {
    calls_.push_back([l = std::move(listener)](std::span<const EventValue>) { l(); });
  }
  [[nodiscard]] std::size_t size() const noexcept { return calls_.size(); }
  [[nodiscard]] bool empty() const noexcept { return calls_.empty(); }

 private:
  std::vector<BoundCall> calls_;
};

}  // namespace taman
