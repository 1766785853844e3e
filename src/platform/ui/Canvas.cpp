/*
 * Lays out a tree of rectangles in canvas units and keeps the lists that drawing reads. The
 * outermost canvas does the work: UpdateLayout places its object on the screen, then walks the
 * tree if the world's layout revision or the canvas size has moved on, and otherwise checks only
 * the grids. The lists of graphics and of root canvases are cached in the same way, against the
 * world's hierarchy revision.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/UIGraphic.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(ScreenMatchMode, {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("screenMatchMode", &Canvas::screenMatchMode);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("sortingOrder", &Canvas::sortingOrder);
}
TAMAN_REGISTER_COMPONENT(Canvas);

// A nested canvas would only forward to its root and repeat the same pass.
void Canvas::LateUpdate() {
  if (isRootCanvas()) UpdateLayout();
}

bool Canvas::isRootCanvas() const {
  const SceneObject* p = object().parent();
  // The search starts at the parent, so the canvas's own object does not count.
  return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Goes on to the top of the tree and keeps the last canvas met, which is the outermost one;
  // without one above, the result is this canvas.
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return rootCanvas()->scaleFactor();
  const Screen& s = world().screen();
  const float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
  // Past this test both factors are above zero, which the logarithms below and the divisions in
  // size() need.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
  const float fx = w / referenceResolution.x, fy = h / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(fx, fy);
    case ScreenMatchMode::Shrink:
      return std::max(fx, fy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // The average is taken of logarithms, so halving one axis and doubling the other cancel out:
  // factors 1 and 4 at 0.5 give 2, not 2.5.
  return std::exp2(std::log2(fx) * (1 - m) + std::log2(fy) * m);
}

Vector2 Canvas::size() const {
  if (!isRootCanvas()) {
    if (auto* rt = GetComponent<RectTransform>()) return rt->size();
    return rootCanvas()->size();
  }
  const Screen& s = world().screen();
  const float f = scaleFactor();
  // On a 1024 x 768 screen with the default reference, Shrink takes the factor 1.0667 and the
  // canvas is 960 x 720 units.
  return {static_cast<float>(s.width()) / f, static_cast<float>(s.height()) / f};
}

void Canvas::PlaceOnScreen() {
  if (!isRootCanvas()) return;
  SceneObject& o = object();
  const Screen& s = world().screen();
  const Vector3 want{static_cast<float>(s.width()) * 0.5f, static_cast<float>(s.height()) * 0.5f,
                     0};
  const float f = scaleFactor();
  // World values read back through a parent carry rounding errors; an exact comparison could write
  // again each frame.
  auto near = [](Vector3 a, Vector3 b) { return (a - b).Length() < 1e-4f; };
  // Writes only on a change, so a still screen leaves the transforms below untouched.
  if (o.parent()) {
    const Quaternion r = o.rotation();
    // w is left out of the test, as both 1 and -1 there mean no rotation.
    if (r.x != 0 || r.y != 0 || r.z != 0) o.SetRotation(Quaternion{});
    const Vector3 ps = o.parent()->lossyScale();
    // Takes the parent's scale out again: a factor of 1.5 under a parent scaled by 2 needs a local
    // 0.75. A parent scale of zero leaves the value undivided.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    const Vector3 scale{div(f, ps.x), div(f, ps.y), div(1, ps.z)};
    if (!near(o.localScale(), scale)) o.SetLocalScale(scale);
    if (!near(o.position(), want)) o.SetPosition(want);
  } else {
    if (o.localEulerAngles() != Vector3{}) o.SetLocalEulerAngles({});
    if (o.localScale() != Vector3{f, f, 1}) o.SetLocalScale({f, f, 1});
    if (o.localPosition() != want) o.SetLocalPosition(want);
  }
}

namespace {
// Goes from parent to child, because a rectangle follows its parent's and a grid must place its
// children before they are visited. The root's own rectangle is skipped, since PlaceOnScreen sets
// that object.
void LayOut(SceneObject& o, bool isCanvasRoot, std::vector<GridLayoutGroup*>& grids) {
  if (!o.activeInHierarchy()) return;
  if (!isCanvasRoot)
    if (auto* rt = o.GetComponent<RectTransform>()) rt->SyncToParent();
  if (auto* grid = o.GetComponent<GridLayoutGroup>()) {
    // Listed even while disabled; UpdateLayout tests it again on each pass, so a grid switched on
    // later is still found.
    grids.push_back(grid);
    if (grid->isActiveAndEnabled()) grid->LayoutIfChanged();
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) LayOut(*o.child(i), false, grids);
}

void Collect(const World& w, const SceneObject& o, std::vector<UIGraphic*>& out) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  for (const auto& c : o.components())
    if (auto* g = w.As<UIGraphic>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
  for (std::size_t i = 0; i < o.childCount(); ++i) Collect(w, *o.child(i), out);
}
}  // namespace

void Canvas::UpdateLayout() {
  if (!isRootCanvas()) {
    rootCanvas()->UpdateLayout();
    return;
  }
  PlaceOnScreen();
  const World& w = world();
  if (layoutCurrent()) {
    // The grids are the one part that can change without the revision knowing: settings
    // written into their fields, children put in another order.
    for (GridLayoutGroup* g : grids_)
      if (g->isActiveAndEnabled()) g->LayoutIfChanged();
    // If a grid's new layout moved the revision on, the rectangles further down may be out of date
    // and the whole tree is walked.
    if (w.layoutRevision() == laidOutRevision_) return;
  }
  grids_.clear();
  LayOut(object(), true, grids_);
  // Read after the walk, since the walk itself can move the revision on; an earlier value would
  // make the next pass walk again for nothing.
  laidOutRevision_ = w.layoutRevision();
  laidOutSize_ = size();
}

bool Canvas::layoutCurrent() const {
  // Sizes in canvas units decide the layout; the scale only places the canvas.
  World& w = world();
  // Zero stands for a canvas that has never been laid out.
  if (laidOutRevision_ == 0 || laidOutRevision_ != w.layoutRevision()) return false;
  // Going from 1280 x 720 to 2560 x 1440 under Expand doubles the scale but leaves the size alone,
  // so the layout still holds.
  if (size() == laidOutSize_) return true;
  // Its settings were written into its fields: the sizes kept under it are out of date.
  w.TouchLayout();
  return false;
}

const std::vector<UIGraphic*>& Canvas::GraphicsInDrawOrder() const {
  const World& w = world();
  if (drawOrderRevision_ != w.hierarchyRevision()) {
    drawOrder_.clear();
    Collect(w, object(), drawOrder_);
    drawOrderRevision_ = w.hierarchyRevision();
  } else if (TAMAN_WORLD_CHECKS) {
    std::vector<UIGraphic*> fresh;
    Collect(w, object(), fresh);
    if (fresh != drawOrder_) {
      std::fprintf(stderr, "Canvas: the tree changed without its revision moving on\n");
      std::abort();
    }
  }
  return drawOrder_;
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
  // Asked several times a frame; the revision is never the same in two worlds.
  thread_local std::uint64_t revision = 0;
  thread_local std::vector<Canvas*> roots;
  if (revision != world.hierarchyRevision()) {
    roots.clear();
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
      if (c->isRootCanvas() && !c->object().destroyed()) roots.push_back(c);
    revision = world.hierarchyRevision();
  }
  // Sorted each time: the sorting order is a plain field.
  std::vector<Canvas*> out = roots;
  // Sorts a copy, so the cached list keeps its first order and equal sorting orders fall back on
  // it: A, B, C with orders 1, 0, 1 come out as B, A, C.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void Canvas::UpdateAllLayouts(World& world) {
  // The loop runs over its own copy of the list, so a layout that moves a revision on cannot
  // disturb it.
  for (Canvas* c : RootCanvases(world)) c->UpdateLayout();
}

}  // namespace taman
