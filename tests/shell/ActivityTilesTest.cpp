// Home's activity tiles are made from the activities' folders: one tile per manifest with a
// "tile", in the scene list's order, before the hand-made ones. A folder added beside the shipped
// ones (in a temporary asset folder laid over the shipped assets) gets its tile without any change
// to home.json; a manifest whose tile does not fit is named in the log and only its tile is lost.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/TempDir.hpp"
#include "ShellTestSupport.hpp"
#include "platform/Assets.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerRouter.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UIGraphic.hpp"

namespace taman::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kAssets = fs::path(TAMAN_SOURCE_DIR) / "assets";

// The tiles as home has always shown them, left to right and row by row.
const std::vector<std::string> kShippedTiles = {
    "HurufRumi",     "HurufJawi",  "Hijaiyah",    "Nombor",     "Warna",    "Perkataan",
    "SiapaSaya",     "PadanWarna", "HurufKecil",  "HurufBesar", "Padankan", "PadankanJawi",
    "PadankanHuruf", "SeretLepas", "KumpulHuruf", "Mewarna",    "Menulis",  "Kedai"};

// A world over a temporary asset folder first, then the shipped assets and the generated clips:
// what the temporary folder holds replaces or adds to what ships.
class HomeTiles : public ::testing::Test {
 protected:
  HomeTiles() : w(AssetsAt(dir.path().string())) {
    w.assets().AddRoot(kAssets);
    w.assets().AddRoot(TAMAN_GENERATED_DIR);
  }

  // The shipped scene list with `name` put in after `after` (at the end when empty).
  void ListWith(const std::vector<std::pair<std::string, std::string>>& added) {
    std::ifstream in(kAssets / "scenes" / "scenes.json");
    Json list = Json::parse(in);
    Json& scenes = list["scenes"];
    for (const auto& [name, after] : added) {
      auto at = scenes.end();
      for (auto it = scenes.begin(); it != scenes.end(); ++it)
        if (*it == after) at = it + 1;
      scenes.insert(at, name);
    }
    Write("scenes/scenes.json", list.dump());
  }
  void Activity(const std::string& name, const std::string& manifest) {
    Write("activities/" + name + "/scene.json", R"({"objects": [{"name": "Throwaway"}]})");
    Write("activities/" + name + "/activity.json", manifest);
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((dir.path() / relative).parent_path());
    std::ofstream(dir.path() / relative) << text;
  }
  void LoadHome() {
    std::string error;
    ASSERT_TRUE(w.scenes().LoadSceneList(&error)) << error;
    ASSERT_TRUE(w.scenes().LoadNow("home")) << w.scenes().lastError();
  }
  [[nodiscard]] std::vector<std::string> Tiles() const {
    std::vector<std::string> names;
    if (SceneObject* grid = w.Find("Canvas/Activities"))
      for (std::size_t i = 0; i < grid->childCount(); ++i) names.push_back(grid->child(i)->name());
    return names;
  }
  [[nodiscard]] std::vector<std::string> TileLogLines() {
    std::vector<std::string> out;
    for (const std::string& line : w.log().lines())
      if (line.rfind("home tiles:", 0) == 0) out.push_back(line);
    return out;
  }

  testkit::TempDir dir{"taman-home-tiles"};
  World w;
};

TEST_F(HomeTiles, TheShippedManifestsGiveHomeItsTilesInTheirOrder) {
  ListWith({});
  LoadHome();
  EXPECT_EQ(Tiles(), kShippedTiles);
  EXPECT_TRUE(TileLogLines().empty()) << TileLogLines().front();
  // A text tile and a picture tile with the looks their manifests give.
  SceneObject* jawi = w.Find("Canvas/Activities/HurufJawi");
  ASSERT_NE(jawi, nullptr);
  const Text* icon = jawi->Find("Icon")->GetComponent<Text>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->text, "ب");
  EXPECT_EQ(icon->fontSize, 46);
  EXPECT_EQ(jawi->Find("Label")->GetComponent<Text>()->text, "Huruf Jawi");
  EXPECT_NEAR(jawi->GetComponent<Image>()->color.r, 0xF8 / 255.0f, 1e-6);
  const Image* picture = w.Find("Canvas/Activities/Warna/Icon")->GetComponent<Image>();
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->picture, nullptr);
  EXPECT_EQ(w.Find("Canvas/Activities/Warna/Icon")->GetComponent<Text>(), nullptr);
}

