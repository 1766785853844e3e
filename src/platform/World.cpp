/*
 * Owns the object tree and its services, and runs the frame over them. Objects belong to roots_ or
 * to their parent's child list; components_, the type buckets and pendingStart_ only refer to
 * components. RegisterComponent enters a component and sends Awake, a later Step sends Start once
 * it is active, and Update and LateUpdate follow. Destroy only queues; FlushDestroyed sends the
 * closing hooks, frees the memory and compacts the lists. Until then a removed component leaves a
 * null slot, so the indices of the others stay valid.
 */
#include "platform/World.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "platform/ui/PointerRouter.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

World::World() : World(Options{}) {}

World::World(std::string assetsRoot)
    : World([&] {
        Options o;
        o.assetsRoot = std::move(assetsRoot);
        return o;
      }()) {}

World::World(Options options) : random_(options.seed) {
  // Order matters: the services built with *this come after preferences, screen and assets, and
  // while one of them is being constructed those further down are not set yet.
  prefs_ = options.prefs ? std::move(options.prefs) : PreferenceStore::InMemory();
  screen_ = std::make_unique<Screen>(options.screenWidth, options.screenHeight);
  assets_ = std::make_unique<Assets>();
  if (!options.assetsRoot.empty()) assets_->AddRoot(options.assetsRoot);
  physics_ = std::make_unique<Physics2D>(*this);
  pointer_ = std::make_unique<PointerRouter>(*this);
  tweens_ = std::make_unique<TweenSystem>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  // The callback captures nothing, so the world travels as `context`. The owner must have been
  // handed over as a Component pointer for the cast back from void* to hold; a null owner is
  // logged as "routine".
  routines_.SetErrorSink(
      [](void* context, const void* owner, const char* what) {
        auto* world = static_cast<World*>(context);
        // The owner is a live component (routines of dead owners never resume).
        const auto* c = static_cast<const Component*>(owner);
        world->log().Write(std::string(c ? c->typeName() : "routine") + " routine: " + what);
      },
      this);
}

World::~World() {
  // Objects go first, while the services their OnDestroy may call still exist.
  while (!roots_.empty()) DestroyImmediate(*roots_.back());
  FlushDestroyed();
}

// ---- the frame ---------------------------------------------------------------------------

void World::Step(float dt) {
  // 1. Time, audio, input.
  AdvanceTime(dt);
  // Routines get the new time before any hook of this frame runs and before ResumeDue.
  routines_.SetClock(time_.time, time_.frameCount);
  audio_->Advance(dt);
  input_.Sample();
  // 2. Start for components that have not started.
  RunStarts();
  // 3. Physics and trigger contacts.
  physics_->Step(dt);
  // 4. Pointer routing.
  pointer_->Route();
  // 5. Update, over a snapshot: what is added during the pass runs next frame. The world is
  // locked while a pass walks components_ by index (see CheckUnlocked).
  const auto pass = [this](const char* hook, void (Component::*fn)()) {
    iterating_ = true;
    // Walks by index because a hook may add components and make the vector reallocate. Slots
    // emptied during the pass are null and skipped.
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) Guarded(*c, hook, [c, fn] { (c->*fn)(); });
    }
    iterating_ = false;
  };
  // Each pass takes its own count, so a component added in Update is within LateUpdate's range,
  // but started_ still holds it back until RunStarts has reached it.
  pass("Update", &Component::Update);
  // 6. Routines whose wait is over.
  routines_.ResumeDue();
  // 7. Tweens.
  tweens_->Advance(dt);
  // 8. LateUpdate, the same way.
  pass("LateUpdate", &Component::LateUpdate);
  // 9. Destruction, then a requested scene load.
  FlushDestroyed();
  scenes_->ApplyPendingLoad();
}

// Zero means a step is needed now: a tween runs, a load waits, a sound will end by itself, or an
// active component awaits Start. Otherwise the next routine wake decides: wake at 12.5 with the
// time at 12.0 gives 0.5, and an overdue wake gives 0.
double World::SecondsUntilDue() const {
  if (tweens_->runningCount() > 0 || scenes_->loadPending()) return 0;
  // A sound that ends changes what is playing; a looping one (music) never ends by itself.
  if (audio_->playingCount() > 0)
    for (const AudioSystem::Sounding& s : audio_->NowSounding())
      if (!s.loop) return 0;
  for (const Ref<Component>& ref : pendingStart_)
    if (const Component* c = ref.get(); c && c->isActiveAndEnabled()) return 0;
  return std::max(0.0, routines_.NextWake() - time_.time);
}

