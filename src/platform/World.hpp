// World: owns every SceneObject and the engine's services, and runs the frame in one fixed order
// (see Step()). Nothing in the engine reads the wall clock or real input: the front end or a test
// hands Step() its Δt and queues input on input().
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/DevLog.hpp"
#include "platform/Input.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/Random.hpp"
#include "platform/SceneObject.hpp"
#include "platform/TimedRoutine.hpp"

// The world's own rule checks run in debug and sanitizer builds.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define TAMAN_WORLD_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMAN_WORLD_CHECKS 1
#endif
#endif
#ifndef TAMAN_WORLD_CHECKS
#define TAMAN_WORLD_CHECKS 0
#endif

namespace taman {

class Physics2D;
class PointerRouter;
class TweenSystem;
class AudioSystem;
class SceneManager;
class Screen;
class Assets;

struct FrameTime {
  double time = 0;            // scene time in seconds
  float deltaTime = 0;        // Δt of this frame
  float smoothDeltaTime = 0;  // Δt smoothed over recent frames
  std::uint64_t frameCount = 0;
};

class AudioInput;

// What the world asks of the desktop: leaving the app, opening links outside it, and a
// microphone (none when unset; `why` then says what is missing).
struct PlatformHooks {
  std::function<void()> quit;
  std::function<bool(const std::string& url)> openUrl;
  std::function<std::unique_ptr<AudioInput>(std::string& why)> openMicrophone;
};

class World {
 public:
  struct Options {
    std::string assetsRoot;                  // folder holding scenes/, pictures/, audio/
    std::unique_ptr<PreferenceStore> prefs;  // default: an in-memory store
    std::uint64_t seed = 0;                  // 0: seeded from the OS
    int screenWidth = 1280;
    int screenHeight = 720;
  };
  World();
  explicit World(Options options);
  // A world whose assets live under `assetsRoot` (tests and tools).
  explicit World(std::string assetsRoot);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // One frame, in the engine's order.
  void Step(float dt);
  // Seconds of scene time until the world has work of its own again (a routine's wait ends, a
  // component starts, a tween or a sound that will end runs): 0 when it has some now, infinity
  // when only input can bring any. Update steps are not counted: the front end watches what they
  // draw. Looping sounds go on meanwhile (audio().Advance with SkipTime).
  [[nodiscard]] double SecondsUntilDue() const;
  // Moves scene time on by `seconds` with no frame: the window slept while nothing was due.
  void SkipTime(double seconds);

  // Objects.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Marks the object and its subtree; they go at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Destroys at once (used outside the frame, e.g. by tests and scene unloading).
  void DestroyImmediate(SceneObject& object);
  void DontDestroyOnLoad(SceneObject& object);

