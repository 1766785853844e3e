/*
 * Builds one tile per activity manifest under a grid object and keeps that grid fitted to the
 * canvas. Awake walks the scene list, has each manifest parsed and checked, then clones and
 * dresses the matching template; a manifest or template that fails the checks costs its own tile
 * and a log line. Start then runs Fit, and Update runs it again when the canvas size differs from
 * the last one fitted. Fit works from the layout captured on its first complete run, so repeated
 * fits do not compound.
 */
#include "shell/ActivityTiles.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/Assets.hpp"
#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "shell/ActivityTilesFit.hpp"
#include "shell/LoadScene.hpp"

namespace taman {

namespace {

// A manifest is read with the scene codecs, so its errors read as a scene's do: file, path, what
// was expected and what was found. It holds values only.
class ManifestContext : public LoadContext {
 public:
  // file_ is inherited, so it is assigned in the body; an initializer list can name only this
  // class's own members and its bases.
  ManifestContext(World& world, std::string file) : world_(world) { file_ = std::move(file); }
  [[nodiscard]] World& world() override { return world_; }
  [[nodiscard]] SceneObject* ResolveObject(std::string_view) override {
    Fail("a value, not a reference to an object");
  }
  [[nodiscard]] ObjectTemplate ResolveTemplate(std::string_view) override {
    Fail("a value, not a template");
  }

 private:
  World& world_;
};

// The complete set of keys a tile may hold. A new look has to be added here as well as in
// ReadLooks, or ReadActivityTile rejects the manifest using it.
constexpr std::string_view kTileKeys[] = {"picture",   "text",     "color",
                                          "textColor", "fontSize", "shrinkToFit"};
// Refused beside a picture. "color" is not among them because it tints the panel, which both kinds
// of tile have.
constexpr std::string_view kTextLooks[] = {"textColor", "fontSize", "shrinkToFit"};

// The name scripts and tests find a tile by: "Seret & Lepas" is SeretLepas.
std::string ObjectNameOf(std::string_view title) {
  // Only ASCII letters and digits survive, so the result can be empty, and ReadActivityTile then
  // falls back to the folder's name.
  std::string name;
  for (char c : title)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
  return name;
}

// A missing key leaves `out` unset, which keeps the template's look. A key that is present, even
// as null, goes to the codec.
template <class T>
void ReadOptional(const Json& tile, std::string_view key, std::optional<T>& out, LoadContext& ctx) {
  const auto it = tile.find(key);
  if (it == tile.end()) return;
  LoadContext::Scope s(ctx, key);
  T value{};
  FieldCodec<T>::Read(*it, value, ctx);
  out = value;
}

// Needs exactly one of "picture" and "text" to be present, as ReadActivityTile checks first:
// indexing a const Json requires the key to exist.
void ReadLooks(const Json& t, ActivityTile& tile, LoadContext& ctx) {
  ReadOptional(t, "color", tile.color, ctx);
  if (t.contains("picture")) {
    {
      LoadContext::Scope s(ctx, "picture");
      // null would be a tile with no icon at all.
      if (t["picture"].is_null())
        ctx.Fail("a picture tile needs a picture path (\"pictures/name.svg\")");
      FieldCodec<VectorPictureRef>::Read(t["picture"], tile.picture, ctx);
    }
    // The picture scope has closed by now, so the error path names the offending look itself.
    for (std::string_view key : kTextLooks)
      if (t.contains(key)) {
        LoadContext::Scope k(ctx, key);
        ctx.Fail("a look of a text tile; this tile shows a picture");
      }
    return;
  }
  {
    LoadContext::Scope s(ctx, "text");
    FieldCodec<std::string>::Read(t["text"], tile.text, ctx);
    if (tile.text.empty()) ctx.Fail("a text to show", t["text"]);
  }
  ReadOptional(t, "textColor", tile.textColor, ctx);
  ReadOptional(t, "fontSize", tile.fontSize, ctx);
  if (tile.fontSize && *tile.fontSize <= 0) {
    LoadContext::Scope s(ctx, "fontSize");
    ctx.Fail("a size above 0", t["fontSize"]);
  }
  ReadOptional(t, "shrinkToFit", tile.shrinkToFit, ctx);
}

// False when the template lacks a part the tile needs.
bool Dress(SceneObject& made, const ActivityTile& tile, const std::string& scene,
           const Ref<LoadScene>& loadScene) {
  SceneObject* icon = made.Find("Icon");
  SceneObject* label = made.Find("Label");
  Text* labelText = label ? label->GetComponent<Text>() : nullptr;
  Button* button = made.GetComponent<Button>();
  // Checked before the clone is touched. The icon's own component is checked later, so a false
  // return can leave a half-dressed clone, which Awake destroys.
  if (!icon || !labelText || !button) return false;
  made.SetName(tile.objectName);
  labelText->text = tile.title;
  // The panel is optional: without an Image on the tile's root, the colour is passed over.
  if (tile.color)
    if (Image* panel = made.GetComponent<Image>()) panel->color = *tile.color;
  if (tile.picture) {
    Image* image = icon->GetComponent<Image>();
    if (!image) return false;
    image->SetPicture(tile.picture);
  } else {
    Text* text = icon->GetComponent<Text>();
    if (!text) return false;
    text->text = tile.text;
    if (tile.textColor) text->color = *tile.textColor;
    if (tile.fontSize) text->fontSize = *tile.fontSize;
    if (tile.shrinkToFit) text->shrinkToFit = *tile.shrinkToFit;
  }
  // Captured by value because the listener outlives Awake's locals. The Ref is looked up at each
  // tap, so a tap does nothing once LoadScene is gone.
  button->onClick.AddListener([loadScene, scene] {
    if (LoadScene* l = loadScene.get()) l->GoToScene(scene);
  });
  return true;
}

}  // namespace

std::optional<ActivityTile> ReadActivityTile(World& world, const std::filesystem::path& manifest) {
  ManifestContext ctx(world, manifest.string());
  std::ifstream in(manifest);
  if (!in) ctx.Fail("cannot be read");
  // With exceptions off, bad JSON comes back as a discarded value and is reported through ctx;
  // Awake catches SceneError, not the parser's own exceptions.
  const Json j = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) ctx.Fail("not valid JSON");
  if (!j.is_object()) ctx.Fail("an object with a \"title\"", j);
  const auto t = j.find("tile");
  // Comes before the title check, so an activity without a tile needs no title.
  if (t == j.end() || t->is_null()) return std::nullopt;
  ActivityTile tile;
  {
    LoadContext::Scope s(ctx, "title");
    const auto title = j.find("title");
    if (title == j.end()) ctx.Fail("a title, which the tile shows as its label");
    FieldCodec<std::string>::Read(*title, tile.title, ctx);
    if (tile.title.empty()) ctx.Fail("a title, which the tile shows as its label", *title);
  }
  LoadContext::Scope s(ctx, "tile");
  if (!t->is_object()) ctx.Fail("an object with a \"picture\" or a \"text\"", *t);
  // Unknown keys are errors, so a misspelling such as "colour" is reported instead of being
  // silently ignored.
  for (auto it = t->begin(); it != t->end(); ++it)
    if (std::find(std::begin(kTileKeys), std::end(kTileKeys), it.key()) == std::end(kTileKeys)) {
      LoadContext::Scope k(ctx, it.key());
      ctx.Fail("a tile key (picture, text, color, textColor, fontSize, shrinkToFit)",
               Json(it.key()));
    }
  // Equal means both are present or both are missing.
  if (t->contains("picture") == t->contains("text"))
    ctx.Fail("a \"picture\" or a \"text\", one of the two", *t);
  ReadLooks(*t, tile, ctx);
  tile.objectName = ObjectNameOf(tile.title);
  // A title of "?!" in the folder seret-lepas gives "seretlepas"; if the folder name has no ASCII
  // letters or digits either, it is used unfiltered.
  if (tile.objectName.empty())
    tile.objectName = ObjectNameOf(manifest.parent_path().filename().string());
  if (tile.objectName.empty()) tile.objectName = manifest.parent_path().filename().string();
  return tile;
}