void World::SkipTime(double seconds) {
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(seconds > 0)) return;
  time_.time += seconds;
  // The base must move too, since AdvanceTime computes time from it and would otherwise jump back.
  // Skipping 5 s at time 10 sets base 15 and count 0; the next step of 0.5 gives 15.5. Frame count
  // and deltaTime stay as they were.
  timeBase_ = time_.time;
  stepsAtBase_ = 0;
}

void World::AdvanceTime(float dt) {
  // Scene time is base + frames × Δt while Δt stays the same, so it does not drift.
  if (dt != lastDt_) {
    // A new step length starts a new base at the current time; multiplying the old count by the
    // new length would rewrite the time already passed.
    timeBase_ = time_.time;
    stepsAtBase_ = 0;
    lastDt_ = dt;
  }
  ++stepsAtBase_;
  // With base 2 and steps of 0.5, the third step gives 2 + 3 × 0.5 = 3.5, rounded once rather than
  // summed up.
  time_.time = timeBase_ + static_cast<double>(stepsAtBase_) * static_cast<double>(dt);
  time_.deltaTime = dt;
  // The first frame takes dt as it is; later ones move a fifth of the way towards it, so 0.020
  // followed by a dt of 0.030 gives 0.022. frameCount is raised afterwards because this test needs
  // the old count.
  time_.smoothDeltaTime =
      time_.frameCount == 0 ? dt : time_.smoothDeltaTime + (dt - time_.smoothDeltaTime) * 0.2f;
  ++time_.frameCount;
}

void World::RunStarts() {
  // In place: most of what waits sits on hidden objects, and copying it every frame cost more
  // than the starts. Components made during Start are added past `n`; they start next frame.
  const std::size_t n = pendingStart_.size();
  // `kept` is where the next waiting entry goes. With five entries of which 1 and 3 are hidden,
  // those two move to 0 and 1, and the erase below removes 2 to 4. Entries added by Start lie past
  // `n` and survive.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i].get();
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) {  // starts once its object is active
      if (kept != i) pendingStart_[kept] = std::move(pendingStart_[i]);
      ++kept;
      continue;
    }
    // Set before the call, so code reached from Start already sees the component as started.
    c->started_ = true;
    Guarded(*c, "Start", [c] { c->Start(); });
  }
  pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(kept),
                      pendingStart_.begin() + static_cast<std::ptrdiff_t>(n));
}

// ---- objects -----------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  // Taken before the pointer is moved; the object stays at its heap address even when the owning
  // list reallocates.
  SceneObject& ref = *obj;
  ref.inWorld_ = true;
  ref.parent_ = parent;
  TouchTree();
  if (parent) {
    // A child made under a hidden parent begins hidden, so its components get no OnEnable until it
    // is shown.
    ref.activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  return ref;
}

// Hands ownership to the caller; dropping the result frees the object with its whole subtree. The
// object must be in its parent's list, or in roots_ when it has no parent.
std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
  std::unique_ptr<SceneObject> owned = std::move(*it);
  list.erase(it);
  object.parent_ = nullptr;
  TouchTree();
  return owned;
}

void World::RegisterComponent(Component& c) {
  if (c.awoken_) return;
  if (!c.type_) c.type_ = TypeRegistry::Global().Find(std::type_index(typeid(c)));
  // Set before Awake runs, so registering the same component again from inside a hook does
  // nothing.
  c.awoken_ = true;
  TouchTree();
  c.slot_ = components_.size();
  components_.push_back(&c);
  std::type_index type(typeid(c));
  // The offered index is the one a new bucket will get; for a known type emplace changes nothing
  // and returns the existing index. Buckets are addressed by index because the vector may move as
  // it grows.
  auto [it, inserted] = bucketOf_.emplace(type, buckets_.size());
  if (inserted) buckets_.push_back(TypeBucket{type, nullptr, {}, 0, 0});
  TypeBucket& bucket = buckets_[it->second];
  c.bucket_ = it->second;
  c.bucketSlot_ = bucket.members.size();
  bucket.members.push_back(&c);
  bucket.sample = &c;
  ++bucket.live;
  pendingStart_.emplace_back(&c);
  ++liveComponents_;
  Guarded(c, "Awake", [&c] { c.Awake(); });
  // State is read afresh because Awake may have changed it. enableNotified_ prevents a second
  // OnEnable when an activation during Awake has already sent one.
  if (c.life_.Alive() && c.enabled_ && c.object_->activeInHierarchy() && !c.enableNotified_) {
    c.enableNotified_ = true;
    Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
  }
}

