// ActivityTiles: home's activity tiles, made at load from the activities' own folders. For each
// scene of the list that has a folder whose activity.json gives a "tile", in the list's order,
// one clone of a tile template is put before the object's hand-made children: named after the
// title, its Label showing the title, its Icon the tile's text or picture, and a tap opening the
// activity through LoadScene.GoToScene, as a hand-made tile's binding does. A manifest that does
// not fit is named in the log with the field at fault, and its tile is left out.
// When the tiles outnumber the grid's room beside `keepClear` (the cat), the grid is drawn
// smaller as a whole, over the screen's spare length too, with the column count that lets the
// tiles be largest; it is fitted again when the canvas changes shape.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class LoadScene;
class RectTransform;
class World;

// What an activity's manifest says of its tile. Unset looks keep the template's own.
struct ActivityTile {
  std::string title;
  std::string objectName;  // the tile's object: the title's letters and digits
  std::string text;        // a text tile's icon, or empty for a picture tile
  VectorPictureRef picture;
  std::optional<Color> color;      // the tile's panel
  std::optional<Color> textColor;  // a text icon's colour
  std::optional<int> fontSize;
  std::optional<bool> shrinkToFit;
};

// Reads `manifest` (an activity.json). Nothing when it gives no tile; throws SceneError naming
// the file and the field when its tile or title does not fit.
std::optional<ActivityTile> ReadActivityTile(World& world, const std::filesystem::path& manifest);

class ActivityTiles : public Component {
 public:
  static void Describe(TypeBuilder<ActivityTiles>& t);

  ObjectTemplate textTile;       // a tile whose child "Icon" carries a Text
  ObjectTemplate pictureTile;    // a tile whose child "Icon" carries an Image
  Ref<LoadScene> loadScene;      // what the tiles' taps call
  Ref<RectTransform> keepClear;  // a rectangle no tile may cover, or none

  void Awake() override;
  void Start() override;
  void Update() override;
  [[nodiscard]] std::string CheckConfiguration() const override;

  // Lays the tiles out again for the canvas as it is now.
  void Fit();

 private:
  struct Placement {
    Vector2 anchoredPosition, sizeDelta;
    Vector3 scale;
    int columns = 0;
  };
  void Place(const Placement& p);

  Placement scene_;  // as the scene file set the grid
  bool captured_ = false, fitted_ = false;
  Vector2 fittedFor_;  // the canvas size of the last Fit
};

}  // namespace taman