TEST_F(HomeTiles, AThrowawayFolderGetsATileInItsPlaceAndATapOpensIt) {
  ListWith({{"zz cuba", "padan warna"}, {"zz lukis", ""}});
  Activity("zz cuba", R"({"title": "Cuba Baru", "tile": {"text": "Zz", "fontSize": 40,
      "textColor": "#102030FF", "color": "#405060FF"}, "decks": []})");
  Activity("zz lukis", R"({"title": "Lukis!", "tile": {"picture": "pictures/ui/brush.svg"}})");
  LoadHome();
  std::vector<std::string> expected = kShippedTiles;
  expected.insert(expected.begin() + 8, "CubaBaru");  // after Padan Warna, as in the list
  // Last in the list, yet before the shop: made tiles come before the hand-made ones.
  expected.insert(expected.end() - 1, "Lukis");
  EXPECT_EQ(Tiles(), expected);

  SceneObject* tile = w.Find("Canvas/Activities/CubaBaru");
  ASSERT_NE(tile, nullptr);
  const Text* icon = tile->Find("Icon")->GetComponent<Text>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->text, "Zz");
  EXPECT_EQ(icon->fontSize, 40);
  EXPECT_NEAR(icon->color.g, 0x20 / 255.0f, 1e-6);
  EXPECT_NEAR(tile->GetComponent<Image>()->color.b, 0x60 / 255.0f, 1e-6);
  EXPECT_EQ(tile->Find("Label")->GetComponent<Text>()->text, "Cuba Baru");
  // The picture tile keeps the template's colour and text looks it has no say in.
  SceneObject* lukis = w.Find("Canvas/Activities/Lukis");
  ASSERT_NE(lukis, nullptr);
  EXPECT_NE(lukis->Find("Icon")->GetComponent<Image>()->picture, nullptr);
  EXPECT_EQ(lukis->Find("Label")->GetComponent<Text>()->text, "Lukis!");

  // A tap asks for the scene at the end of the frame, as the hand-made tiles' bindings do.
  tile->GetComponent<Button>()->Press();
  EXPECT_EQ(w.scenes().activeSceneName(), "home");
  EXPECT_TRUE(w.scenes().loadPending());
  w.scenes().ApplyPendingLoad();
  EXPECT_EQ(w.scenes().activeSceneName(), "zz cuba");
  EXPECT_NE(w.Find("Throwaway"), nullptr);
  // Back home, the tiles are made again from the same folders.
  ASSERT_TRUE(w.scenes().LoadNow("home")) << w.scenes().lastError();
  EXPECT_EQ(Tiles(), expected);
  w.Find("Canvas/Activities/Lukis")->GetComponent<Button>()->Press();
  w.scenes().ApplyPendingLoad();
  EXPECT_EQ(w.scenes().activeSceneName(), "zz lukis");
}

TEST_F(HomeTiles, AFolderWithoutATileOrWithoutAManifestGetsNone) {
  ListWith({{"zz tanpa", "kenal nombor"}, {"zz kosong", "kenal nombor"}});
  Activity("zz tanpa", R"({"title": "Tanpa", "tile": null})");
  Write("activities/zz kosong/scene.json", R"({"objects": []})");
  LoadHome();
  EXPECT_EQ(Tiles(), kShippedTiles);
  EXPECT_TRUE(TileLogLines().empty()) << TileLogLines().front();
}

