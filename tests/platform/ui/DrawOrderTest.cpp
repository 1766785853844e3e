// A canvas keeps its graphics in drawing order, and the world its root canvases, until the
// hierarchy revision moves on. Each change below must show in the next list asked for: it is
// compared with a walk of the tree made here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestKit.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

using namespace uitest;

// Appends the graphics below `o` in the order they are drawn: an object before its children,
// siblings by index, several graphics on one object in component order. It reads the tree afresh
// on each call and so has no stale state to share with the canvas.
void Walk(const SceneObject& o, std::vector<UIGraphic*>& out) {
  // Returning here leaves out the children too, so hiding Panel empties the list. The test of
  // destroyed() matters for the case that calls Destroy and compares without running a frame.
  if (!o.activeInHierarchy() || o.destroyed()) return;
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
  for (std::size_t i = 0; i < o.childCount(); ++i) Walk(*o.child(i), out);
}

std::vector<UIGraphic*> Walked(const Canvas& c) {
  std::vector<UIGraphic*> out;
  Walk(c.object(), out);
  return out;
}

// A small canvas whose drawing order is Panel's image, A's image, B's image, B's text. The
// pointers refer to things held by `world`, so they are good only while the Tree lives and the
// test has not destroyed their target.
struct Tree {
  World world;
  Canvas* canvas = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  Image* bImage = nullptr;

  Tree() {
    canvas = &AddCanvas(world);
    panel = &AddRect(world, "Panel", &canvas->object(), Centred({400, 300})).object();
    panel->AddComponent<Image>();
    a = &AddRect(world, "A", panel, Centred({50, 50})).object();
    a->AddComponent<Image>();
    b = &AddRect(world, "B", panel, Centred({50, 50}, {60, 0})).object();
    bImage = &b->AddComponent<Image>();
    b->AddComponent<Text>().text = "b";
    world.Step(kDt);
  }
};

TEST(DrawOrderTest, EveryChangeOfTheTreeShowsInTheNextList) {
  const std::vector<std::pair<const char*, std::function<void(Tree&)>>> changes = {
      {"object made",
       [](Tree& t) {
         AddRect(t.world, "C", t.a, Centred({10, 10})).object().AddComponent<Image>();
       }},
      {"graphic added", [](Tree& t) { t.a->AddComponent<Text>().text = "a"; }},
      {"object hidden", [](Tree& t) { t.a->SetActive(false); }},
      {"parent hidden", [](Tree& t) { t.panel->SetActive(false); }},
      {"graphic switched off", [](Tree& t) { t.bImage->SetEnabled(false); }},
      {"siblings reordered", [](Tree& t) { t.b->SetSiblingIndex(0); }},
      {"new parent", [](Tree& t) { t.a->SetParent(t.b, false); }},
      {"moved out of the canvas", [](Tree& t) { t.b->SetParent(nullptr, false); }},
      {"object destroyed, same frame", [](Tree& t) { t.world.Destroy(*t.a); }},
      {"object destroyed now", [](Tree& t) { t.world.DestroyImmediate(*t.a); }},
      {"graphic destroyed",
       [](Tree& t) {
         // The walk asks destroyed() of objects, not of components, so a frame runs to let the
         // destruction take effect before the lists are compared.
         t.world.Destroy(*t.bImage);
         t.world.Step(kDt);
       }},
  };
  for (const auto& [name, change] : changes) {
    // A fresh tree for each change, since a hidden or destroyed object would spoil the start of
    // the next case.
    Tree t;
    // This first request gives the canvas a list to keep; without it the second could not show a
    // stale one. The copy holds the old order whatever the change does to the canvas's list.
    const std::vector<UIGraphic*> before = t.canvas->GraphicsInDrawOrder();
    ASSERT_EQ(before, Walked(*t.canvas)) << name;
    ASSERT_EQ(before.size(), 4u);
    change(t);
    // Some changes keep all four graphics and only move them: with B at index 0 the order becomes
    // Panel, B's image, B's text, A. Hence the lists are compared item by item, not by size.
    const std::vector<UIGraphic*> after = t.canvas->GraphicsInDrawOrder();
    EXPECT_EQ(after, Walked(*t.canvas)) << name;
    EXPECT_NE(after, before) << name << ": the change was meant to change the list";
  }
}

TEST(DrawOrderTest, HiddenAgainComesBackInItsPlace) {
  Tree t;
  const std::vector<UIGraphic*> first = t.canvas->GraphicsInDrawOrder();
  t.a->SetActive(false);
  // A carries one graphic and has no children, so exactly one entry goes.
  EXPECT_EQ(t.canvas->GraphicsInDrawOrder().size(), first.size() - 1);
  t.a->SetActive(true);
  EXPECT_EQ(t.canvas->GraphicsInDrawOrder(), first);
}

TEST(DrawOrderTest, RootCanvasesFollowCanvasesMadeHiddenAndSorted) {
  Tree t;
  ASSERT_EQ(Canvas::RootCanvases(t.world), std::vector<Canvas*>{t.canvas});
  // Root canvases are listed from the lowest sorting order up: with 5 this one comes after the
  // first canvas, with -1 before it.
  Canvas& top = AddCanvas(t.world, "Top", 5);
  EXPECT_EQ(Canvas::RootCanvases(t.world), (std::vector<Canvas*>{t.canvas, &top}));
  // The sorting order is a plain field: written later, it still decides the order.
  top.sortingOrder = -1;
  EXPECT_EQ(Canvas::RootCanvases(t.world), (std::vector<Canvas*>{&top, t.canvas}));
  top.object().SetActive(false);
  EXPECT_EQ(Canvas::RootCanvases(t.world), std::vector<Canvas*>{t.canvas});
  // Under another canvas it is no root any more.
  top.object().SetActive(true);
  top.object().SetParent(t.panel, false);
  EXPECT_EQ(Canvas::RootCanvases(t.world), std::vector<Canvas*>{t.canvas});
  // A second world never sees the first one's list.
  Tree other;
  EXPECT_EQ(Canvas::RootCanvases(other.world), std::vector<Canvas*>{other.canvas});
  // Asked again after the other world's list was made, which must not have replaced this one.
  EXPECT_EQ(Canvas::RootCanvases(t.world), std::vector<Canvas*>{t.canvas});
}

}  // namespace
}  // namespace taman