void ActivityTiles::Describe(TypeBuilder<ActivityTiles>& t) {
  t.Field("textTile", &ActivityTiles::textTile);
  t.Field("pictureTile", &ActivityTiles::pictureTile);
  t.Field("loadScene", &ActivityTiles::loadScene);
  t.Field("keepClear", &ActivityTiles::keepClear);
}
TAMAN_REGISTER_COMPONENT(ActivityTiles);

// keepClear is not required here: Fit simply has no rectangle to avoid when it is unset.
std::string ActivityTiles::CheckConfiguration() const {
  if (!textTile || !pictureTile) return "textTile and pictureTile: both tile templates are needed";
  if (!loadScene) return "loadScene: the LoadScene the tiles' taps call is needed";
  return {};
}

// The clones are made here, ahead of Start, because the Fit there counts the children.
void ActivityTiles::Awake() {
  std::size_t at = 0;  // the made tiles come before the hand-made ones, in the list's order
  for (const SceneManager::Entry& entry : world().scenes().sceneList()) {
    if (entry.folder.empty()) continue;
    const std::filesystem::path manifest =
        world().assets().Resolve(entry.folder + "/activity.json");
    if (manifest.empty()) continue;
    std::optional<ActivityTile> tile;
    try {
      tile = ReadActivityTile(world(), manifest);
    } catch (const SceneError& e) {
      std::string line = "home tiles: ";
      line += e.what();
      line += "; the tile of '";
      line += entry.name;
      line += "' is left out";
      world().log().Write(std::move(line));
      continue;
    }
    if (!tile) continue;
    const ObjectTemplate& shape = tile->picture ? pictureTile : textTile;
    SceneObject* made = shape.Instantiate(world(), &object());
    if (!made) continue;
    if (!Dress(*made, *tile, entry.name, loadScene)) {
      std::string line = "home tiles: the template '";
      line += shape.id();
      line += "' lacks an Icon with ";
      line += tile->picture ? "an Image" : "a Text";
      line += ", a Label with a Text or a Button";
      world().log().Write(std::move(line));
      world().Destroy(*made);
      continue;
    }
    // `at` advances only for tiles that are kept, so skipped ones leave no gap: if the second of
    // three fails, the others take 0 and 1.
    made->SetSiblingIndex(at++);
  }
}