TEST_F(HomeTiles, ATileThatDoesNotFitIsNamedWithItsFieldAndTheOthersStay) {
  const struct {
    const char* manifest;
    const char* error;  // after "<manifest>: "
  } cases[] = {
      {R"({"title": "Cuba", "tile": {"text": "Zz", "fontSize": "big"}})",
       R"(/tile/fontSize: expected a whole number, found a string "big")"},
      {R"({"title": "Cuba", "tile": {"text": "Zz", "fontSize": 0}})",
       "/tile/fontSize: expected a size above 0, found a number 0"},
      {R"({"title": "Cuba", "tile": {"text": ""}})",
       R"(/tile/text: expected a text to show, found a string "")"},
      {R"({"title": "Cuba", "tile": {"picture": "pictures/tiada.svg"}})",
       "/tile/picture: no file 'pictures/tiada.svg' under the asset folders"},
      {R"({"title": "Cuba", "tile": {"picture": null}})",
       R"(/tile/picture: a picture tile needs a picture path ("pictures/name.svg"))"},
      {R"({"title": "Cuba", "tile": {"picture": "pictures/ui/brush.svg", "fontSize": 30}})",
       "/tile/fontSize: a look of a text tile; this tile shows a picture"},
      {R"({"title": "Cuba", "tile": {"text": "Zz", "picture": "pictures/ui/brush.svg"}})",
       R"(/tile: expected a "picture" or a "text", one of the two, found an object {"picture":"pictures/ui/brush.svg","text":"Zz"})"},
      {R"({"title": "Cuba", "tile": {"color": "#FFFFFF"}})",
       R"(/tile: expected a "picture" or a "text", one of the two, found an object {"color":"#FFFFFF"})"},
      {R"({"title": "Cuba", "tile": {"txt": "Zz"}})",
       R"(/tile/txt: expected a tile key (picture, text, color, textColor, fontSize, shrinkToFit), found a string "txt")"},
      {R"({"title": "Cuba", "tile": {"text": "Zz", "color": "merah"}})",
       R"x(/tile/color: expected a colour: [r, g, b(, a)] from 0 to 1, or "#RRGGBB(AA)", found a string "merah")x"},
      {R"({"title": "Cuba", "tile": "Zz"})",
       R"(/tile: expected an object with a "picture" or a "text", found a string "Zz")"},
      {R"({"tile": {"text": "Zz"}})", "/title: a title, which the tile shows as its label"},
      {R"({"title": 7, "tile": {"text": "Zz"}})", "/title: expected a string, found a number 7"},
      {R"({"title": "Cuba", "tile": {"text": "Zz")", "/: not valid JSON"},
  };
  ListWith({{"zz cuba", "kenal warna"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manifest);
    Activity("zz cuba", c.manifest);
    w.log().Clear();
    LoadHome();
    EXPECT_EQ(Tiles(), kShippedTiles);
    const std::string file = (dir.path() / "activities/zz cuba/activity.json").string();
    std::string line = "home tiles: ";
    line.append(file).append(": ").append(c.error).append("; the tile of 'zz cuba' is left out");
    EXPECT_EQ(TileLogLines(), std::vector<std::string>{line});
  }
}

// The window shapes the app is run at: its reference shape, a 4:3 one, a large one, a portrait one.
const std::pair<int, int> kSizes[] = {{1280, 720}, {800, 600}, {1920, 1080}, {720, 1280}};

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 0.5f;  // half a pixel: sharing an edge is not overlapping
  return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width &&
         a.y + kTouch < b.y + b.height && b.y + kTouch < a.y + a.height;
}

// Home with `extra` throwaway activities after the shipped ones, at a window size.
class HomeTilesFit : public HomeTiles {
 protected:
  // Home's prompt panels kept away, so each tap finds its tile free.
  HomeTilesFit() {
    w.prefs().SetInt("Total Review Counter", 2000000000);
    w.prefs().SetInt("Total Permainan Terbaru Counter", 2000000000);
  }
  std::vector<std::string> AddThrowaways(int extra) {
    std::vector<std::pair<std::string, std::string>> list;
    std::vector<std::string> tiles;
    for (int i = 1; i <= extra; ++i) {
      const std::string n = std::to_string(i);
      Activity("zz " + n, R"({"title": "Cuba )" + n + R"(", "tile": {"text": ")" + n + R"("}})");
      list.emplace_back("zz " + n, "");
      tiles.push_back("Cuba" + n);
    }
    ListWith(list);
    return tiles;
  }
  void Show(int width, int height) {
    w.screen().SetSize(width, height);
    w.Step(1.0f / 60);  // Start, then the layout the first frame draws
    Canvas::UpdateAllLayouts(w);
  }
  [[nodiscard]] Rect ScreenRectOf(const std::string& path) {
    SceneObject* o = w.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<RectTransform>()->ScreenRect() : Rect{};
  }
  // A finger down and up on a point, one frame each, as a child's tap.
  void TapAt(Vector2 at) {
    w.input().QueuePointerDown(at);
    w.Step(1.0f / 60);
    w.input().QueuePointerUp();
    w.Step(1.0f / 60);
  }
};

// Each tile lies on the screen, off the cat and the other tiles, is no smaller than a child can
// aim at, and is what takes a tap on its middle.
TEST_F(HomeTilesFit, ManyTilesAllFitBesideTheCatAtEveryWindowShape) {
  for (const int extra : {1, 4, 12}) {  // 19, 22 and 30 tiles
    SCOPED_TRACE(std::to_string(18 + extra) + " tiles");
    const std::vector<std::string> added = AddThrowaways(extra);
    LoadHome();
    std::vector<std::string> expected = kShippedTiles;
    expected.insert(expected.end() - 1, added.begin(), added.end());
    ASSERT_EQ(Tiles(), expected);
    for (const auto& [width, height] : kSizes) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
      Show(width, height);
      const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
      const Rect cat = ScreenRectOf("Canvas/Pelka");
      // 9 % of the short side for a tile's height (its width is near twice that): on a 10-inch
      // tablet about 1.2 cm by 2.3 cm, wider than a small child's fingertip.
      const float least = 0.09f * static_cast<float>(std::min(width, height));
      std::vector<Rect> seen;
      for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const Rect r = ScreenRectOf("Canvas/Activities/" + name);
        EXPECT_GE(r.x, screen.x);
        EXPECT_GE(r.y, screen.y);
        EXPECT_LE(r.x + r.width, screen.width + 0.01f);
        EXPECT_LE(r.y + r.height, screen.height + 0.01f);
        EXPECT_GE(r.height, least);
        EXPECT_GE(r.width, least);
        EXPECT_FALSE(Overlap(r, cat));
        for (const Rect& other : seen) EXPECT_FALSE(Overlap(r, other));
        seen.push_back(r);
        const UIGraphic* hit = w.pointer().GraphicAt(r.center());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->object().name(), name);
      }
      // A real tap on each new tile opens its activity, and one on the shop the shop.
      for (int i = 0; i < extra; ++i) {
        TapAt(ScreenRectOf("Canvas/Activities/" + added[static_cast<std::size_t>(i)]).center());
        EXPECT_EQ(w.scenes().activeSceneName(), "zz " + std::to_string(i + 1));
        ASSERT_TRUE(w.scenes().LoadNow("home")) << w.scenes().lastError();
        Show(width, height);
      }
    }
  }
}