// Covers this object's own components and does not descend to children. enableNotified_ keeps the
// hooks paired: OnDisable goes only to a component that had OnEnable.
void World::NotifyActiveChanged(SceneObject& object, bool nowActive) {
  TouchTree();
  for (auto& owned : object.components_) {
    Component& c = *owned;
    if (!c.awoken_ || !c.enabled_ || !c.life_.Alive()) continue;
    if (nowActive && !c.enableNotified_) {
      c.enableNotified_ = true;
      Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
    } else if (!nowActive && c.enableNotified_) {
      c.enableNotified_ = false;
      Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
  }
}

// Nulls the entries instead of erasing them, so a pass in progress and the other components'
// stored slots stay right; FlushDestroyed closes the gaps. Clearing awoken_ makes a second call do
// nothing.
void World::Unregister(Component& c) {
  if (!c.awoken_) return;
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
    components_[c.slot_] = nullptr;
    ++deadSlots_;
  }
  TypeBucket& bucket = buckets_[c.bucket_];
  if (c.bucketSlot_ < bucket.members.size() && bucket.members[c.bucketSlot_] == &c) {
    bucket.members[c.bucketSlot_] = nullptr;
    --bucket.live;
    ++bucket.dead;
    if (bucket.sample == &c) bucket.sample = nullptr;
  }
  --liveComponents_;
  TouchTree();
  c.awoken_ = false;
}

void World::Destroy(SceneObject& object) {
  // A child marked through its ancestor returns here too; the ancestor's queue entry already
  // covers it.
  if (object.pendingDestroy_ || !object.life_.Alive()) return;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // The whole subtree is marked at once, but only its top is queued, since destroying that takes
    // the rest along.
    o->pendingDestroy_ = true;
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  TouchTree();  // grids leave out a child marked to go
  destroyQueue_.emplace_back(&object);
}

// Nothing is marked here, so an active component goes on receiving its hooks until the flush.
void World::Destroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

// Children go first, then the object's own components, each getting OnDisable before OnDestroy.
// Lives end only after all these hooks, so an OnDestroy can still reach the other components of
// its object. Memory is not freed here; DestroyImmediate does that.
void World::DestroyTree(SceneObject& object) {
  for (auto& ch : object.children_) DestroyTree(*ch);
  for (auto& owned : object.components_) {
    Component& c = *owned;
    if (!c.awoken_) continue;
    if (c.enableNotified_) {
      c.enableNotified_ = false;
      Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    Guarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
    Unregister(c);
  }
  object.pendingDestroy_ = true;
  object.life_.End();
  for (auto& owned : object.components_) owned->life_.End();
}

void World::DestroyImmediate(SceneObject& object) {
  if (!object.life_.Alive()) return;
  DestroyTree(object);
  // Detached before it is freed, so the tree no longer lists the object while its destructor runs.
  std::unique_ptr<SceneObject> owned = Detach(object);
  owned.reset();
}

// Does nothing unless TAMAN_WORLD_CHECKS is set; with it, a call during a pass prints the reason
// and aborts.
void World::CheckUnlocked([[maybe_unused]] const char* what) const {
#if TAMAN_WORLD_CHECKS
  if (!iterating_) return;
  // Freeing objects or compacting the component list under the pass that walks it would leave
  // the pass on freed or moved components; the frame does both at its end instead.
  std::fprintf(stderr,
               "World: %s inside an Update or LateUpdate pass. Destroy() and LoadScene() only "
               "queue; the end of the frame applies them.\n",
               what);
  std::abort();
#endif
}

void World::FlushDestroyed() {
  CheckUnlocked("destruction flush");
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    // The batch is swapped out so that hooks queue into an empty list rather than the one being
    // walked; the outer loop picks up what they add.
    components.swap(componentDestroyQueue_);
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c) continue;
      SceneObject& o = c->object();
      // A component that never awoke gets no closing hooks but is still removed from its object
      // below.
      if (c->awoken_) {
        if (c->enableNotified_) Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
        Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
        Unregister(*c);
      }
      auto it = std::find_if(o.components_.begin(), o.components_.end(),
                             [c](auto& p) { return p.get() == c; });
      if (it != o.components_.end()) {
        (*it)->life_.End();
        o.components_.erase(it);
        TouchHierarchy();  // one never awoken was not unregistered
      }
    }
    std::vector<Ref<SceneObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects)
      if (SceneObject* o = ref.get()) DestroyImmediate(*o);
  }
  if (deadSlots_ > 0) {
    std::erase(components_, nullptr);
    // Closing gaps shifts the survivors, so their slots are renumbered: [A, null, C] becomes [A,
    // C] and C goes from slot 2 to 1. With a stale slot Unregister would not find the component.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    deadSlots_ = 0;
    for (TypeBucket& bucket : buckets_) {
      if (bucket.dead == 0) continue;
      std::erase(bucket.members, nullptr);
      for (std::size_t i = 0; i < bucket.members.size(); ++i) bucket.members[i]->bucketSlot_ = i;
      // Unregister may have cleared the sample; any remaining member serves, as all in a bucket
      // share one type.
      bucket.sample = bucket.members.empty() ? nullptr : bucket.members.front();
      bucket.dead = 0;
    }
  }
}

