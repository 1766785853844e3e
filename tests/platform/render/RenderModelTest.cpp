/*
 * Checks what renderers hand to drawing, without drawing anything: the sorted render list, picture
 * sizes, line ends and text anchors, and how scene JSON fills those components. The first tests
 * build objects directly in a World. The RenderSceneTest ones send JSON through a temporary file
 * and the scene manager, then look objects up by name or search the returned error text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {
namespace {

TEST(RenderListTest, SortsByLayerThenOrderThenDepthAndSkipsWhatIsHidden) {
  World w;
  // Builds one renderer per call and returns it, so the expected order can be written as
  // addresses.
  auto add = [&](const char* name, const char* layer, int order, float z = 0,
                 SceneObject* parent = nullptr) -> WorldRenderer& {
    SceneObject& o = w.CreateObject(name, parent);
    o.SetLocalPosition({0, 0, z});
    auto& r = o.AddComponent<VectorRenderer>();
    r.sortingLayer = layer;
    r.orderInLayer = order;
    return r;
  };
  WorldRenderer& fish = add("Fish", "Default", 1);
  WorldRenderer& sea = add("Sea", "Background", 5);
  WorldRenderer& far = add("FarRock", "Default", 1, 3);
  WorldRenderer& spark = add("Spark", "Effects", -10);
  WorldRenderer& typo = add("Typo", "Defualt", 0);  // unknown layers sort as Default
  SceneObject& hidden = w.CreateObject("Hidden");
  add("UnderHidden", "Effects", 0, 0, &hidden);
  // Deactivating the parent after its child was added still hides the child, whose own renderer
  // stays enabled.
  hidden.SetActive(false);
  add("Off", "Effects", 0).SetEnabled(false);

  RenderList list;
  list.Collect(w);
  // The layer outranks the order: Sea comes first despite order 5 and Spark last despite -10. Typo
  // precedes the rocks and fish with order 0 against 1, and at equal order the larger z, FarRock
  // at 3, comes before Fish at 0.
  std::vector<WorldRenderer*> want = {&sea, &typo, &far, &fish, &spark};
  EXPECT_EQ(list.items(), want);
}

TEST(RenderModelTest, PictureSizeFollowsPixelsPerUnitOrTheGivenSize) {
  World w;
  auto& r = w.CreateObject("Card").AddComponent<VectorRenderer>();
  // With no picture and no size given there is nothing to measure, so the size is zero, not an
  // error.
  EXPECT_EQ(r.WorldSize(), (Vector2{0, 0}));
  r.picture = VectorPicture::Parse("<svg width='200' height='100'/>", "card.svg", nullptr);
  // The default is 100 pixels to a unit: 200 x 100 pixels become 2 x 1 units.
  EXPECT_EQ(r.WorldSize(), (Vector2{2, 1}));
  r.pixelsPerUnit = 50;
  EXPECT_EQ(r.WorldSize(), (Vector2{4, 2}));
  r.size = {3, 0};
  // A zero side means "not given" and is derived from the other: 3 * 100 / 200 = 1.5. With both
  // sides set, the picture's aspect no longer matters.
  EXPECT_EQ(r.WorldSize(), (Vector2{3, 1.5f})) << "one side given keeps the aspect";
  r.size = {3, 3};
  EXPECT_EQ(r.WorldSize(), (Vector2{3, 3}));
}

TEST(RenderModelTest, LineEndsInWorldOrLocalSpace) {
  World w;
  SceneObject& row = w.CreateObject("Row");
  row.SetPosition({1, 2, 0});
  auto& line = row.AddComponent<LineRenderer>();
  line.SetPosition(0, {-1, 0, 0});
  line.SetPosition(1, {4, 1, 0});
  line.SetPosition(2, {9, 9, 9});  // a two-point line has no third
  EXPECT_EQ(line.GetPosition(1), (Vector3{4, 1, 0}));
  EXPECT_EQ(line.WorldStart(), (Vector3{-1, 0, 0}));
  line.useWorldSpace = false;
  // The same stored points are now offset by the row's position (1, 2, 0): (-1, 0, 0) becomes (0,
  // 2, 0) and (4, 1, 0) becomes (5, 3, 0).
  EXPECT_EQ(line.WorldStart(), (Vector3{0, 2, 0}));
  EXPECT_EQ(line.WorldEnd(), (Vector3{5, 3, 0}));
}

TEST(RenderModelTest, TextAlignmentNamesItsAnchor) {
  World w;
  auto& text = w.CreateObject("Label").AddComponent<WorldText>();
  EXPECT_EQ(text.horizontal(), 0);
  EXPECT_EQ(text.vertical(), 0);
  text.alignment = WorldText::Alignment::upperLeft;
  // Horizontal runs from -1 at the left to 1 at the right, vertical from -1 at the bottom to 1 at
  // the top; 0 is the middle.
  EXPECT_EQ(text.horizontal(), -1);
  EXPECT_EQ(text.vertical(), 1);
  text.alignment = WorldText::Alignment::lowerRight;
  EXPECT_EQ(text.horizontal(), 1);
  EXPECT_EQ(text.vertical(), -1);
}

class RenderSceneTest : public ::testing::Test {
 protected:
  // The assets root is passed through Options when the world is constructed, hence the lambda
  // called in place. Picture paths in the scenes are relative to it.
  World world{[] {
    World::Options o;
    o.assetsRoot = TAMAN_TEST_DIR "/platform/render/assets";
    return o;
  }()};

  // Returns an empty string on success and the scene manager's last error otherwise. The process
  // id in the file name keeps test processes running side by side from overwriting each other's
  // scene.
  std::string Load(const std::string& json) {
    auto path = std::filesystem::temp_directory_path() /
                ("taman-render-scene-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile reads it.
    std::ofstream(path) << json;
    bool ok = world.scenes().LoadFile(path, "render");
    std::filesystem::remove(path);
    return ok ? std::string{} : world.scenes().lastError();
  }
};

TEST_F(RenderSceneTest, RenderersAreConfiguredFromTheScene) {
  ASSERT_EQ(Load(R"({"objects": [
    {"name": "Star", "components": [
      {"type": "VectorRenderer", "picture": "pictures/star.svg", "color": "#ff000080",
       "sortingLayer": "Foreground", "orderInLayer": 3, "pixelsPerUnit": 32, "flipX": true},
      {"type": "Animator", "defaultState": "idle",
       "states": [{"name": "idle", "frames": ["pictures/star.svg", "pictures/blob.svg"],
                   "frameRate": 4},
                  {"name": "happy", "tweens": ["happy"], "loop": false, "next": "idle"}],
       "transitions": [{"trigger": "cheer", "to": "happy"}]}]},
    {"name": "Label", "components": [
      {"type": "WorldText", "text": "Alif", "fontSize": 0.8, "font": "Scheherazade",
       "alignment": "upperRight", "orderInLayer": -1}]},
    {"name": "Join", "components": [
      {"type": "LineRenderer", "start": [0, 1], "end": [2, 3, 0], "width": 0.05}]},
    {"name": "Confetti", "components": [
      {"type": "ParticleSystem", "burstCount": 40, "lifetime": {"min": 1, "max": 2},
       "colors": ["#ff0000", [0, 1, 0]], "shape": "circle", "radius": 0.25,
       "look": "star", "gravity": 3, "playOnAwake": false}]}
  ]})"),
            "");
  auto* picture = world.Find("Star")->GetComponent<VectorRenderer>();
  ASSERT_NE(picture->picture, nullptr);
  EXPECT_EQ(picture->picture->width(), 64);
  // The scene's 32 pixels per unit apply: a width of 64 gives 2 units, and 1.5 units correspond to
  // a height of 48.
  EXPECT_EQ(picture->WorldSize(), (Vector2{2, 1.5f}));
  EXPECT_EQ(picture->sortingLayer, "Foreground");
  EXPECT_EQ(picture->orderInLayer, 3);
  EXPECT_TRUE(picture->flipX);
  // The last two hex digits of the colour are alpha: 80 in hex is 128 of 255.
  EXPECT_FLOAT_EQ(picture->color.a, 128 / 255.0f);

  auto* animator = world.Find("Star")->GetComponent<Animator>();
  ASSERT_EQ(animator->states.size(), 2u);
  EXPECT_EQ(animator->states[0].frames.size(), 2u);
  EXPECT_EQ(animator->states[1].next, "idle");
  EXPECT_EQ(animator->transitions[0].trigger, "cheer");

  auto* text = world.Find("Label")->GetComponent<WorldText>();
  EXPECT_EQ(text->text, "Alif");
  EXPECT_EQ(text->font, "Scheherazade");
  EXPECT_EQ(text->alignment, WorldText::Alignment::upperRight);

  auto* line = world.Find("Join")->GetComponent<LineRenderer>();
  // The scene gives only two numbers for the start, so z is filled in as 0.
  EXPECT_EQ(line->start, (Vector3{0, 1, 0}));
  EXPECT_FLOAT_EQ(line->width, 0.05f);

  auto* ps = world.Find("Confetti")->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->burstCount, 40);
  EXPECT_EQ(ps->lifetime.max, 2);
  ASSERT_EQ(ps->colors.size(), 2u);
  // A colour may also be an array; with three numbers its alpha becomes 1.
  EXPECT_EQ(ps->colors[1], (Color{0, 1, 0, 1}));
  EXPECT_EQ(ps->shape, ParticleSystem::Shape::circle);
  EXPECT_EQ(ps->look, ParticleSystem::Look::star);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderSceneTest, BadRenderDataIsRefusedWithItsPlace) {
  struct Case {
    const char* components;
    const char* error;
  };
  // Each entry pairs one faulty component with a piece of text that the error must contain, such
  // as the missing path, the field name or the unknown state.
  const Case cases[] = {
      {R"({"type": "VectorRenderer", "picture": "pictures/none.svg"})", "pictures/none.svg"},
      {R"({"type": "VectorRenderer", "picture": 5})", "picture path"},
      {R"({"type": "ParticleSystem", "lifetime": {"min": 3, "max": 1}})", "min above its max"},
      {R"({"type": "ParticleSystem", "shape": "cube"})", "enumerator"},
      {R"({"type": "Animator", "states": [{"name": "a", "next": "b"}]})", "'b'"},
      {R"({"type": "WorldText", "fontSize": 0})", "fontSize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    const std::string error =
        Load(std::string(R"({"objects": [{"name": "X", "components": [)") + c.components + "]}]}");
    // A scene that loads by mistake also fails here, since Load then returns an empty string, in
    // which none of the expected texts can be found.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace taman
