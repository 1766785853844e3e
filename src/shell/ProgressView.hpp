// ProgressView: what one child knows and how long they played, drawn by the app for a parent.
// For each set of the content (Jawi, Rumi, hijaiyah, numbers, colours, words) every item is a
// tile coloured by its Leitner box, from grey (not seen) to green (known); beneath, the minutes
// played on each of the last 14 days as bars. Built under its own rectangle from the content
// tables and the learning record; Show() draws it again for another child.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Assets;
class SceneObject;

struct ContentSet {
  std::string title;    // "Jawi"
  std::string table;    // "jawi": content/jawi.tsv, whose items the record names "jawi:<id>"
  int labelColumn = 0;  // the column shown on a tile
};

struct ContentItem {
  std::string id;
  std::string label;
};

// The sets the progress view shows, in order.
[[nodiscard]] const std::vector<ContentSet>& ProgressSets();
// The items of a content table's text: one a line after the header, '#' lines skipped.
[[nodiscard]] std::vector<ContentItem> ReadContentItems(std::string_view tableText,
                                                        int labelColumn);
// The colour of a tile in `box` (0 to 5).
[[nodiscard]] Color BoxColour(int box) noexcept;

class ProgressView : public Component {
 public:
  static void Describe(TypeBuilder<ProgressView>& t);

  static constexpr int kDays = 14;

  // Draws the view for `child` (a record id, "1" for the first child).
  void Show(std::string child);
  void Start() override;

  [[nodiscard]] const std::string& child() const noexcept { return child_; }

 private:
  void Clear();
  void BuildTiles(SceneObject& parent);
  void BuildChart(SceneObject& parent);

  std::string child_;
  Ref<SceneObject> content_;
  float tilesBottom_ = 0;  // where the chart starts, below the tiles and their key
};

}  // namespace taman
