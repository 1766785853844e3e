#include "platform/ui/PointerRouter.hpp"

#include <vector>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UIGraphic.hpp"

namespace taman {

PointerRouter::PointerRouter(World& world) : world_(world) {}
PointerRouter::~PointerRouter() = default;

Camera& PointerRouter::fallbackCamera() {
  if (!fallbackCamera_) {
    fallbackObject_ = std::make_unique<SceneObject>(world_, "Default Camera");
    fallbackObject_->SetLocalPosition({0, 0, -10});
    // Attached without Awake: the world does not know this component.
    fallbackCamera_ = static_cast<Camera*>(
        &fallbackObject_->Attach(std::make_unique<Camera>(), /*deferAwake=*/true));
  }
  return *fallbackCamera_;
}

UIGraphic* PointerRouter::GraphicAt(Vector2 screen) const {
  std::vector<Canvas*> canvases = Canvas::RootCanvases(world_);
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    // One pass for the canvas (nothing to do when nothing changed), not a walk up from each
    // graphic tested.
    (*c)->UpdateLayout();
    const std::vector<UIGraphic*>& graphics = (*c)->GraphicsInDrawOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->raycastTarget && (*g)->HitTestLaidOut(screen)) return *g;
  }
  return nullptr;
}

namespace {
SceneObject* EventTarget(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent())
    for (const auto& c : o->components())
      if (c->life().Alive() && c->isActiveAndEnabled() && c->ReceivesPointer()) return o;
  return nullptr;
}
}  // namespace

PointerRouter::Hit PointerRouter::HitAt(Vector2 screen) const {
  Hit hit;
  if (UIGraphic* g = GraphicAt(screen)) {
    hit.overUI = true;
    hit.target = EventTarget(&g->object());
    return hit;
  }
  const Vector3 point = Camera::Main(world_).ScreenToWorldPoint(screen);
  if (Collider2D* col = world_.physics().OverlapPoint(point.xy())) {
    hit.collider = &col->object();
    hit.target = EventTarget(hit.collider);
  }
  return hit;
}

template <class F>
void PointerRouter::Send(SceneObject* object, const char* hook, F&& call) {
  if (!object || object->destroyed() || !object->activeInHierarchy()) return;
  // A snapshot: a handler may add or remove components.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : object->components()) receivers.emplace_back(c.get());
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || object->destroyed()) continue;
    world_.Guarded(*c, hook, [&] { call(*c); });
  }
}

void PointerRouter::Press(const InputState& in) {
  const Hit hit = HitAt(in.pointerPosition);
  pressing_ = true;
  pressedTarget_ = hit.target;
  pressedCollider_ = hit.collider;
  const PointerEvent e{in.pointerPosition.x, in.pointerPosition.y, in.pointerId};
  Send(hit.target, "OnPointerDown", [&](Component& c) { c.OnPointerDown(e); });
  Send(pressedCollider_.get(), "OnMouseDown", [](Component& c) { c.OnMouseDown(); });
}

void PointerRouter::Release(const InputState& in) {
  pressing_ = false;
  Ref<SceneObject> target = std::move(pressedTarget_);
  Ref<SceneObject> collider = std::move(pressedCollider_);
  pressedTarget_.reset();
  pressedCollider_.reset();
  const PointerEvent e{in.pointerPosition.x, in.pointerPosition.y, in.pointerId};
  Send(target.get(), "OnPointerUp", [&](Component& c) { c.OnPointerUp(e); });
  Send(collider.get(), "OnMouseUp", [](Component& c) { c.OnMouseUp(); });
  if (SceneObject* t = target.get(); t && HitAt(in.pointerPosition).target == t)
    Send(t, "OnPointerClick", [&](Component& c) { c.OnPointerClick(e); });
}

void PointerRouter::Route() {
  Canvas::UpdateAllLayouts(world_);
  InputState& in = world_.input().mutableState();

  bool over = IsOverUI(in.pointerPosition);
  for (const Touch& t : in.touches)
    if (!over && t.phase != Touch::Phase::Ended && t.phase != Touch::Phase::Canceled)
      over = IsOverUI(t.position);
  in.pointerOverUI = over;

  // The state holds one position per frame; the flags tell the order. A press in progress
  // ends first (its release came before any new press), then a new press, which a release in
  // the same frame turns into a tap.
  if (pressing_ && (in.pointerUp || !in.pointerHeld)) Release(in);
  if (in.pointerDown) {
    Press(in);
    if (!in.pointerHeld) Release(in);
  }
}

}  // namespace taman