  [[nodiscard]] SceneObject* Find(std::string_view nameOrPath) const;  // active objects only
  [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
  [[nodiscard]] std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // Components of type T (or derived), in creation order; active and enabled ones unless asked.
  // Cost grows with the number of component types and matches, not with all components.
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    // Whether a bucket's type is a T is asked once per bucket: the answer never changes, and a
    // dynamic_cast per bucket and call was most of what a find cost.
    std::vector<signed char>& known = Castable<T>();
    std::vector<Component*> found;
    for (std::size_t b = 0; b < buckets_.size(); ++b) {
      const TypeBucket& bucket = buckets_[b];
      if (bucket.live == 0) continue;
      if (known[b] == 0) {
        const Component* sample = bucket.sample;
        for (std::size_t m = 0; !sample && m < bucket.members.size(); ++m)
          sample = bucket.members[m];
        if (!sample) continue;
        known[b] = dynamic_cast<const T*>(sample) ? 1 : -1;
      }
      if (known[b] < 0) continue;
      for (Component* c : bucket.members)
        if (c && (includeInactive || c->isActiveAndEnabled())) found.push_back(c);
    }
    std::sort(found.begin(), found.end(),
              [](const Component* a, const Component* b) { return a->slot_ < b->slot_; });
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) {
      if constexpr (std::is_base_of_v<Component, T>)
        out.push_back(static_cast<T*>(c));
      else
        out.push_back(dynamic_cast<T*>(c));
    }
    return out;
  }
  // The component as a T, or null: dynamic_cast's answer, asked once per exact type.
  template <class T>
  [[nodiscard]] T* As(Component* c) const {
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      if (c->awoken_ && c->object_ && &c->object_->world() == this) {
        std::vector<signed char>& known = Castable<T>();
        signed char& k = known[c->bucket_];
        if (k == 0) k = dynamic_cast<T*>(c) ? 1 : -1;
        return k > 0 ? static_cast<T*>(c) : nullptr;
      }
    }
    return dynamic_cast<T*>(c);
  }
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& roots() const noexcept {
    return roots_;
  }

  // Services.
  [[nodiscard]] const FrameTime& time() const noexcept { return time_; }
  [[nodiscard]] Input& input() noexcept { return input_; }
  [[nodiscard]] DevLog& log() noexcept { return log_; }
  [[nodiscard]] Random& random() noexcept { return random_; }
  [[nodiscard]] RoutineScheduler& routines() noexcept { return routines_; }
  [[nodiscard]] PreferenceStore& prefs() noexcept { return *prefs_; }
  void SetPrefs(std::unique_ptr<PreferenceStore> prefs) { prefs_ = std::move(prefs); }
  [[nodiscard]] Physics2D& physics() noexcept { return *physics_; }
  [[nodiscard]] TweenSystem& tweens() noexcept { return *tweens_; }
  [[nodiscard]] AudioSystem& audio() noexcept { return *audio_; }
  [[nodiscard]] SceneManager& scenes() noexcept { return *scenes_; }
  [[nodiscard]] Screen& screen() noexcept { return *screen_; }
  [[nodiscard]] Assets& assets() noexcept { return *assets_; }
  [[nodiscard]] PointerRouter& pointer() noexcept { return *pointer_; }
  PlatformHooks& platform() noexcept { return platform_; }

  // The app went to the background or came back: every live component hears it.
  void NotifyApplicationPause(bool paused);
  // Leaving the app: the hook runs once and quitRequested() turns true.
  void Quit();
  [[nodiscard]] bool quitRequested() const noexcept { return quitRequested_; }
  bool OpenUrl(const std::string& url) {
    return platform_.openUrl ? platform_.openUrl(url) : false;
  }

  // Called by components' own operations; public for the scene loader and the frame loop.
  void RegisterComponent(Component& c);
  void NotifyActiveChanged(SceneObject& object, bool nowActive);
  // Runs a hook of a component; an exception is written to the log and ends only that step.
  template <class F>
  void Guarded(Component& c, const char* hook, F&& f) noexcept {
    try {
      f();
    } catch (const std::exception& e) {
      ReportHookError(c, hook, e.what());
    } catch (...) {
      ReportHookError(c, hook, "unknown exception");
    }
  }
  void ReportHookError(const Component& c, const char* hook, const char* what) noexcept;

  // Destroys every root not marked to survive scene loads, except those in `keep`.
  void DestroySceneObjects(const std::vector<SceneObject*>& keep = {});
  [[nodiscard]] std::size_t componentCount() const noexcept { return liveComponents_; }

  // Moves on whenever the user interface's layout may have to change: a rectangle's settings,
  // objects made, given a new parent, shown, hidden or destroyed, components added or removed.
  // A layout pass that finds it where it left it has nothing to do.
  [[nodiscard]] std::uint64_t layoutRevision() const noexcept { return layoutRevision_; }
  void TouchLayout() noexcept { ++layoutRevision_; }
  // Moves on whenever what the tree holds may have changed: objects or components made or
  // destroyed, given a new parent or another place among siblings, shown, hidden, switched on or
  // off. Lists gathered by walking the tree hold while it stays. No two worlds share a value.
  [[nodiscard]] std::uint64_t hierarchyRevision() const noexcept { return hierarchyRevision_; }
  void TouchHierarchy() noexcept { hierarchyRevision_ = NextRevision(); }

 private:
  friend class SceneObject;
  void AdvanceTime(float dt);
  void RunStarts();
  void FlushDestroyed();
  // The locked-world rule: no destruction flush or scene load while the Update or LateUpdate
  // pass runs. Checked builds stop with a message naming `what`; others do not check.
  void CheckUnlocked(const char* what) const;
  void DestroyTree(SceneObject& object);
  void Unregister(Component& c);
  std::unique_ptr<SceneObject> Detach(SceneObject& object);
  void TouchTree() noexcept {
    ++layoutRevision_;
    TouchHierarchy();
  }
  static std::uint64_t NextRevision() noexcept {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
  }

  FrameTime time_;
  double timeBase_ = 0;            // scene time at the last change of Δt
  std::uint64_t stepsAtBase_ = 0;  // frames since the last change of Δt
  float lastDt_ = -1;

  Input input_;
  DevLog log_;
  Random random_;
  RoutineScheduler routines_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<PointerRouter> pointer_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<SceneManager> scenes_;
  PlatformHooks platform_;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // every awake component, in creation order
  // The same components by their exact type, for finds by type.
  struct TypeBucket {
    std::type_index type;
    Component* sample = nullptr;  // any member, for the castability test
    std::vector<Component*> members;
    std::size_t live = 0;
    std::size_t dead = 0;
  };
  std::vector<TypeBucket> buckets_;
  // Per type looked for by FindObjectsOfType, per bucket: whether its members are of that type.
  mutable std::vector<std::vector<signed char>> castable_;
  template <class T>
  std::vector<signed char>& Castable() const {
    static const std::size_t kind = NextFindKind();
    if (castable_.size() <= kind) castable_.resize(kind + 1);
    std::vector<signed char>& known = castable_[kind];  // per bucket: 0 not asked, 1 yes, -1 no
    if (known.size() < buckets_.size()) known.resize(buckets_.size(), 0);
    return known;
  }
  static std::size_t NextFindKind() {
    static std::size_t next = 0;  // finds run on the main thread only
    return next++;
  }
  std::unordered_map<std::type_index, std::size_t> bucketOf_;
  std::vector<Ref<Component>> pendingStart_;
  // Handles, not pointers: a queued object can be freed first with its parent or a scene load.
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::size_t liveComponents_ = 0;
  std::size_t deadSlots_ = 0;
  bool iterating_ = false;  // an Update or LateUpdate pass is running
  std::uint64_t layoutRevision_ = 1;
  std::uint64_t hierarchyRevision_ = NextRevision();
};

}  // namespace taman
