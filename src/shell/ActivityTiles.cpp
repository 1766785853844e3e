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
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "shell/LoadScene.hpp"

namespace taman {

namespace {

// A manifest is read with the scene codecs, so its errors read as a scene's do: file, path, what
// was expected and what was found. It holds values only.
class ManifestContext : public LoadContext {
 public:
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

constexpr std::string_view kTileKeys[] = {"picture",   "text",     "color",
                                          "textColor", "fontSize", "shrinkToFit"};
constexpr std::string_view kTextLooks[] = {"textColor", "fontSize", "shrinkToFit"};

// The name scripts and tests find a tile by: "Seret & Lepas" is SeretLepas.
std::string ObjectNameOf(std::string_view title) {
  std::string name;
  for (char c : title)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
  return name;
}

template <class T>
void ReadOptional(const Json& tile, std::string_view key, std::optional<T>& out, LoadContext& ctx) {
  const auto it = tile.find(key);
  if (it == tile.end()) return;
  LoadContext::Scope s(ctx, key);
  T value{};
  FieldCodec<T>::Read(*it, value, ctx);
  out = value;
}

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
  if (!icon || !labelText || !button) return false;
  made.SetName(tile.objectName);
  labelText->text = tile.title;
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
  const Json j = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) ctx.Fail("not valid JSON");
  if (!j.is_object()) ctx.Fail("an object with a \"title\"", j);
  const auto t = j.find("tile");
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
  for (auto it = t->begin(); it != t->end(); ++it)
    if (std::find(std::begin(kTileKeys), std::end(kTileKeys), it.key()) == std::end(kTileKeys)) {
      LoadContext::Scope k(ctx, it.key());
      ctx.Fail("a tile key (picture, text, color, textColor, fontSize, shrinkToFit)",
               Json(it.key()));
    }
  if (t->contains("picture") == t->contains("text"))
    ctx.Fail("a \"picture\" or a \"text\", one of the two", *t);
  ReadLooks(*t, tile, ctx);
  tile.objectName = ObjectNameOf(tile.title);
  if (tile.objectName.empty())
    tile.objectName = ObjectNameOf(manifest.parent_path().filename().string());
  if (tile.objectName.empty()) tile.objectName = manifest.parent_path().filename().string();
  return tile;
}

void ActivityTiles::Describe(TypeBuilder<ActivityTiles>& t) {
  t.Field("textTile", &ActivityTiles::textTile);
  t.Field("pictureTile", &ActivityTiles::pictureTile);
  t.Field("loadScene", &ActivityTiles::loadScene);
}
TAMAN_REGISTER_COMPONENT(ActivityTiles);

std::string ActivityTiles::CheckConfiguration() const {
  if (!textTile || !pictureTile) return "textTile and pictureTile: both tile templates are needed";
  if (!loadScene) return "loadScene: the LoadScene the tiles' taps call is needed";
  return {};
}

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
    made->SetSiblingIndex(at++);
  }
}

}  // namespace taman
