#include "platform/physics/Physics2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/physics/Collider2D.hpp"

namespace taman {

namespace {
// Box2D cannot hold a shape without area (its mass computation asserts), so a collider scaled to
// nothing keeps a speck of this half size at its centre.
constexpr float kMinExtent = 1e-3f;

void SetBox(b2PolygonShape& p, const ColliderShape& s) {
  p.SetAsBox(std::max(s.halfExtents.x, kMinExtent), std::max(s.halfExtents.y, kMinExtent));
  // No skin: sensors never resolve, so the exact outline decides what overlaps.
  p.m_radius = 0.0f;
}

float CircleRadius(const ColliderShape& s) { return std::max(s.radius, kMinExtent); }
}  // namespace

// The Box2D world, the mirrored colliders in the order they were enabled, and the contacts that
// began during the current b2World::Step (handlers run only after it returns, when the world may
// be changed again).
struct Physics2D::Impl final : b2ContactListener, b2ContactFilter {
  struct Entry {
    std::uint32_t id = 0;  // grows with each enable, so entries stay sorted
    Ref<Collider2D> collider;
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    ColliderShape shape;  // as last copied into Box2D
    bool trigger = false;
  };

  b2World b2world{b2Vec2(0.0f, 0.0f)};
  std::vector<Entry> entries;
  std::uint32_t nextId = 1;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> begun;

  Impl() {
    b2world.SetContactListener(this);
    b2world.SetContactFilter(this);
    b2world.SetAllowSleeping(false);
    b2world.SetContinuousPhysics(false);
  }

  Entry* Find(std::uint32_t id) {
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const Entry& e, std::uint32_t v) { return e.id < v; });
    return it != entries.end() && it->id == id ? &*it : nullptr;
  }

  static std::uint32_t IdOf(b2Fixture* f) {
    return static_cast<std::uint32_t>(f->GetUserData().pointer);
  }

  // Box2D pairs only fixtures for which this says yes: a trigger must be involved, and the two
  // colliders of one object never meet.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Entry* a = Find(IdOf(fa));
    const Entry* b = Find(IdOf(fb));
    if (!a || !b || !(a->trigger || b->trigger)) return false;
    const Collider2D* ca = a->collider.get();
    const Collider2D* cb = b->collider.get();
    return ca && cb && &ca->object() != &cb->object();
  }

  void BeginContact(b2Contact* contact) override {
    std::uint32_t a = IdOf(contact->GetFixtureA());
    std::uint32_t b = IdOf(contact->GetFixtureB());
    begun.emplace_back(std::min(a, b), std::max(a, b));
  }

  void MakeFixture(Entry& e) {
    b2FixtureDef def;
    def.isSensor = true;
    def.density = 1.0f;
    def.userData.pointer = e.id;
    b2PolygonShape box;
    b2CircleShape circle;
    if (e.shape.kind == ColliderShape::Kind::Box) {
      SetBox(box, e.shape);
      def.shape = &box;
    } else {
      circle.m_radius = CircleRadius(e.shape);
      def.shape = &circle;
    }
    e.fixture = e.body->CreateFixture(&def);
  }

  // Resizes the fixture in place rather than replacing it, so a collider that is scaled while it
  // overlaps another keeps its contact instead of entering again.
  static void Reshape(Entry& e, const ColliderShape& s) {
    b2Shape* shape = e.fixture->GetShape();
    if (shape->GetType() == b2Shape::e_polygon)
      SetBox(*static_cast<b2PolygonShape*>(shape), s);
    else
      shape->m_radius = CircleRadius(s);
  }

  void Add(Collider2D& c) {
    Entry e;
    e.id = nextId++;
    e.collider = Ref<Collider2D>(c);
    e.shape = c.WorldShape();
    e.trigger = c.isTrigger;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0.0f;
    def.allowSleep = false;
    def.position.Set(e.shape.center.x, e.shape.center.y);
    def.angle = e.shape.angle;
    def.userData.pointer = e.id;
    e.body = b2world.CreateBody(&def);
    MakeFixture(e);
    c.physicsId_ = e.id;
    entries.push_back(e);
  }

  void Erase(std::vector<Entry>::iterator it) {
    b2world.DestroyBody(it->body);
    entries.erase(it);
  }

  // Copies every collider's pose, size and trigger flag into Box2D; drops entries whose
  // collider went away without telling us.
  void Sync() {
    for (std::size_t i = 0; i < entries.size();) {
      Entry& e = entries[i];
      Collider2D* c = e.collider.get();
      if (!c) {
        Erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      const ColliderShape s = c->WorldShape();
      const bool form = !s.SameForm(e.shape);
      if (form) Reshape(e, s);
      bool place = form || !s.SamePlace(e.shape);
      if (c->isTrigger != e.trigger) {
        e.trigger = c->isTrigger;
        // Pairs are judged afresh (and re-enter) with the new flag. Refilter alone would leave
        // the new pairs to the end of the step; a transform makes Box2D look for them first.
        e.fixture->Refilter();
        place = true;
      }
      // SetTransform also refreshes the broad-phase bounds after a reshape.
      if (place) e.body->SetTransform(b2Vec2(s.center.x, s.center.y), s.angle);
      e.shape = s;
      e.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      e.body->SetAngularVelocity(0.0f);
      ++i;
    }
  }

  // The collider of an entry if it still takes part: enabled, on a live active object that is not
  // marked for destruction.
  Collider2D* Participant(std::uint32_t id) {
    Entry* e = Find(id);
    if (!e) return nullptr;
    Collider2D* c = e->collider.get();
    if (!c || !c->isActiveAndEnabled() || c->object().destroyed()) return nullptr;
    return c;
  }
};

