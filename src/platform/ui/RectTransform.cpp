/*
 * Turns anchors, pivot, size delta and anchored position into a size and a local position, and
 * answers corner and hit queries from them. Sizes are pulled from the parent upwards, while
 * SyncChain pushes positions top-down. Absorb and Apply share a record of the position last
 * written and its parent. Absorb has to run before Apply wherever an outside move is to be kept,
 * because Apply overwrites the local position.
 */
#include "platform/ui/RectTransform.hpp"

#include <vector>

#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin_);
  t.Field("anchorMax", &RectTransform::anchorMax_);
  t.Field("pivot", &RectTransform::pivot_);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
  t.Field("sizeDelta", &RectTransform::sizeDelta_);
  t.Operation("SetAnchoredPosition", &RectTransform::SetAnchoredPosition);
  t.Operation("SetSizeDelta", &RectTransform::SetSizeDelta);
}
TAMAN_REGISTER_COMPONENT(RectTransform);

// The scene's anchored position wins over the object's configured position; later moves of the
// object are taken up as moves of the anchored position.
void RectTransform::Awake() {
  world().TouchLayout();
  Apply();
}

// On a root canvas's own object the canvas sets the size, the pivot counts as the centre whatever
// pivot_ says, and Apply leaves the position alone.
bool RectTransform::drivenByCanvas() const {
  const Canvas* c = GetComponent<Canvas>();
  return c && c->isRootCanvas();
}

// The parent's rectangle comes first, its canvas only without one. With neither the result is
// zero, so the anchors add nothing and size() is just sizeDelta.
Vector2 RectTransform::parentSize() const {
  const SceneObject* p = object().parent();
  if (!p) return {};
  if (const auto* rt = p->GetComponent<RectTransform>()) return rt->size();
  if (const auto* c = p->GetComponent<Canvas>()) return c->size();
  return {};
}

Vector2 RectTransform::parentPivot() const {
  const SceneObject* p = object().parent();
  if (!p) return {};
  if (const auto* rt = p->GetComponent<RectTransform>())
    return rt->drivenByCanvas() ? Vector2{0.5f, 0.5f} : rt->pivot_;
  if (p->GetComponent<Canvas>()) return {0.5f, 0.5f};
  return {};
}

Vector2 RectTransform::size() const {
  // Kept while nothing that decides it changed: worked out afresh it asks every parent up to
  // the canvas, and drawing and hit tests ask for it many times a frame.
  World& w = world();
  const Screen& screen = w.screen();
  if (sizeRevision_ == w.layoutRevision() && sizeScreen_[0] == screen.width() &&
      sizeScreen_[1] == screen.height())
    return size_;
  if (drivenByCanvas()) {
    size_ = GetComponent<Canvas>()->size();
  } else {
    const Vector2 ps = parentSize();
    // In a parent 800 wide, anchors 0 to 1 with a delta of -20 give 780; equal anchors leave the
    // delta alone as the size.
    size_ = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
             ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  }
  sizeRevision_ = w.layoutRevision();
  sizeScreen_[0] = screen.width();
  sizeScreen_[1] = screen.height();
  return size_;
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  const Vector2 p = drivenByCanvas() ? Vector2{0.5f, 0.5f} : pivot_;
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
  const Vector2 ps = parentSize();
  const Vector2 pp = parentPivot();
  // The pivot picks the point between the anchors. In a parent 800 wide with a centred pivot, both
  // anchors at 1 give 800 * (1 - 0.5) = 400.
  const Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                  anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {ps.x * (a.x - pp.x), ps.y * (a.y - pp.y)};
}

void RectTransform::Absorb() const {
  if (!applied_) return;
  const SceneObject& o = object();
  const Vector3 lp = o.localPosition();
  const bool moved = lp.x != written_.x || lp.y != written_.y;
  if (o.parent() != writtenParent_) {
    // The old record is relative to another parent, so the place is measured afresh from the new
    // parent's reference point.
    if (moved) anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference();
    writtenParent_ = o.parent();
  } else if (moved) {
    // Only the difference is added: written at 10 and found at 15 means 5 more. Measuring from the
    // reference point here would also count a parent resize not yet applied as a move.
    anchoredPosition_ = anchoredPosition_ + Vector2{lp.x - written_.x, lp.y - written_.y};
  }
  if (moved) {
    written_ = {lp.x, lp.y};
    hasChanged = true;
  }
}

void RectTransform::Apply() const {
  if (drivenByCanvas()) return;
  SceneObject& o = object();
  const Vector2 want = AnchorReference() + anchoredPosition_;
  const Vector3 lp = o.localPosition();
  if (lp.x != want.x || lp.y != want.y) {
    o.SetLocalPosition({want.x, want.y, lp.z});
    hasChanged = true;
  }
  written_ = want;
  writtenParent_ = o.parent();
  applied_ = true;
}

void RectTransform::SyncToParent() const {
  Absorb();
  Apply();
}

Vector2 RectTransform::anchoredPosition() const {
  Absorb();
  return anchoredPosition_;
}

