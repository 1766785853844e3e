// Timed routines: C++20 coroutines that wait in scene time. A routine's first step runs inside the
// call that starts it; `co_await Wait(s)` suspends it until the first frame at which s seconds of
// scene time have passed (0 waits one frame); `co_await OtherRoutine()` runs another routine to
// its end first. Routines belong to the component that started them and end with its object.
// The scheduler reads a frame clock handed to it by the World, never the wall clock.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace taman {

class RoutineScheduler;

class [[nodiscard]] TimedRoutine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    void* entry = nullptr;  // the scheduler's bookkeeping for this routine
    std::exception_ptr error;

    TimedRoutine get_return_object() noexcept {
      return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TimedRoutine() = default;
  explicit TimedRoutine(Handle h) noexcept : handle_(h) {}
  TimedRoutine(TimedRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  TimedRoutine& operator=(TimedRoutine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  TimedRoutine(const TimedRoutine&) = delete;
  TimedRoutine& operator=(const TimedRoutine&) = delete;
  ~TimedRoutine() { Reset(); }

  [[nodiscard]] Handle Release() noexcept { return std::exchange(handle_, {}); }
  [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(handle_); }

  // `co_await child` inside another routine.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }

 private:
  void Reset() noexcept {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// `co_await Wait(seconds)`.
struct Wait {
  double seconds = 0;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedRoutine::Handle h) const;
  void await_resume() const noexcept {}
};

// Identifies one started routine, for stopping it early.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class RoutineScheduler {
 public:
  // Reports a routine that ended by throwing; the text names the owner.
  using ErrorSink = void (*)(void* context, const void* owner, const char* what);

  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  void SetClock(double now, std::uint64_t frame) noexcept {
    now_ = now;
    frame_ = frame;
  }
  [[nodiscard]] double now() const noexcept { return now_; }
  [[nodiscard]] std::uint64_t frame() const noexcept { return frame_; }
  void SetErrorSink(ErrorSink sink, void* context) noexcept {
    errorSink_ = sink;
    errorContext_ = context;
  }

  // Runs the routine's first step now; returns an id while it is still waiting afterwards.
  // `owner` is the owning component's identity (for StopAll), `life` its life token.
  RoutineId Start(TimedRoutine routine, const void* owner, std::weak_ptr<const void> life);
  void Stop(RoutineId id) noexcept;
  void StopAll(const void* owner) noexcept;
  // Resumes every routine whose wait is over at the current clock.
  void ResumeDue();
  [[nodiscard]] std::size_t waitingCount() const noexcept;
  // The earliest clock time at which a waiting routine is due (infinity when none waits).
  [[nodiscard]] double NextWake() const noexcept;

 private:
  friend struct Wait;
  friend struct TimedRoutine::ChildAwaiter;
  struct Entry {
    TimedRoutine::Handle handle;
    const void* owner = nullptr;
    std::weak_ptr<const void> life;
    std::uint64_t id = 0;
    double wakeTime = 0;
    std::uint64_t waitFrame = 0;
    Entry* parent = nullptr;  // routine waiting for this one to end
    Entry* child = nullptr;   // routine this one waits for
    bool finished = false;
    bool running = false;  // inside resume(): its frame must not be destroyed yet
  };
  static Entry& EntryOf(TimedRoutine::Handle h) noexcept {
    return *static_cast<Entry*>(h.promise().entry);
  }
  Entry& Adopt(TimedRoutine::Handle h, const void* owner, std::weak_ptr<const void> life);
  // Resumes one routine; on its end wakes the routine waiting for it.
  void Step(Entry& e);
  void End(Entry& e) noexcept;

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  double now_ = 0;
  std::uint64_t frame_ = 0;
  bool dirty_ = false;
  ErrorSink errorSink_ = nullptr;
  void* errorContext_ = nullptr;
};

}  // namespace taman
