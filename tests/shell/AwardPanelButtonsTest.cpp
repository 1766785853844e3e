// The award panels of the shipped games end in two buttons, play again and home: each answers a
// tap with a sound and a press the child can see, then opens its scene, and both sit inside the
// panel, clear of the stars and of each other, on a wide, a squarer and a large screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestSupport.hpp"
#include "platform/Assets.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Rect.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"

namespace taman::testing {
namespace {

struct AwardScene {
  const char* scene;
  const char* panel;               // the panel's path
  std::vector<const char*> stars;  // what the panel shows above the buttons
  bool onCanvas;                   // a UI panel; otherwise drawn in the world
};
void PrintTo(const AwardScene& c, std::ostream* os) { *os << c.scene; }

const std::vector<const char*> kSlots{"Slot0", "Slot1", "Slot2"};
const std::vector<const char*> kHolders{"Holder0", "Holder1", "Holder2"};

const AwardScene kScenes[] = {
    {"siapa saya", "Canvas/PanelGameOver", kSlots, true},
    {"padan warna", "Canvas/PanelGameOver", kSlots, true},
    {"huruf besar", "Canvas/PanelGameOver", kSlots, true},
    {"huruf kecil", "Canvas/PanelGameOver", kSlots, true},
    {"padankan perkataan", "Panel", kHolders, false},
    {"padankan rumi jawi", "Panel", kHolders, false},
    {"padankan huruf", "Panel", kHolders, false},
    {"seret dan lepas", "Panel", {"StarRow/Star0", "StarRow/Star1", "StarRow/Star2"}, false},
};

class AwardPanelButtons : public ::testing::TestWithParam<AwardScene> {
 protected:
  AwardPanelButtons() : w(AssetsAt(TAMAN_SOURCE_DIR "/assets")) {
    w.assets().AddRoot(TAMAN_GENERATED_DIR);
    std::string error;
    EXPECT_TRUE(w.scenes().LoadSceneList(&error)) << error;
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }
  // Opens the game and shows its panel as the award does (the stars too, to measure them).
  SceneObject& OpenPanel() {
    const AwardScene& c = GetParam();
    EXPECT_TRUE(w.scenes().LoadNow(c.scene)) << w.scenes().lastError();
    Steps(1);
    SceneObject* panel = FindAny(w, c.panel);
    if (!panel) throw std::runtime_error(std::string("no panel ") + c.panel);
    panel->SetActive(true);
    for (std::size_t i = 0; i < panel->childCount(); ++i) panel->child(i)->SetActive(true);
    Steps(1);
    return *panel;
  }
  SceneObject& Part(SceneObject& panel, const char* name) {
    SceneObject* o = panel.Find(name);
    if (!o) throw std::runtime_error(std::string("no ") + name + " on the panel");
    return *o;
  }

  // Where a part of the panel is drawn, in screen pixels.
  Rect OnScreen(SceneObject& o) {
    if (auto* rect = o.GetComponent<RectTransform>()) return rect->ScreenRect();
    const Camera& camera = Camera::Main(w);
    auto* drawn = o.GetComponent<VectorRenderer>();
    if (!drawn) throw std::runtime_error(o.name() + " draws nothing");
    const Vector3 half{drawn->size.x * o.lossyScale().x / 2, drawn->size.y * o.lossyScale().y / 2,
                       0};
    const Vector3 a = camera.WorldToScreenPoint(o.position() - half);
    const Vector3 b = camera.WorldToScreenPoint(o.position() + half);
    return Rect::Bounds({a, b, Vector3{a.x, b.y, 0}, Vector3{b.x, a.y, 0}});
  }
  float Scale(SceneObject& o) { return o.localScale().x; }

  // A sound has started for the tap: a one-shot object playing the button's clip.
  bool PopSounding() {
    for (const auto& root : w.roots())
      if (root->name() == "TempAudio" && root->life().Alive())
        if (auto* source = root->GetComponent<SoundSource>())
          if (source->isPlaying() && source->clip &&
              source->clip->name().find("pop") != std::string::npos)
            return true;
    return false;
  }

  // Press over the button, look at it held, release: the sound starts with the tap, and the
  // game goes only a moment later (a fifth of a second at least), so the sound is heard.
  void Press(SceneObject& button) {
    const Vector2 at = OnScreen(button).center();
    const float rest = Scale(button);
    w.input().QueuePointerDown(at);
    Steps(1);
    EXPECT_NE(Scale(button), rest) << button.name() << " shows no press";
    w.input().QueuePointerUp();
    Steps(1);
    EXPECT_TRUE(PopSounding()) << button.name() << " made no sound";
    const Ref<SceneObject> pressed(&button);
    int frames = 0;
    while (pressed && frames < 120) {
      Steps(1);
      ++frames;
    }
    EXPECT_FALSE(pressed) << button.name() << " opened nothing";
    EXPECT_GE(frames, 12) << button.name() << " left before its sound was heard";
  }

  World w;
};

TEST_P(AwardPanelButtons, PlayAgainOpensTheSameGameAfreshAndHomeGoesHome) {
  const AwardScene& c = GetParam();
  SceneObject& first = OpenPanel();
  const Ref<SceneObject> oldPanel(&first);
  Press(Part(first, "PlayAgain"));
  EXPECT_EQ(w.scenes().activeSceneName(), c.scene);
  EXPECT_FALSE(oldPanel);  // a new game, not the same one left open
  SceneObject* fresh = FindAny(w, c.panel);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->activeSelf());

  SceneObject& again = OpenPanel();
  Press(Part(again, "Home"));
  EXPECT_EQ(w.scenes().activeSceneName(), "home");
}

TEST_P(AwardPanelButtons, SitInsideThePanelClearOfTheStarsAndEachOther) {
  for (const auto& [width, height] : {std::pair{1280, 720}, {800, 600}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    w.screen().SetSize(width, height);
    SceneObject& panel = OpenPanel();
    const Rect box = OnScreen(panel);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.max().x, static_cast<float>(width) + 0.5f);
    EXPECT_LE(box.max().y, static_cast<float>(height) + 0.5f);
    const Rect again = OnScreen(Part(panel, "PlayAgain"));
    const Rect home = OnScreen(Part(panel, "Home"));
    for (const Rect& b : {again, home}) {
      EXPECT_TRUE(box.Contains(b.min()) && box.Contains(b.max())) << "a button leaves the panel";
      // Big enough for a small finger: at least a tenth of the screen's height.
      EXPECT_GE(b.height, static_cast<float>(height) / 10);
      for (const char* star : GetParam().stars) {
        const Rect s = OnScreen(Part(panel, star));
        EXPECT_TRUE(b.y >= s.max().y || b.max().y <= s.y) << "a button covers " << star;
      }
    }
    EXPECT_TRUE(again.max().x <= home.x || home.max().x <= again.x) << "the buttons overlap";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, AwardPanelButtons, ::testing::ValuesIn(kScenes),
                         [](const auto& info) {
                           std::string name = info.param.scene;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace taman::testing
