// A layout pass walks the tree only when something that decides the layout changed since the
// last one. Each change below must reach the rectangles in the next pass: a full pass forced
// afterwards may not move anything again.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "UiTestKit.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {
namespace {

using namespace uitest;

struct Tree {
  World world;
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* other = nullptr;
  GridLayoutGroup* grid = nullptr;
  RectTransform* cells[3] = {};
  RectTransform* fill = nullptr;   // stretched over cell 0
  RectTransform* badge = nullptr;  // top-right corner of the panel

  Tree() {
    canvas = &AddCanvas(world);
    SceneObject* root = &canvas->object();
    Place stretch;
    stretch.anchorMin = {0.1f, 0.1f};
    stretch.anchorMax = {0.9f, 0.9f};
    stretch.size = {0, 0};
    panel = &AddRect(world, "Panel", root, stretch);
    other = &AddRect(world, "Other", root, Centred({300, 200}, {-200, 100}));
    RectTransform& g = AddRect(world, "Grid", &panel->object(), Centred({600, 300}));
    grid = &g.object().AddComponent<GridLayoutGroup>();
    grid->cellSize = {120, 80};
    grid->spacing = {10, 10};
    for (int i = 0; i < 3; ++i)
      cells[i] = &AddRect(world, "Cell" + std::to_string(i), &g.object(), Centred({50, 50}));
    Place full;
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.size = {-10, -10};
    fill = &AddRect(world, "Fill", &cells[0]->object(), full);
    Place corner;
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    corner.position = {-5, -5};
    corner.size = {40, 40};
    badge = &AddRect(world, "Badge", &panel->object(), corner);
    Canvas::UpdateAllLayouts(world);
  }

  // World position and size of every rectangle, read without laying anything out.
  [[nodiscard]] std::map<std::string, Vector3> Places() const {
    std::map<std::string, Vector3> out;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
      if (const auto* rt = o.GetComponent<RectTransform>(); rt && !o.destroyed())
        out[o.name()] = o.position() + Vector3{rt->rect().width, rt->rect().height, 0} * 1000.0f;
      for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    walk(canvas->object());
    return out;
  }
};

struct Change {
  const char* name;
  std::function<void(Tree&)> apply;
};

const Change kChanges[] = {
    {"panel size",
     [](Tree& t) {
       t.panel->SetSizeDelta({-100, -40});
     }},
    {"panel anchors",
     [](Tree& t) {
       t.panel->SetAnchorMax({0.7f, 0.95f});
     }},
    {"a cell's pivot",
     [](Tree& t) {
       t.cells[1]->SetPivot({0, 1});
     }},
    {"grid cell size written into the field",
     [](Tree& t) {
       t.grid->cellSize = {200, 60};
     }},
    {"grid column count written into the field",
     [](Tree& t) {
       t.grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
       t.grid->constraintCount = 1;
     }},
    {"a cell hidden", [](Tree& t) { t.cells[0]->object().SetActive(false); }},
    {"a cell marked to be destroyed", [](Tree& t) { t.world.Destroy(t.cells[0]->object()); }},
    {"the cells in another order", [](Tree& t) { t.cells[0]->object().SetSiblingIndex(2); }},
    {"a cell added",
     [](Tree& t) {
       AddRect(t.world, "Cell3", &t.grid->object(), Centred({50, 50}));
     }},
    {"the badge given another parent",
     [](Tree& t) { t.badge->object().SetParent(&t.other->object(), false); }},
    {"a screen of another shape", [](Tree& t) { t.world.screen().SetSize(1000, 1000); }},
    {"the canvas's reference size",
     [](Tree& t) {
       t.canvas->referenceResolution = {1000, 1000};
     }},
};

TEST(UiLayoutRevision, EveryChangeReachesTheNextPass) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    Tree t;
    const auto before = t.Places();
    c.apply(t);
    Canvas::UpdateAllLayouts(t.world);
    const auto lazy = t.Places();
    EXPECT_NE(lazy, before) << "the change moved nothing: the case shows no fault";
    t.world.TouchLayout();
    Canvas::UpdateAllLayouts(t.world);
    EXPECT_EQ(t.Places(), lazy);
  }
}

// Corners asked for before any pass are those a pass gives, also after a grid's settings were
// written straight into its fields.
TEST(UiLayoutRevision, CornersAskedForBeforeThePassAreCurrent) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    Tree t;
    c.apply(t);
    Tree fresh;
    c.apply(fresh);
    Canvas::UpdateAllLayouts(fresh.world);
    for (RectTransform* rt : {t.cells[1], t.cells[2], t.fill, t.badge}) {
      SceneObject* same = fresh.world.Find(rt->object().name());
      if (!same || rt->object().destroyed()) continue;
      EXPECT_EQ(rt->ScreenRect(), same->GetComponent<RectTransform>()->ScreenRect())
          << rt->object().name();
    }
  }
}

// A pass that finds nothing changed must not itself move the revision on, or every pass after
// it would walk the whole tree again; moves made from outside need no pass either.
TEST(UiLayoutRevision, PassesAndOutsideMovesLeaveTheRevisionAlone) {
  Tree t;
  Canvas::UpdateAllLayouts(t.world);
  const auto revision = t.world.layoutRevision();
  Canvas::UpdateAllLayouts(t.world);
  t.cells[2]->object().SetLocalPosition({12, 34, 0});
  t.badge->SetAnchoredPosition({-8, -8});
  Canvas::UpdateAllLayouts(t.world);
  EXPECT_EQ(t.world.layoutRevision(), revision);
  // The move is taken up as a move of the anchored position, as a full pass would.
  t.world.TouchLayout();
  Canvas::UpdateAllLayouts(t.world);
  const Vector3 p = t.cells[2]->object().localPosition();
  EXPECT_EQ(Vector2(p.x, p.y), Vector2(12, 34));
  EXPECT_EQ(t.badge->anchoredPosition(), Vector2(-8, -8));
}

}  // namespace
}  // namespace taman
