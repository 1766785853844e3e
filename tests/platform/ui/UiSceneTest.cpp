/*
 * Checks that a scene written as JSON comes up as working widgets. The text goes through a
 * temporary file into the world's scene loader, one frame runs, and the camera, toggle, slider,
 * label and grid are read back by object path. A final tap shows that the operations bound to the
 * button's click reach two other objects. Expected positions count from the bottom-left of a 1280
 * x 720 screen, y upwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiTestKit.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

namespace taman {
namespace {

using namespace uitest;

// Scenes configure the widgets by their field names and bind their events to operations.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 6, "backgroundColor": "#102030"}]},
    {"name": "Canvas", "components": [
      {"type": "Canvas", "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0,
       "sortingOrder": 2}],
     "children": [
      {"name": "Auto", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [20, -20], "sizeDelta": [80, 80]},
        {"type": "Image", "color": [1, 0.5, 0], "raycastTarget": true},
        {"type": "Toggle", "isOn": true, "graphic": "Canvas/Auto/Check"}],
       "children": [
        {"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Choices", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 400]},
        {"type": "GridLayoutGroup", "cellSize": [100, 100], "startCorner": "UpperLeft",
         "startAxis": "Horizontal", "childAlignment": "UpperLeft",
         "constraint": "FixedColumnCount", "constraintCount": 2,
         "padding": {"left": 5, "top": 5}}],
       "children": [{"name": "A", "components": [{"type": "RectTransform"}]}]},
      {"name": "Volume", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "anchoredPosition": [0, 40], "sizeDelta": [400, 40]},
        {"type": "Image"},
        {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.3,
         "direction": "LeftToRight"}]},
      {"name": "Go", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "sizeDelta": [160, 60]},
        {"type": "Image"},
        {"type": "Button", "interactable": true, "onClick": [
          {"target": "Canvas/Auto", "component": "Toggle", "op": "SetIsOn", "args": [false]},
          {"target": "Canvas/Choices", "op": "SetCellSize", "args": [90, 90]}]}],
       "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Mula", "fontSize": 32, "alignment": "MiddleCenter",
           "font": "Andika"}]}]}
     ]}
  ]
})";

TEST(UiScene, WidgetsAreConfiguredAndBoundFromASceneFile) {
  World w;
  // The process id keeps test processes that run at the same time from writing the same file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("taman-ui-scene-test-" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary destroyed at the end of this statement, so the text is flushed and
  // the file closed before the loader opens it.
  std::ofstream(path) << kScene;
  const bool loaded = w.scenes().LoadFile(path, "ui");
  // Removed before the assertion, which returns from the test on failure and would leave the file
  // behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded) << w.scenes().lastError();
  w.Step(kDt);

  Camera& cam = Camera::Main(w);
  EXPECT_FLOAT_EQ(cam.orthographicSize, 6);
  // The last two hex digits are blue: 0x30 is 48, about 0.188 on the 0 to 1 scale.
  EXPECT_NEAR(cam.backgroundColor.b, 0x30 / 255.0f, 1e-6f);
  auto& toggle = *w.Find("Canvas/Auto")->GetComponent<Toggle>();
  EXPECT_TRUE(toggle.isOn());
  // The scene gives the graphic as a path to a child listed after the toggle itself; it must
  // resolve to that child's component.
  EXPECT_EQ(toggle.graphic.get(), w.Find("Canvas/Auto/Check")->GetComponent<Graphic>());
  // Anchor and pivot are both top-left: the left edge is at 20, the top at 720 - 20 = 700, and the
  // bottom 80 lower at 620.
  EXPECT_EQ(w.Find("Canvas/Auto")->GetComponent<RectTransform>()->ScreenRect(),
            (Rect{20, 620, 80, 80}));
  EXPECT_FLOAT_EQ(w.Find("Canvas/Volume")->GetComponent<Slider>()->value(), 0.3f);
  auto& label = *w.Find("Canvas/Go/Label")->GetComponent<Text>();
  EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(label.font, "Andika");
  auto& grid = *w.Find("Canvas/Choices")->GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid.constraint, GridLayoutGroup::Constraint::FixedColumnCount);
  // Padding moves the first cell in from the grid's top-left corner (440, 560).
  EXPECT_EQ(w.Find("Canvas/Choices/A")->GetComponent<RectTransform>()->GetWorldCorners()[1].xy(),
            (Vector2{445, 555}));

  // The button spans x 1120 to 1280 and y 0 to 60, so this is its centre.
  Tap(w, {1200, 30});  // on the label of the button in the bottom-right corner
  EXPECT_FALSE(toggle.isOn());
  // This binding names only the object and the operation, no component, and must still find the
  // grid.
  EXPECT_EQ(grid.cellSize, (Vector2{90, 90}));
}

}  // namespace
}  // namespace taman
