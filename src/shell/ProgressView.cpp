/*
 * Draws one child's learning record as rows of coloured tiles with a bar chart below. Show()
 * discards the previous drawing and builds a new one under a single "Content" object, so one
 * Destroy() removes it all. BuildTiles() joins the content tables with the child's boxes and
 * leaves the height it used in tilesBottom_, from which BuildChart() places itself; it must run
 * first. Offsets are counted downwards as positive numbers and negated when a box is placed.
 */
#include "shell/ProgressView.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "learning/LearningRecord.hpp"
#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/TabTable.hpp"
#include "platform/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "shell/CornerLayout.hpp"
#include "shell/PlayTime.hpp"

namespace taman {

void ProgressView::Describe(TypeBuilder<ProgressView>&) {}
TAMAN_REGISTER_COMPONENT(ProgressView);

const std::vector<ContentSet>& ProgressSets() {
  // `table` serves twice, as the file name under content/ and as the set's part of the item ids in
  // the record. Changing it here alone would leave learnt items looking unseen. Nombor uses column
  // 0, so its ids are its labels.
  static const std::vector<ContentSet> sets = {
      {"Jawi", "jawi", 1},     {"Rumi", "rumi", 1},   {"Hijaiyah", "hijaiyah", 1},
      {"Nombor", "nombor", 0}, {"Warna", "warna", 1}, {"Perkataan", "kata", 1}};
  return sets;
}

std::vector<ContentItem> ReadContentItems(std::string_view text, int labelColumn) {
  std::vector<ContentItem> items;
  for (const auto& row : TabTable::Parse(text).rows) {
    // Relies on each parsed row having at least one cell. A row without an id is skipped, since no
    // record could be matched to it; a row without the label column shows its id.
    if (row[0].empty()) continue;
    const std::string* label = TabTable::Cell(row, labelColumn);
    items.push_back({row[0], label ? *label : row[0]});
  }
  return items;
}

Color BoxColour(int box) noexcept {
  // Warm to green as an item is learnt; no red, since box 1 is also every item just met.
  switch (box) {
    case 1:
      return {1.00f, 0.80f, 0.50f, 1};
    case 2:
      return {1.00f, 0.95f, 0.46f, 1};
    case 3:
      return {0.77f, 0.88f, 0.65f, 1};
    case 4:
      return {0.51f, 0.78f, 0.52f, 1};
    case 5:
      return {0.22f, 0.56f, 0.24f, 1};  // known
    // Box 0 stands for an item with no record, and any number outside 1 to 5 gets the same grey.
    default:
      return {0.88f, 0.88f, 0.88f, 1};  // not seen
  }
}

namespace {

using corner::Box;
using corner::kInk;
using corner::Label;

std::string ReadAsset(Assets& assets, std::string_view relative) {
  const auto file = assets.Resolve(relative);
  // An asset that is not found gives empty text, so one absent table does not stop the rest of the
  // view from being drawn.
  if (file.empty()) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

void ProgressView::Start() {
  // A child chosen through Show() before Start() is kept; otherwise the view opens on the record's
  // current child.
  if (child_.empty()) Show(LearningRecord::Of(world()).CurrentChild());
}

void ProgressView::Clear() {
  // At the end of the frame: Show() may run inside a button's tap.
  if (content_) world().Destroy(*content_);
  content_ = nullptr;
}

void ProgressView::Show(std::string child) {
  child_ = std::move(child);
  Clear();
  World& w = world();
  SceneObject& content = w.CreateObject("Content", &object());
  auto& rt = content.AddComponent<RectTransform>();
  rt.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The old content is still there until the frame ends, so for a moment two objects are called
  // "Content". Use content_ to reach the new one, not the name.
  content_ = content;
  BuildTiles(content);
  BuildChart(content);
}

void ProgressView::BuildTiles(SceneObject& parent) {
  World& w = world();
  const auto boxes = LearningRecord::Of(w).Boxes(child_);
  constexpr float kTile = 26, kGap = 3, kLabelWidth = 140;
  constexpr int kPerLine = 34;
  float y = 0;
  for (const ContentSet& set : ProgressSets()) {
    const auto items =
        ReadContentItems(ReadAsset(w.assets(), "content/" + set.table + ".tsv"), set.labelColumn);
    // The row's box is one tile high; when a set needs more lines, its tiles hang below the box
    // and `y` makes room for them.
    SceneObject& row =
        Box(w, parent, set.title, {0, -y}, {kLabelWidth + kPerLine * (kTile + kGap), kTile});
    int known = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      // An item the child has not met has no entry in the record and gets box 0.
      const auto found = boxes.find(ItemId(set.table, items[i].id));
      const int box = found == boxes.end() ? 0 : found->second.box;
      if (box >= leitner::kKnown) ++known;
      const float x = kLabelWidth + static_cast<float>(i % kPerLine) * (kTile + kGap);
      const float ty = static_cast<float>(i / kPerLine) * (kTile + kGap);
      SceneObject& tile = Box(w, row, items[i].id, {x, -ty}, {kTile, kTile});
      auto& img = tile.AddComponent<Image>();
      img.color = BoxColour(box);
      img.raycastTarget = false;
      Label(w, tile, "Label", items[i].label, 16, {1, 0}, {kTile - 2, kTile},
            TextAnchor::MiddleCenter);
    }
    // Written after the tiles because the count of known items is complete only then.
    Label(w, row, "Title",
          set.title + "  " + std::to_string(known) + "/" + std::to_string(items.size()), 22, {0, 0},
          {kLabelWidth - 8, kTile});
    // Rounds up: 34 items need (34 + 33) / 34 = 1 line and 35 need 2. An empty set still takes
    // one, so its title does not run into the next row.
    const int lines = std::max<int>(1, static_cast<int>((items.size() + kPerLine - 1) / kPerLine));
    y += static_cast<float>(lines) * (kTile + kGap) + 4;
  }
  tilesBottom_ = y + 8;
  // The key to the colours, beside the chart.
  static const char* kNames[] = {"belum dilihat", "kotak 1", "kotak 2",
                                 "kotak 3",       "kotak 4", "sudah tahu"};
  // The chart ends at 140 + 14 * 48 = 812, so a key starting at 880 stays clear of it. Widening
  // the bars or adding days uses up that gap.
  SceneObject& legend = Box(w, parent, "Legend", {880, -tilesBottom_}, {250, 6 * 20});
  for (int b = 0; b <= 5; ++b) {
    const float ly = static_cast<float>(b) * 20;
    auto& swatch =
        Box(w, legend, "Box" + std::to_string(b), {0, -ly}, {18, 18}).AddComponent<Image>();
    swatch.color = BoxColour(b);
    swatch.raycastTarget = false;
    Label(w, legend, "Name" + std::to_string(b), kNames[b], 18, {26, -ly + 2}, {220, 22});
  }
}

void ProgressView::BuildChart(SceneObject& parent) {
  World& w = world();
  const auto days = LearningRecord::Of(w).PlayTimeByDay(child_, kDays, Today(w));
  // The scale covers at least 10 minutes, so a short day does not fill the chart and the division
  // below is never by zero. Seconds round up: 1 second counts as 1 minute, 61 as 2.
  int most = 10;
  for (const PlayDay& d : days) most = std::max(most, (d.seconds + 59) / 60);
  constexpr float kHeight = 70, kBar = 36, kStep = 48, kLeft = 140;
  const float top = tilesBottom_;
  Label(w, parent, "ChartTitle", "Minit main sehari", 22, {0, -(top + 30)}, {kLeft - 8, 50});
  SceneObject& chart = Box(w, parent, "Chart", {kLeft, -top}, {kStep * kDays, kHeight + 50});
  for (std::size_t i = 0; i < days.size(); ++i) {
    const int minutes = (days[i].seconds + 59) / 60;
    // Two minutes on the 10-minute scale give 70 * 2 / 10 = 14. The minimum of 2 keeps a stub in
    // view on days without play.
    const float h =
        std::max(2.0f, kHeight * static_cast<float>(minutes) / static_cast<float>(most));
    const float x = static_cast<float>(i) * kStep;
    // The top moves down as the bar gets shorter, so all bars stand on the same line at 24 + 70 =
    // 94. A bar of 14 starts at 80, just where its 24-high minutes label, placed at 56, ends.
    SceneObject& bar =
        Box(w, chart, "Day" + std::to_string(i), {x, -(24 + kHeight - h)}, {kBar, h});
    auto& img = bar.AddComponent<Image>();
    img.color = minutes > 0 ? Color{0.40f, 0.73f, 0.42f, 1} : Color{0.84f, 0.80f, 0.78f, 1};
    img.raycastTarget = false;
    Label(w, chart, "Minutes" + std::to_string(i), std::to_string(minutes), 18,
          {x - 4, -(kHeight - h)}, {kBar + 8, 24}, TextAnchor::MiddleCenter);
    // The day of the month under its bar ("YYYY-MM-DD").
    const std::string& day = days[i].day;
    Label(w, chart, "Date" + std::to_string(i), day.size() >= 10 ? day.substr(8, 2) : day, 18,
          {x - 4, -(24 + kHeight + 2)}, {kBar + 8, 22}, TextAnchor::MiddleCenter);
  }
}

}  // namespace taman
