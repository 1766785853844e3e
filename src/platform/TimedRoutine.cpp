/*
 * Drives coroutines from a frame clock. Start wraps a routine in an Entry and runs its first step;
 * a Wait writes its due time into that Entry, and ResumeDue steps the entries that are due.
 * SetClock has to come before ResumeDue for time to move on. When a routine ends, End frees its
 * coroutine frame and lets a waiting parent continue. Finished entries stay in the list until
 * ResumeDue sweeps them, so the parent, child and promise pointers hold during a step.
 */
#include "platform/TimedRoutine.hpp"

#include <algorithm>
#include <limits>

namespace taman {

namespace {
// Absorbs rounding in summed frame times: a wait due at 0.3 resumes at 0.2999999 instead of one
// frame later.
constexpr double kWaitTolerance = 1e-6;
}

void Wait::await_suspend(TimedRoutine::Handle h) const {
  auto& promise = h.promise();
  auto* entry = static_cast<RoutineScheduler::Entry*>(promise.entry);
  entry->wakeTime = promise.scheduler->now() + seconds;
  // ResumeDue skips entries whose waitFrame is the current frame, so even Wait(0) pauses until the
  // next one.
  entry->waitFrame = promise.scheduler->frame();
}

// The child inherits the owner and life token, so it is stopped along with its parent. The parent
// is still marked running here, so a child ending at once clears the link without stepping it;
// returning false then resumes it.
bool TimedRoutine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineScheduler& scheduler = *parent.promise().scheduler;
  auto& parentEntry = RoutineScheduler::EntryOf(parent);
  auto& childEntry = scheduler.Adopt(child, parentEntry.owner, parentEntry.life);
  child = {};
  childEntry.parent = &parentEntry;
  parentEntry.child = &childEntry;
  scheduler.Step(childEntry);
  // A child that ended in its first step lets the parent go on without a pause.
  return parentEntry.child != nullptr;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e->handle) e->handle.destroy();
  }
}

RoutineScheduler::Entry& RoutineScheduler::Adopt(TimedRoutine::Handle h, const void* owner,
                                                 std::weak_ptr<const void> life) {
  auto entry = std::make_unique<Entry>();
  entry->handle = h;
  entry->owner = owner;
  entry->life = std::move(life);
  entry->id = nextId_++;
  entry->waitFrame = frame_;
  entry->wakeTime = now_;
  h.promise().scheduler = this;
  h.promise().entry = entry.get();
  entries_.push_back(std::move(entry));
  return *entries_.back();
}

RoutineId RoutineScheduler::Start(TimedRoutine routine, const void* owner,
                                  std::weak_ptr<const void> life) {
  auto h = routine.Release();
  if (!h) return {};
  Entry& e = Adopt(h, owner, std::move(life));
  std::uint64_t id = e.id;
  Step(e);
  return e.finished ? RoutineId{} : RoutineId{id};
}

void RoutineScheduler::Step(Entry& e) {
  if (e.finished) return;
  // A coroutine frame must not be destroyed while it executes. If the routine is stopped during
  // resume(), End only marks it finished and the frame is destroyed below.
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.finished) {  // stopped from inside its own step
    e.handle.destroy();
    e.handle = {};
    return;
  }
  auto& promise = e.handle.promise();
  if (promise.error) {
    std::exception_ptr error = std::exchange(promise.error, {});
    if (errorSink_) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& ex) {
        errorSink_(errorContext_, e.owner, ex.what());
      } catch (...) {
        errorSink_(errorContext_, e.owner, "unknown exception");
      }
    }
    // The error goes no further than the sink: a parent waiting for this routine continues as
    // after a normal end.
    End(e);
    return;
  }
  if (e.handle.done()) End(e);
}

void RoutineScheduler::End(Entry& e) noexcept {
  if (e.finished) return;
  e.finished = true;
  dirty_ = true;
  if (e.child) {
    // Unlinked first, or ending the child would step this entry again.
    e.child->parent = nullptr;
    End(*e.child);
    e.child = nullptr;
  }
  if (e.handle && !e.running) {
    e.handle.destroy();
    e.handle = {};
  }
  if (Entry* parent = std::exchange(e.parent, nullptr)) {
    parent->child = nullptr;
    // The waiting routine goes on at once, in the same frame its child ended.
    if (!parent->life.expired() && !parent->running) Step(*parent);
  }
}

void RoutineScheduler::Stop(RoutineId id) noexcept {
  if (!id) return;
  for (auto& e : entries_) {
    if (e->id == id.value && !e->finished) {
      e->parent = nullptr;  // a stopped child does not wake its parent
      End(*e);
      return;
    }
  }
}

void RoutineScheduler::StopAll(const void* owner) noexcept {
  for (auto& e : entries_) {
    if (e->owner == owner && !e->finished) {
      // Cleared so that stopping does not run any more of the parent's code.
      e->parent = nullptr;
      End(*e);
    }
  }
}

void RoutineScheduler::ResumeDue() {
  // A snapshot: routines started during this pass have run their first step already.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Step may grow entries_, but each Entry has its own allocation, so this reference stays
    // valid.
    Entry& e = *entries_[i];
    if (e.finished) continue;
    if (e.life.expired()) {
      e.parent = nullptr;
      End(e);
      continue;
    }
    // A routine waiting for a child is resumed by End, not by the clock.
    if (e.child) continue;
    if (e.waitFrame >= frame_) continue;
    if (now_ + kWaitTolerance < e.wakeTime) continue;
    Step(e);
  }
  if (dirty_) {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->finished; });
    dirty_ = false;
  }
}

std::size_t RoutineScheduler::waitingCount() const noexcept {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

double RoutineScheduler::NextWake() const noexcept {
  double soonest = std::numeric_limits<double>::infinity();
  // A parent's own wakeTime is stale while it waits for a child; the child's entry supplies the
  // time.
  for (const auto& e : entries_)
    if (!e->finished && !e->child) soonest = std::min(soonest, e->wakeTime);
  return soonest;
}

}  // namespace taman