// With the shipped tiles the grid is left as the scene file sets it, at every window shape.
TEST_F(HomeTilesFit, TheShippedTilesKeepTheScenesOwnGrid) {
  ListWith({});
  LoadHome();
  for (const auto& [width, height] : kSizes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Show(width, height);
    SceneObject* grid = w.Find("Canvas/Activities");
    ASSERT_NE(grid, nullptr);
    const auto* rt = grid->GetComponent<RectTransform>();
    EXPECT_EQ(grid->GetComponent<GridLayoutGroup>()->constraintCount, 5);
    EXPECT_EQ(grid->localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(rt->sizeDelta(), (Vector2{1180, 540}));
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{0, -70}));
  }
}

// Fitted at one shape, home is fitted again when the window takes another.
TEST_F(HomeTilesFit, AResizedWindowIsFittedAgain) {
  AddThrowaways(12);
  LoadHome();
  Show(1280, 720);
  const float small = ScreenRectOf("Canvas/Activities/Kedai").height;
  Show(720, 1280);
  const Rect kedai = ScreenRectOf("Canvas/Activities/Kedai");
  EXPECT_FALSE(Overlap(kedai, ScreenRectOf("Canvas/Pelka")));
  EXPECT_LE(kedai.y + kedai.height, 1280.0f);
  // Portrait has height to spare: the tiles keep their full size there (116 units at 0.5625).
  EXPECT_NEAR(kedai.height, 116 * 0.5625f, 0.01f);
  EXPECT_LT(small, 116.0f);
  Show(1280, 720);
  EXPECT_NEAR(ScreenRectOf("Canvas/Activities/Kedai").height, small, 0.01f);
}

// Tiles past what the area holds at a quarter of their size: the scene's grid is kept, and the
// log says why, rather than tiles no child could aim at.
TEST_F(HomeTilesFit, TooManyTilesKeepTheScenesGridAndAreNamedInTheLog) {
  AddThrowaways(400);
  LoadHome();
  Show(1280, 720);
  SceneObject* grid = w.Find("Canvas/Activities");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(grid->GetComponent<GridLayoutGroup>()->constraintCount, 5);
  EXPECT_EQ(TileLogLines(),
            std::vector<std::string>{"home tiles: 418 tiles do not fit in the grid's area; they "
                                     "keep the scene's layout"});
}

}  // namespace
}  // namespace taman::testing
