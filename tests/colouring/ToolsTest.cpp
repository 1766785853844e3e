// The canvas scene's tools: the fill-tool switch and its gate on the remembered brush, brush and
// size buttons, the fill sound (mouse yes, finger no), the toggle whose background hides, full
// screen, and opening another scene with no page chosen.
#include <gtest/gtest.h>

#include "ColouringTestSupport.hpp"
#include "colouring/MewarnaMenulisAudio.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/LineSettings.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Toggle.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::colouringtest {
namespace {

constexpr StringKey kLine = BrushChoiceKey("Mewarna Line");

struct GateCase {
  const char* label;
  const char* stored;  // null: nothing stored yet
  bool switches;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.label; }

class BucketGate : public ColouringWorld, public ::testing::WithParamInterface<GateCase> {};

TEST_P(BucketGate, TheRememberedBrushDecidesWhetherTheToolSwitches) {
  const GateCase& c = GetParam();
  if (c.stored) Set(w->prefs(), kLine, c.stored);
  Load("buku mewarna");
  const LineSettings& line = Comp<LineSettings>("Line Settings");
  const Toggle& toggle = Comp<Toggle>("Canvas/Bucket Toggle");
  ASSERT_FALSE(toggle.isOn());
  const int savesBefore = prefs->saves;

  Tap("Canvas/Bucket");
  EXPECT_EQ(line.currentBrush()->name, c.switches ? "Bucket Tool" : "Round Brush");
  EXPECT_EQ(toggle.isOn(), c.switches);
  EXPECT_EQ(Get(w->prefs(), kLine), c.switches ? "Bucket Tool" : (c.stored ? c.stored : ""));
  EXPECT_EQ(prefs->saves - savesBefore, c.switches ? 1 : 0) << "the choice is saved at once";
}

INSTANTIATE_TEST_SUITE_P(Stored, BucketGate,
                         ::testing::Values(GateCase{"nothing", nullptr, true},
                                           GateCase{"round", "Round Brush", true},
                                           GateCase{"crayon", "Crayon", true},
                                           GateCase{"ink", "Ink Tool", false},
                                           GateCase{"bucket", "Bucket Tool", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ColouringWorld, BrushButtonsSetAndRememberTheBrushWhichThenGatesTheFillTool) {
  Load("buku mewarna");
  LineSettings& line = Comp<LineSettings>("Line Settings");
  Tap("Canvas/Crayon");
  EXPECT_EQ(line.currentBrush()->name, "Crayon");
  EXPECT_EQ(Get(w->prefs(), kLine), "Crayon");
  Tap("Canvas/Ink");
  EXPECT_EQ(line.currentBrush()->name, "Ink Tool");
  EXPECT_EQ(Get(w->prefs(), kLine), "Ink Tool");
  EXPECT_EQ(prefs->saves, 2);

  Tap("Canvas/Bucket");
  EXPECT_EQ(line.currentBrush()->name, "Ink Tool") << "the ink brush holds";
  EXPECT_FALSE(Comp<Toggle>("Canvas/Bucket Toggle").isOn());

  // The choice outlives the scene: opened again, the gate still holds.
  ASSERT_TRUE(w->scenes().LoadNow("buku mewarna"));
  Steps(1);
  Tap("Canvas/Bucket");
  EXPECT_EQ(Comp<LineSettings>("Line Settings").currentBrush()->name, "Round Brush");
}

TEST_F(ColouringWorld, SizeButtonSetsTheStrokeScale) {
  Load("buku mewarna");
  Tap("Canvas/Size");
  EXPECT_FLOAT_EQ(Comp<LineSettings>("Line Settings").scale, 2.5f);
  EXPECT_TRUE(Logged("Scale size = 2.5"));
}

TEST_F(ColouringWorld, ControlsWithoutWhatTheyNeedSaySoAndDoNothing) {
  Load("buku menulis");
  EXPECT_TRUE(LoggedContaining("ChangeScaleOnClickController on 'Size': no lineSettings"));
  EXPECT_TRUE(Logged("you have to provide link to the Canvas for this component"));
  w->log().Clear();
  Tap("Canvas/Size");
  Tap("Canvas/Undo");
  EXPECT_FLOAT_EQ(Comp<LineSettings>("Line Settings").scale, 1);
  EXPECT_TRUE(w->log().lines().empty()) << w->log().lines().front();
}

// The fill sound: only a mouse press on the page with the fill tool, never a finger.
struct SoundCase {
  const char* label;
  bool bucket;  // the fill tool is the current brush
  bool finger;  // a tap with a finger instead of the mouse
  bool overUI;  // on a button instead of the page
  bool flag;    // flagPlayAudio
  bool plays;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.label; }

class FillSound : public ColouringWorld, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(FillSound, PlaysForAMousePressOnThePageWithTheFillTool) {
  const SoundCase& c = GetParam();
  Load("buku mewarna");
  if (c.bucket) Comp<LineSettings>("Line Settings").SetBrush(Brush::Preset("Bucket Tool"));
  Comp<MewarnaMenulisAudio>("Audio").flagPlayAudio = c.flag;
  const Vector2 at =
      c.overUI ? Comp<RectTransform>("Canvas/Redo").ScreenRect().center() : kPageCentre;
  w->log().Clear();
  if (c.finger) {
    FingerTap(at);
  } else {
    Click(at);
  }
  EXPECT_EQ(Logged("brush is click"), c.plays);
  EXPECT_EQ(Playing(), c.plays ? std::vector<std::string>{"fill"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Presses, FillSound,
    ::testing::Values(SoundCase{"mouse_fill", true, false, false, true, true},
                      SoundCase{"finger_fill", true, true, false, true, false},
                      SoundCase{"mouse_on_a_button", true, false, true, true, false},
                      SoundCase{"mouse_round_brush", false, false, false, true, false},
                      SoundCase{"sound_switched_off", true, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ColouringWorld, TheFingerTapStillFillsWhileStayingQuiet) {
  Load("buku mewarna");
  Comp<LineSettings>("Line Settings").SetBrush(Brush::Preset("Bucket Tool"));
  FingerTap(kPageCentre);
  EXPECT_TRUE(Comp<ColoringCanvas>("Page").HasUndo()) << "the page was filled";
  EXPECT_TRUE(Playing().empty());
}

TEST_F(ColouringWorld, TheToggleBackgroundHidesWhileOnFromTheFirstChange) {
  Load("buku mewarna");
  Toggle& toggle = Comp<Toggle>("Canvas/Bucket Toggle");
  SceneObject& background = Obj("Canvas/Bucket Toggle/Background");
  // Nothing changes before the first change: the background shows though the toggle is set on.
  toggle.SetIsOnWithoutNotify(true);
  Steps(2);
  EXPECT_TRUE(background.activeSelf());

  Tap("Canvas/Bucket Toggle");  // off
  EXPECT_FALSE(toggle.isOn());
  EXPECT_TRUE(background.activeSelf());
  Tap("Canvas/Bucket Toggle");  // on again
  EXPECT_TRUE(toggle.isOn());
  EXPECT_FALSE(background.activeSelf());
  Tap("Canvas/Bucket");  // switching the tool turns it on: no change, nothing moves
  EXPECT_FALSE(background.activeSelf());
  Tap("Canvas/Bucket Toggle");  // the check mark takes the tap while the background is hidden
  EXPECT_FALSE(toggle.isOn());
  EXPECT_TRUE(background.activeSelf());
}

TEST_F(ColouringWorld, FullScreenButtonFlipsTheModeAtTheSameSize) {
  Load("buku mewarna");
  Screen& screen = w->screen();
  const auto revision = screen.revision();
  Tap("Canvas/Full Screen");
  EXPECT_TRUE(screen.fullScreen());
  EXPECT_EQ(screen.width(), 1280);
  EXPECT_EQ(screen.height(), 720);
  EXPECT_EQ(screen.revision(), revision + 1) << "the front end is asked to apply it";
  Tap("Canvas/Full Screen");
  EXPECT_FALSE(screen.fullScreen());
}

TEST_F(ColouringWorld, OpenSceneOpensItsSceneWithNoPageChosen) {
  Load("buku mewarna");
  PageDescription::Select(PageAt("pages/kotak.json"));
  Tap("Canvas/Menulis");
  Steps(1);
  ASSERT_EQ(w->scenes().activeSceneName(), "buku menulis");
  EXPECT_EQ(PageDescription::Selected(), nullptr);
  EXPECT_EQ(Comp<ColoringCanvas>("Page").page()->name, "bebas") << "the scene's default page";
}

}  // namespace
}  // namespace taman::colouringtest