void RectTransform::Set(Vector2& field, Vector2 v) {
  // Taken up before the field changes, since a move under a new parent is measured with the old
  // anchors and pivot, and Apply would otherwise overwrite it.
  Absorb();
  // Only a new size or anchor can move other rectangles; a position moves this one alone.
  if (field != v) world().TouchLayout();
  field = v;
  hasChanged = true;
  Apply();
}
void RectTransform::SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
void RectTransform::SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
void RectTransform::SetPivot(Vector2 v) { Set(pivot_, v); }
void RectTransform::SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }
void RectTransform::SetAnchoredPosition(Vector2 v) {
  // No Absorb here: the new value replaces the whole position, so an outside move not yet taken up
  // is dropped.
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                                 Vector2 sizeDelta) {
  if (anchorMin != anchorMin_ || anchorMax != anchorMax_ || sizeDelta != sizeDelta_)
    world().TouchLayout();
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  hasChanged = true;
  Apply();
}

void RectTransform::SyncChain() const {
  SceneObject* top = &object();
  Canvas* root = nullptr;
  for (SceneObject* o = top; o; o = o->parent()) {
    top = o;
    if (auto* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) {
      root = c;
      break;
    }
  }
  // Nothing to bring up to date since the last pass, unless a grid on the way changed (its
  // fields written, its children put in another order); the canvas follows the screen at once.
  if (root && root->layoutCurrent()) {
    bool regrid = false;
    // Starts at the parent, as a grid on this object places its children and not itself, and goes
    // up to and including top. When this object is top there is nothing to check.
    for (const SceneObject* o = top == &object() ? nullptr : object().parent(); o && !regrid;
         o = o == top ? nullptr : o->parent())
      if (const auto* grid = o->GetComponent<GridLayoutGroup>())
        regrid = grid->isActiveAndEnabled() && grid->Changed();
    if (!regrid) {
      root->PlaceOnScreen();
      return;
    }
  }
  std::vector<SceneObject*> chain;
  for (SceneObject* o = &object(); o; o = o == top ? nullptr : o->parent()) chain.push_back(o);
  // Parents go first: a rectangle reads its parent's size, and a parent's grid may set the next
  // rectangle's placement before that one is synced.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    SceneObject* o = *it;
    if (auto* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) c->PlaceOnScreen();
    if (const auto* rt = o->GetComponent<RectTransform>()) rt->SyncToParent();
    if (*it != &object())
      if (auto* grid = o->GetComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled())
        grid->LayoutIfChanged();
  }
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  SyncChain();
  return LaidOutCorners();
}

std::array<Vector3, 4> RectTransform::LaidOutCorners() const {
  const Rect r = rect();
  const SceneObject& o = object();
  // ScreenPointToNormalized relies on this order, taking corners 0, 3 and 1 for its axes.
  return {o.TransformPoint({r.x, r.y, 0}), o.TransformPoint({r.x, r.y + r.height, 0}),
          o.TransformPoint({r.x + r.width, r.y + r.height, 0}),
          o.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::ScreenRect() const { return Rect::Bounds(GetWorldCorners()); }

Rect RectTransform::CanvasRect() const {
  const Rect s = ScreenRect();
  const Canvas* c = canvas();
  const float f = c ? c->scaleFactor() : 1.0f;
  return {s.x / f, s.y / f, s.width / f, s.height / f};
}

bool RectTransform::ScreenPointToNormalized(Vector2 screen, Vector2& normalized,
                                            bool layOutFirst) const {
  const std::array<Vector3, 4> c = layOutFirst ? GetWorldCorners() : LaidOutCorners();
  // The drawn rectangle is a parallelogram: bottom-left plus a along its x edge and b along its
  // y edge. Solve p - c0 = a * ex + b * ey.
  const Vector2 ex = c[3].xy() - c[0].xy(), ey = c[1].xy() - c[0].xy(), d = screen - c[0].xy();
  const float det = ex.x * ey.y - ex.y * ey.x;
  // Without area there is no unique solution, and normalized is left unwritten.
  if (std::abs(det) < 1e-9f) return false;
  // Cramer's rule: ex (200, 0), ey (0, 100) and d (50, 75) give det 20000, then 5000 / 20000 =
  // 0.25 and 15000 / 20000 = 0.75.
  normalized = {(d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen, bool layOutFirst) const {
  Vector2 n;
  // A fraction of the side, about 0.01 pixel on 1000, so that small rounding errors in the solve
  // don't lose a point on the edge.
  constexpr float eps = 1e-5f;
  return ScreenPointToNormalized(screen, n, layOutFirst) && n.x >= -eps && n.x <= 1 + eps &&
         n.y >= -eps && n.y <= 1 + eps;
}

Canvas* RectTransform::canvas() const {
  // The walk has no early exit: each canvas found replaces the last, so the outermost wins over
  // nested ones.
  Canvas* found = nullptr;
  for (SceneObject* o = &object(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

Vector2 RectTransform::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  if (!camera) return world.xy();
  return camera->WorldToScreenPoint(world).xy();
}

}  // namespace taman