void ActivityTiles::Start() { Fit(); }

void ActivityTiles::Update() {
  const auto* rt = GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (canvas && canvas->size() != fittedFor_) Fit();
}

// Writes only the values that differ. The components are used unchecked, since Fit has already
// established that both exist.
void ActivityTiles::Place(const Placement& p) {
  auto* rt = GetComponent<RectTransform>();
  auto* grid = GetComponent<GridLayoutGroup>();
  if (grid->constraintCount != p.columns) grid->constraintCount = p.columns;
  if (object().localScale() != p.scale) object().SetLocalScale(p.scale);
  if (rt->sizeDelta() != p.sizeDelta) rt->SetSizeDelta(p.sizeDelta);
  if (rt->anchoredPosition() != p.anchoredPosition) rt->SetAnchoredPosition(p.anchoredPosition);
}

void ActivityTiles::Fit() {
  auto* rt = GetComponent<RectTransform>();
  auto* grid = GetComponent<GridLayoutGroup>();
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!grid || !canvas || grid->constraint != GridLayoutGroup::Constraint::FixedColumnCount) return;
  // Captured once, before Place first runs. Capturing again after a fit at scale 0.5 would make
  // the shrunken grid the new baseline, and the next fit would shrink it further.
  if (!captured_) {
    scene_ = {rt->anchoredPosition(), rt->sizeDelta(), object().localScale(),
              grid->constraintCount};
    captured_ = true;
  }
  // Recorded ahead of the returns below, so a size at which the tiles do not fit is tried and
  // logged once, not on every Update.
  fittedFor_ = canvas->size();
  if (fitted_) Place(scene_);  // the scene's own area is where the fit starts from
  fitted_ = false;

  int count = 0;
  for (std::size_t i = 0; i < object().childCount(); ++i) {
    const SceneObject* ch = object().child(i);
    if (ch->activeInHierarchy() && !ch->destroyed() && ch->GetComponent<RectTransform>()) ++count;
  }
  const TileGridShape shape{grid->cellSize,
                            grid->spacing,
                            static_cast<float>(grid->padding.left),
                            static_cast<float>(grid->padding.right),
                            static_cast<float>(grid->padding.top),
                            static_cast<float>(grid->padding.bottom),
                            grid->childAlignment};
  // Read after the scene's placement is back, so this is the unfitted area.
  const Rect own = rt->CanvasRect();
  std::vector<Rect> clear;
  if (const RectTransform* c = keepClear.get()) clear.push_back(c->CanvasRect());
  // When the tiles fit at full scale in the scene's columns, the scene's layout stands.
  if (count == 0 || TilesFit(shape, own, clear, scene_.columns, 1, count)) return;

  // The spare length a screen of another shape gives, shared on both sides as the canvas
  // centres the reference area.
  const Vector2 size = canvas->size();
  // A canvas 2400 wide with a reference of 1920 gives 240 on each side; a narrower one gives 0.
  const Vector2 spare{std::max(0.0f, (size.x - canvas->referenceResolution.x) / 2),
                      std::max(0.0f, (size.y - canvas->referenceResolution.y) / 2)};
  // Widens the area by the spare length but keeps it on the canvas. With that 240, an area from
  // 340 to 2060 becomes 100 to 2300.
  const float x0 = std::max(0.0f, own.x - spare.x), y0 = std::max(0.0f, own.y - spare.y);
  const Rect area{x0, y0, std::min(size.x, own.x + own.width + spare.x) - x0,
                  std::min(size.y, own.y + own.height + spare.y) - y0};
  constexpr float kSmallest = 0.25f;  // below this a tile's label cannot be read at all
  const TileFit fit = FitTiles(shape, area, clear, count, scene_.columns, kSmallest);
  if (fit.columns == 0) {
    std::string line = "home tiles: ";
    line += std::to_string(count);
    line += " tiles do not fit in the grid's area; they keep the scene's layout";
    world().log().Write(std::move(line));
    return;
  }
  const Vector2 pivot = rt->pivot();
  // The anchored position moves the pivot, so the shift is measured between the two pivot points.
  // In that example a pivot of 0 moves by -240, while a pivot of 0.5 stays at 1200.
  const Vector2 movedBy{area.x + pivot.x * area.width - (own.x + pivot.x * own.width),
                        area.y + pivot.y * area.height - (own.y + pivot.y * own.height)};
  const float s = fit.scale;
  // The object is drawn at scale s, so its size must be the area divided by s to cover it: 2200 at
  // 0.5 needs 4400, which adds 2680 to a width of 1720.
  Place({scene_.anchoredPosition + movedBy,
         scene_.sizeDelta + Vector2{area.width / s - own.width, area.height / s - own.height},
         Vector3{scene_.scale.x * s, scene_.scale.y * s, scene_.scale.z}, fit.columns});
  // Tells the next Fit to put the scene's placement back before it measures.
  fitted_ = true;
}

}  // namespace taman