void World::DontDestroyOnLoad(SceneObject& object) {
  // DestroySceneObjects tests survivesLoad_ on roots only, so the object has to become one.
  if (object.parent()) object.SetParent(nullptr, true);
  object.survivesLoad_ = true;
}

void World::DestroySceneObjects(const std::vector<SceneObject*>& keep) {
  CheckUnlocked("scene load (destroying the scene's objects)");
  // Collected first because destroying edits roots_. References are kept, not raw pointers, since
  // one root's OnDestroy may already have destroyed another.
  std::vector<Ref<SceneObject>> doomed;
  for (auto& r : roots_)
    if (!r->survivesLoad_ && std::find(keep.begin(), keep.end(), r.get()) == keep.end())
      doomed.emplace_back(r.get());
  for (auto& ref : doomed)
    if (SceneObject* o = ref.get()) DestroyImmediate(*o);
  FlushDestroyed();
}

namespace {
// Depth-first search in tree order: roots and children are pushed in reverse, so the first one is
// popped first. An inactive or destroyed object is skipped together with everything below it.
template <class F>
SceneObject* FirstActive(const std::vector<std::unique_ptr<SceneObject>>& roots, F&& match) {
  std::vector<SceneObject*> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy() || !o->life().Alive() || o->destroyed()) continue;
    if (match(*o)) return o;
    for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
  }
  return nullptr;
}
}  // namespace

SceneObject* World::Find(std::string_view nameOrPath) const {
  // A path starts at a root: "A/B/C" looks for "B/C" under each active root named "A" until one
  // has it. A name without a slash is searched for in the whole active tree.
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& r : roots_)
      if (r->name() == first && r->activeInHierarchy())
        if (SceneObject* o = r->Find(nameOrPath.substr(slash + 1)); o && o->activeInHierarchy())
          return o;
    return nullptr;
  }
  return FirstActive(roots_, [&](SceneObject& o) { return o.name() == nameOrPath; });
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  return FirstActive(roots_, [&](SceneObject& o) { return o.tag() == tag; });
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  // The matcher never accepts, so the search visits every active object and collects as it goes;
  // its null result is ignored.
  FirstActive(roots_, [&](SceneObject& o) {
    if (o.tag() == tag) out.push_back(&o);
    return false;
  });
  return out;
}

void World::NotifyApplicationPause(bool paused) {
  // Only life is checked, so inactive, disabled and unstarted components are told as well. Those
  // added by a hook during the loop are not.
  for (std::size_t i = 0, n = components_.size(); i < n; ++i)
    if (Component* c = components_[i]; c && c->life().Alive())
      Guarded(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void World::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  if (platform_.quit) platform_.quit();
}

// Building the text or writing the log may throw, and an exception leaving a noexcept function
// would end the program, so the report is dropped instead.
void World::ReportHookError(const Component& c, const char* hook, const char* what) noexcept {
  try {
    log_.Write(std::string(c.typeName()) + "." + hook + ": " + what);
  } catch (...) {
  }
}

}  // namespace taman
