// The progress view: the content tables read as the view reads them, and the tiles and bars it
// draws from a child's record.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CornerTestKit.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "shell/PlayTime.hpp"
#include "shell/ProgressView.hpp"

namespace taman::testing {
namespace {

// Checks the progress view at two levels. The table tests hand ReadContentItems plain text, first
// a small table written here and then the shipped ones, without drawing a view. The drawn test
// fills the record with answers and play time, loads the scene through MakeView, calls Show for a
// child, runs one frame and reads the tiles and chart back by object path, so renaming an object
// in the view breaks its lookups.
TEST(ProgressViewTables, ItemsAreTheRowsAfterTheHeader) {
  const std::string table =
      "# a comment, then the header\r\n"
      "id\tletter\tname\r\n"
      "alif\tا\talif\r\n"
      "\n"
      "# between rows\n"
      "ba\tب\n"
      "ta\n";
  // The column counts from zero, so 1 picks "letter". Two comments, the header and the blank line
  // drop out, which leaves three rows, whether a line ends in CRLF or LF.
  const auto items = ReadContentItems(table, 1);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, "alif");
  EXPECT_EQ(items[0].label, "ا");
  EXPECT_EQ(items[1].label, "ب");
  EXPECT_EQ(items[2].label, "ta") << "a row without the column shows its id";
  EXPECT_TRUE(ReadContentItems("", 1).empty());
  EXPECT_TRUE(ReadContentItems("id\tletter\n", 1).empty());
}

TEST(ProgressViewTables, EveryShippedSetHasItsItems) {
  World w(AssetsAt(TAMAN_SOURCE_DIR "/assets"));
  for (const ContentSet& set : ProgressSets()) {
    const auto file = w.assets().Resolve("content/" + set.table + ".tsv");
    // Stops the test here, since a missing table would otherwise read as empty text and seem to be
    // a short one.
    ASSERT_FALSE(file.empty()) << set.table;
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_GE(ReadContentItems(s.str(), set.labelColumn).size(), 10u) << set.title;
  }
}

TEST(ProgressViewBoxes, EachBoxHasAColourOfItsOwn) {
  // Six boxes, 0 to 5, make 15 pairs; b starts above a, so no colour is compared with itself.
  for (int a = 0; a <= 5; ++a)
    for (int b = a + 1; b <= 5; ++b) {
      const Color ca = BoxColour(a), cb = BoxColour(b);
      EXPECT_FALSE(ca.r == cb.r && ca.g == cb.g && ca.b == cb.b) << a << " " << b;
    }
}

class ProgressViewDrawn : public ShippedWorld {
 protected:
  ProgressView& MakeView() {
    Load("ruang ibu bapa");
    auto* view = w.FindObjectOfType<ProgressView>(true);
    EXPECT_NE(view, nullptr);
    return *view;
  }
  Color TileColour(std::string_view set, std::string_view item) {
    SceneObject* tile = FindAny(
        w, "Canvas/Kemajuan/Progress/Content/" + std::string(set) + "/" + std::string(item));
    EXPECT_NE(tile, nullptr) << set << "/" << item;
    // A missing tile has already failed with its path; returning Clear lets the remaining checks
    // run.
    return tile ? tile->GetComponent<Image>()->color : Color::Clear();
  }
  std::string TextOf(std::string_view path) {
    SceneObject* o = FindAny(w, "Canvas/Kemajuan/Progress/Content/" + std::string(path));
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<Text>()->text : "";
  }
  static bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

TEST_F(ProgressViewDrawn, TilesFollowTheBoxesAndBarsTheMinutesOfEachDay) {
  // Child 1: "merah" right three times (box 3), "kucing" right then wrong (box 1), "alif" known;
  // the hijaiyah alif is another item than the Jawi one.
  for (int i = 0; i < 3; ++i) record().Add({"1", "padan warna", "warna:merah", true, 2, now});
  record().Add({"1", "siapa saya", "kata:kucing", true, 2, now});
  record().Add({"1", "siapa saya", "kata:kucing", false, 5, now});
  // Five right answers take the letter to box 5, and the set's title counts it as the 1 of 37.
  for (int i = 0; i < 5; ++i) record().Add({"1", "kenal huruf jawi", "jawi:alif", true, 1, now});
  // Another child's answer is not this child's.
  record().Add({"2", "padan warna", "warna:biru", true, 2, now});
  record().AddPlayTime("1", Today(w), 5 * 60 + 10);
  // Today is slot 13 of the chart, so three days back is slot 10, and 20 days back would be slot
  // -7.
  record().AddPlayTime("1", LocalDay(now - 3 * kDayMs), 120);
  record().AddPlayTime("1", LocalDay(now - 20 * kDayMs), 999);  // older than the chart

  ProgressView& view = MakeView();
  view.Show("1");
  w.Step(kDt);
  EXPECT_TRUE(Same(TileColour("Warna", "merah"), BoxColour(3)));
  EXPECT_TRUE(Same(TileColour("Perkataan", "kucing"), BoxColour(1)));
  EXPECT_TRUE(Same(TileColour("Jawi", "alif"), BoxColour(5)));
  EXPECT_TRUE(Same(TileColour("Hijaiyah", "alif"), BoxColour(0)));
  EXPECT_TRUE(Same(TileColour("Warna", "biru"), BoxColour(0)));
  EXPECT_TRUE(Same(TileColour("Nombor", "7"), BoxColour(0)));
  EXPECT_EQ(TextOf("Jawi/Title"), "Jawi  1/37");

  // 310 s is about 5.17 minutes and is rounded up to 6; the 120 s in slot 10 is exactly 2 and
  // stays 2.
  EXPECT_EQ(TextOf("Chart/Minutes13"), "6") << "5 min 10 s is in its sixth minute";
  EXPECT_EQ(TextOf("Chart/Minutes10"), "2");
  EXPECT_EQ(TextOf("Chart/Minutes0"), "0");
  EXPECT_EQ(TextOf("Chart/Date13"), Today(w).substr(8, 2));
  const float tall = FindAny(w, "Canvas/Kemajuan/Progress/Content/Chart/Day13")
                         ->GetComponent<RectTransform>()
                         ->sizeDelta()
                         .y;
  // Only the order of the heights is checked, 310 s against 120 s, so the test does not depend on
  // the chart's scale.
  const float low = FindAny(w, "Canvas/Kemajuan/Progress/Content/Chart/Day10")
                        ->GetComponent<RectTransform>()
                        ->sizeDelta()
                        .y;
  EXPECT_GT(tall, low);

  // The other child: their colour only.
  view.Show("2");
  // The same view is shown again, so what child 1 left must be replaced: "merah" goes from box 3
  // to 0 and today's minutes from 6 to 0.
  w.Step(kDt);
  EXPECT_TRUE(Same(TileColour("Warna", "biru"), BoxColour(1)));
  EXPECT_TRUE(Same(TileColour("Warna", "merah"), BoxColour(0)));
  EXPECT_EQ(TextOf("Chart/Minutes13"), "0");
}

}  // namespace
}  // namespace taman::testing
