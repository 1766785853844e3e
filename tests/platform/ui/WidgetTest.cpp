/*
 * Drives sliders, toggles and grid layouts inside a real world and checks what they report and
 * where their rectangles end up. The fixtures build a small tree under one canvas and run it with
 * simulated presses, moves and taps, whose effect is checked without a further frame. Grid changes
 * are different: each is followed by a Step before positions are read. Expected numbers assume a
 * 1280 x 720 screen with its centre at (640, 360).
 */
#include <gtest/gtest.h>

#include <variant>

#include "UiTestKit.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"

namespace taman {
namespace {

using namespace uitest;

class Widgets : public ::testing::Test {
 protected:
  World w;
  // Must stay declared after w: members are initialised in declaration order, and this one creates
  // its object in w.
  Canvas& canvas = AddCanvas(w);
};

// A slider 400 wide at the screen centre (x 440 to 840), with a fill and a handle in a track
// that stretches over it.
class SliderDrag : public Widgets {
 protected:
  void SetUp() override {
    RectTransform& rt = AddRect(w, "Volume", &canvas.object(), Centred({400, 40}));
    rt.object().AddComponent<Image>();
    slider = &rt.object().AddComponent<Slider>();
    RectTransform& track = AddRect(w, "Track", &rt.object(), {{0, 0}, {1, 1}, {.5f, .5f}, {}, {}});
    fill = &AddRect(w, "Fill", &track.object(), {{0, 0}, {0, 1}, {.5f, .5f}, {}, {}});
    // Anchored to the track's left edge and stretched over its height, so only the width of 20 is
    // its own; the slider moves it along.
    handle = &AddRect(w, "Handle", &track.object(), {{0, 0}, {0, 1}, {.5f, .5f}, {}, {20, 0}});
    handle->object().AddComponent<Image>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // A failed ASSERT returns from this lambda only, which still keeps args[0] from being read
    // when there is no argument.
    slider->onValueChanged.AddCall([this](std::span<const EventValue> args) {
      ASSERT_EQ(args.size(), 1u);
      values.push_back(std::get<float>(args[0]));
    });
    w.Step(kDt);
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> values;
};

TEST_F(SliderDrag, DraggingSetsTheValueAndReportsIt) {
  Press(w, {540, 360});  // on the slider's body, a quarter along
  EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
  MoveTo(w, {740, 300});  // off the slider vertically still drags
  EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
  MoveTo(w, {2000, 360});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped at the end";
  Release(w);
  // This position would give 0 if the drag were still on.
  MoveTo(w, {440, 360});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "no drag after the release";
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 0.25f, 1e-5f);
  EXPECT_NEAR(values[1], 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(values[2], 1.0f);
  // The fill reaches the value and the handle sits on it.
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
  EXPECT_NEAR(CentreOf(*handle).x, 840, 1e-3f);
}

// The press lands on the handle, two levels below the slider, which must still take the drag: (490
// - 440) / 400 = 0.125.
TEST_F(SliderDrag, PressingTheHandleDragsToo) {
  slider->SetValue(0.5f);
  Press(w, CentreOf(*handle));
  MoveTo(w, {490, 360});
  EXPECT_NEAR(slider->value(), 0.125f, 1e-5f);
  EXPECT_NEAR(CentreOf(*handle).x, 490, 1e-3f);
  Release(w);
}

// Positions scale to the range before rounding: 96 / 400 of 10 is 2.4 and gives 2, 100 / 400 gives
// 2.5 and so 3. At 541 the raw 2.525 also rounds to 3, and since the rounded value is unchanged
// nothing is reported.
TEST_F(SliderDrag, WholeNumbersAndRange) {
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  Press(w, {536, 360});  // 2.4
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  MoveTo(w, {540, 360});  // 2.5 rounds up
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  MoveTo(w, {541, 360});  // still 3: no new report
  Release(w);
  EXPECT_EQ(values, (std::vector<float>{2, 3}));
  slider->SetValue(-4);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(SliderDrag, NotInteractableIgnoresTheDrag) {
  slider->SetInteractable(false);
  Press(w, {540, 360});
  MoveTo(w, {740, 360});
  Release(w);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_TRUE(values.empty());
}

// The toggle covers x 600 to 680 and y 320 to 400, the mark x 620 to 660 and y 340 to 380. The
// first tap therefore hits the mark and the second, at (610, 330), only the background.
TEST_F(Widgets, ToggleFlipsOnTapAndShowsItsGraphic) {
  RectTransform& rt = AddRect(w, "Auto", &canvas.object(), Centred({80, 80}));
  rt.object().AddComponent<Image>();
  Toggle& toggle = rt.object().AddComponent<Toggle>();
  RectTransform& check = AddRect(w, "Check", &rt.object(), Centred({40, 40}));
  Image& mark = check.object().AddComponent<Image>();
  toggle.graphic = &mark;
  std::vector<bool> changes;
  toggle.onValueChanged.AddCall(
      [&](std::span<const EventValue> args) { changes.push_back(std::get<bool>(args[0])); });
  w.Step(kDt);
  // A new toggle starts on; the expected list of changes, off then on, depends on it.
  ASSERT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark.enabled());

  Tap(w, {640, 360});  // on the check mark, which belongs to the toggle
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(mark.enabled());
  Tap(w, {610, 330});  // on the toggle's own background; the hidden mark is not in the way
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark.enabled());
  toggle.SetIsOn(true);  // no change, no report
  toggle.SetInteractable(false);
  Tap(w, {640, 360});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

// A 400 x 400 grid at the screen centre: its top-left corner is at (440, 560).
class GridLayout : public Widgets {
 protected:
  void SetUp() override {
    RectTransform& rt = AddRect(w, "Choices", &canvas.object(), Centred({400, 400}));
    grid = &rt.object().AddComponent<GridLayoutGroup>();
    grid->spacing = {10, 10};
    for (int i = 0; i < 5; ++i)
      cells.push_back(&AddRect(w, "Cell" + std::to_string(i), &rt.object(), {}));
  }
  // Top-left corner of a cell on screen.
  Vector2 TopLeft(int i) const {
    return cells[static_cast<std::size_t>(i)]->GetWorldCorners()[1].xy();
  }
  GridLayoutGroup* grid = nullptr;
  std::vector<RectTransform*> cells;
};

// Three cells take 320 and a fourth would need 430. Each step is 100 + 10, so cell 2 starts at 440
// + 220 and row two at 560 - 110.
TEST_F(GridLayout, CellsFillRowsFromTheTopLeft) {
  w.Step(kDt);
  // Three 100-wide cells with 10 between fit in 400.
  EXPECT_EQ(TopLeft(0), (Vector2{440, 560}));
  EXPECT_EQ(TopLeft(2), (Vector2{660, 560}));
  EXPECT_EQ(TopLeft(3), (Vector2{440, 450}));
  EXPECT_EQ(cells[4]->ScreenRect().size(), (Vector2{100, 100}));
}

// Four cells now take 4 * 90 + 3 * 10 = 390. The first Step matters: it makes the second layout a
// response to the change.
TEST_F(GridLayout, ChangingTheCellSizeLaysOutAgain) {
  w.Step(kDt);
  grid->SetCellSize(90, 90);
  w.Step(kDt);
  // Four 90-wide cells now fit on a row, so cell 3 moves up to the first row.
  EXPECT_EQ(cells[0]->ScreenRect().size(), (Vector2{90, 90}));
  EXPECT_EQ(TopLeft(3), (Vector2{740, 560}));
  EXPECT_EQ(TopLeft(4), (Vector2{440, 460}));
}

// With cell 1 hidden the other four fill slots 0 to 3, so the late child gets slot 4: second row,
// second column.
TEST_F(GridLayout, ActiveChildrenOnlyAndNewChildrenJoin) {
  cells[1]->object().SetActive(false);
  w.Step(kDt);
  EXPECT_EQ(TopLeft(2), (Vector2{550, 560})) << "takes the hidden cell's place";
  RectTransform& late = AddRect(w, "Late", &grid->object(), {});
  w.Step(kDt);
  EXPECT_EQ(late.GetWorldCorners()[1].xy(), (Vector2{550, 450}));
}

// Five cells in two columns make three rows. From the lower right, cell 0 is at the bottom of the
// right column, 560 - 220 = 340, and cell 4 at its top. The centred row is 100 high in 400, so its
// top is at 560 - 150 = 410.
TEST_F(GridLayout, ConstraintsCornersAndAlignment) {
  struct Case {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor align;
    Vector2 cell0, cell4;  // top-left corners
  } cases[] = {
      {"two columns",
       GridLayoutGroup::Constraint::FixedColumnCount,
       2,
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       TextAnchor::UpperLeft,
       {440, 560},
       {440, 340}},
      {"from the lower right",
       GridLayoutGroup::Constraint::FixedColumnCount,
       2,
       GridLayoutGroup::Corner::LowerRight,
       GridLayoutGroup::Axis::Horizontal,
       TextAnchor::UpperLeft,
       {550, 340},
       {550, 560}},
      {"columns first",
       GridLayoutGroup::Constraint::FixedRowCount,
       2,
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Vertical,
       TextAnchor::UpperLeft,
       {440, 560},
       {660, 560}},
      {"centred",
       GridLayoutGroup::Constraint::FixedColumnCount,
       5,
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       // 540 wide in 400: centred, it overhangs 70 on each side.
       TextAnchor::MiddleCenter,
       {370, 410},
       {810, 410}},
  };
  // The cases share one grid, so each sets all five fields and inherits nothing from the case
  // before.
  for (const Case& c : cases) {
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->childAlignment = c.align;
    w.Step(kDt);
    EXPECT_EQ(TopLeft(0), c.cell0) << c.name;
    EXPECT_EQ(TopLeft(4), c.cell4) << c.name;
  }
}

TEST_F(GridLayout, PlacedChildrenMayMoveUntilTheLayoutChanges) {
  w.Step(kDt);
  SceneObject& moved = cells[0]->object();
  Vector3 p = moved.localPosition();
  moved.SetLocalPosition({p.x, p.y + 25, p.z});  // a tween lifts the first choice
  w.Step(kDt);
  EXPECT_EQ(TopLeft(0), (Vector2{440, 585}));
  // Spacing does not affect the first cell's own slot, so its return to 560 shows that the new
  // layout placed every child again.
  grid->spacing = {0, 0};
  w.Step(kDt);
  EXPECT_EQ(TopLeft(0), (Vector2{440, 560}));
}

}  // namespace
}  // namespace taman