Physics2D::Physics2D(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

Physics2D::~Physics2D() = default;

std::size_t Physics2D::colliderCount() const noexcept { return impl_->entries.size(); }

void Physics2D::Add(Collider2D& collider) {
  if (collider.physicsId_ != 0) return;
  impl_->Add(collider);
}

void Physics2D::Remove(Collider2D& collider) {
  if (collider.physicsId_ == 0) return;
  auto& entries = impl_->entries;
  auto it = std::lower_bound(entries.begin(), entries.end(), collider.physicsId_,
                             [](const Impl::Entry& e, std::uint32_t v) { return e.id < v; });
  if (it != entries.end() && it->id == collider.physicsId_) impl_->Erase(it);
  collider.physicsId_ = 0;
}

namespace {
bool Present(const Ref<Collider2D>& c) { return c && !c->object().destroyed(); }

// Gives every active component of `self`'s object the other collider. Components are taken as
// handles first, since a handler may add or destroy components.
void Notify(World& world, const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
  if (!Present(self) || !Present(other)) return;
  std::vector<Ref<Component>> targets;
  for (const auto& owned : self->object().components()) targets.emplace_back(owned.get());
  for (const Ref<Component>& target : targets) {
    Component* c = target.get();
    Collider2D* o = other.get();
    if (!o) return;
    if (!c || !c->isActiveAndEnabled()) continue;
    world.Guarded(*c, "OnTriggerEnter2D", [c, o] { c->OnTriggerEnter2D(*o); });
  }
}
}  // namespace

void Physics2D::Step(float /*dt*/) {
  Impl& im = *impl_;
  im.Sync();
  im.begun.clear();
  // A step of zero length: Box2D finds and updates contacts but integrates nothing, since the
  // scene has already put every body where it belongs (measured ~35% cheaper at 50 colliders).
  im.b2world.Step(0.0f, 1, 1);
  auto begun = std::move(im.begun);
  im.begun.clear();
  std::sort(begun.begin(), begun.end());
  for (const auto& [idA, idB] : begun) {
    Ref<Collider2D> a(im.Participant(idA));
    Ref<Collider2D> b(im.Participant(idB));
    if (!a || !b) continue;
    // Both sides hear of a contact that began, even if the first side's handler switches a
    // collider off; a destroyed object is absent and hears nothing more.
    Notify(world_, a, b);
    Notify(world_, b, a);
  }
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint) {
  Impl& im = *impl_;
  im.Sync();
  const b2Vec2 p(worldPoint.x, worldPoint.y);
  std::vector<const Impl::Entry*> hits;
  for (const Impl::Entry& e : im.entries)
    if (im.Participant(e.id) && e.fixture->TestPoint(p)) hits.push_back(&e);
  std::stable_sort(hits.begin(), hits.end(), [](const Impl::Entry* a, const Impl::Entry* b) {
    if (a->shape.depth != b->shape.depth) return a->shape.depth < b->shape.depth;
    return a->id > b->id;
  });
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (const Impl::Entry* e : hits) out.push_back(e->collider.get());
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint) {
  Impl& im = *impl_;
  im.Sync();
  const b2Vec2 p(worldPoint.x, worldPoint.y);
  const Impl::Entry* best = nullptr;
  for (const Impl::Entry& e : im.entries) {
    if (!im.Participant(e.id) || !e.fixture->TestPoint(p)) continue;
    // Later entries were enabled more recently, so they win ties.
    if (!best || e.shape.depth <= best->shape.depth) best = &e;
  }
  return best ? best->collider.get() : nullptr;
}

}  // namespace taman
