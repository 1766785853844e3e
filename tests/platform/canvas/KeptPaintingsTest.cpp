// Paintings saved out of the app: the page as it looks, into the pictures folder, named by page
// and date without clashes, the last five of a page kept and the oldest dropped, and nothing
// else in the folder touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "CanvasTestKit.hpp"
#include "platform/canvas/KeptPaintings.hpp"
#include "platform/canvas/PngCodec.hpp"

namespace taman {
namespace {

using namespace canvastest;
namespace fs = std::filesystem;

constexpr int kW = 120, kH = 160;

// Builds the time from local calendar fields, so the digits expected in a file name hold in
// whatever time zone the tests run.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative value makes mktime work out itself whether daylight saving applies; 0 would claim
  // standard time and could move the hour.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// A page with every layer: a grey guide band, a ring outline, and paint filled inside the ring.
struct Page {
  // The guide band covers rows 140 to 159, below the ring, which ends near row 103, so the tests
  // can read each layer at a point of its own.
  Page() {
    auto guide = std::make_shared<PixelImage>(kW, kH);
    guide->FillRect({0, 140, kW, 20}, {200, 200, 200, 255});
    canvas.Open(kW, kH, Draw(RingSvg(kW, kH, 60, 60, 40, 6), kW, kH), guide);
    canvas.SetPaperColor({255, 250, 240, 255});
    canvas.Fill(60, 60, {250, 180, 20, 255});
  }
  // The painting changed (another colour outside the ring), so a save is not the same again.
  PaintingStore::Job Changed() {
    ++changes;
    // Red steps by 7 on each call (7, 14, 21), so consecutive paintings differ and the fill is not
    // turned down for having the colour already. The tests rely on this, because saving an
    // unchanged painting adds no new picture.
    canvas.Fill(5, 5, {std::uint8_t(changes * 7), 40, 90, 255});
    return Job();
  }
  PaintingStore::Job Job() const { return PaintingStore::Job::Of(canvas); }
  PaintingCanvas canvas;
  int changes = 0;
};

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.insert(e.path().filename().string());
  return out;
}

// A scratch folder whose "Taman" pictures keep the page "kucing", and that page to save.
struct KucingFolder {
  // dir has to stay above kept, whose initialiser calls dir.path(): members are built in
  // declaration order and destroyed in reverse, so the scratch folder also outlives kept. The
  // structured bindings in the tests name the members in this order too.
  ScratchFolder dir;
  Page page;
  KeptPaintings kept{dir.path() / "Taman", dir.path() / "layers", "kucing"};
  std::string error;
};

TEST(KeptPaintings, ThePictureIsThePageAsItLooksNamedByPageAndDate) {
  KucingFolder folder;
  auto& [dir, page, kept, error] = folder;
  const auto saved = kept.Save(page.Job(), LocalTime(2026, 12, 25, 8, 12), &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->picture, dir.path() / "Taman" / "kucing-2026-12-25-0812.png");
  EXPECT_TRUE(saved->dropped.empty());
  EXPECT_TRUE(saved->warning.empty()) << saved->warning;

  const auto picture = PngCodec::ReadFile(saved->picture, &error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width(), kW);
  ASSERT_EQ(picture->height(), kH);
  EXPECT_EQ(picture->at(60, 60), (Rgba{250, 180, 20, 255})) << "the paint";
  EXPECT_EQ(picture->at(5, 5), (Rgba{255, 250, 240, 255})) << "the paper, opaque";
  EXPECT_EQ(picture->at(5, 150), (Rgba{200, 200, 200, 255})) << "the guide";
  EXPECT_LT(picture->at(100, 60).r, 80) << "the outline, over the paint";
  EXPECT_EQ(Names(dir.path() / "Taman"), std::set<std::string>{"kucing-2026-12-25-0812.png"})
      << "no temporary left";

  // The paint layer beside it opens again pixel for pixel.
  const std::vector<KeptPaintings::Entry> list = kept.List();
  ASSERT_EQ(list.size(), 1u);
  const auto paint = KeptPaintings::Open(list[0], kW, kH, &error);
  ASSERT_TRUE(paint) << error;
  EXPECT_TRUE(*paint == page.canvas.paint());
  // The layer is refused at a width of 121, and the message gives the size it really has.
  EXPECT_FALSE(KeptPaintings::Open(list[0], kW + 1, kH, &error)) << "another page size";
  EXPECT_NE(error.find("120x160"), std::string::npos) << error;
}

TEST(KeptPaintings, SavesInOneMinuteGetTheirOwnNamesAndTheLastFiveAreKept) {
  ScratchFolder dir;
  Page page;
  const fs::path pictures = dir.path() / "Taman", layers = dir.path() / "layers";
  KeptPaintings kept(pictures, layers, "kucing");
  // Files the app did not write, some of them close to its names: never listed nor removed.
  fs::create_directories(pictures);
  // The near misses include a time without its leading zero, a -1 although numbering starts at 2,
  // a padded -02, and extra text after the time or before the page name.
  const std::set<std::string> others = {"kucing.png",
                                        "kucing-2026-12-25-0812.jpg",
                                        "kucing-2026-12-25-0812-copy.png",
                                        "kucing-notes.txt",
                                        "kucing-2026-12-25-812.png",
                                        "kucing-2026-12-25-0812-1.png",
                                        "kucing-2026-12-25-0812-02.png",
                                        "ikan-2026-12-25-0700.png",
                                        "xkucing-2026-12-25-0700.png"};
  for (const std::string& name : others) std::ofstream(pictures / name) << "not ours";

  std::vector<fs::path> written;
  // Seconds do not go into the name, so the first three saves compete for 0812 and are told apart
  // by a suffix.
  const std::time_t times[] = {
      LocalTime(2026, 12, 25, 8, 12, 1),  LocalTime(2026, 12, 25, 8, 12, 30),
      LocalTime(2026, 12, 25, 8, 12, 59), LocalTime(2026, 12, 25, 8, 13),
      LocalTime(2026, 12, 25, 9, 0),      LocalTime(2026, 12, 26, 7, 5),
      LocalTime(2027, 1, 2, 7, 5)};
  std::vector<std::vector<fs::path>> dropped;
  for (const std::time_t t : times) {
    // The red value goes from 0 to 180 in steps of 30, so each save is a different painting and
    // the newest can be recognised by its 180.
    page.canvas.Fill(60, 60, {std::uint8_t(30 * written.size()), 90, 200, 255});
    std::string error;
    const auto saved = kept.Save(page.Job(), t, &error);
    ASSERT_TRUE(saved) << error;
    written.push_back(saved->picture);
    dropped.push_back(saved->dropped);
  }
  EXPECT_EQ(written[0].filename(), "kucing-2026-12-25-0812.png");
  EXPECT_EQ(written[1].filename(), "kucing-2026-12-25-0812-2.png");
  EXPECT_EQ(written[2].filename(), "kucing-2026-12-25-0812-3.png");
  EXPECT_EQ(written[3].filename(), "kucing-2026-12-25-0813.png");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(dropped[i].empty()) << "save " << i;
  // A plain comparison of file names would get this wrong: '-' sorts before '.', which puts
  // kucing-2026-12-25-0812-2.png ahead of kucing-2026-12-25-0812.png. The name without a suffix
  // has to count as the first of its minute.
  EXPECT_EQ(dropped[5], std::vector<fs::path>{written[0]});
  EXPECT_EQ(dropped[6], std::vector<fs::path>{written[1]}) << "-2 is older than -3";

  // Newest first; "-3" after "-2" and before the next minute, as they were made.
  std::vector<fs::path> listed;
  for (const auto& e : kept.List()) listed.push_back(e.picture);
  EXPECT_EQ(listed,
            (std::vector<fs::path>{written[6], written[5], written[4], written[3], written[2]}));
  std::set<std::string> expected = others;
  for (int i = 2; i < 7; ++i) expected.insert(written[i].filename().string());
  EXPECT_EQ(Names(pictures), expected);
  // The dropped ones' layers went with them; each kept one opens as it was painted.
  std::set<std::string> layerNames;
  // Each kept picture has two files in the layers folder, the paint under the picture's own file
  // name and a thumbnail, so five pictures account for ten files.
  for (int i = 2; i < 7; ++i) {
    layerNames.insert(written[i].filename().string());
    layerNames.insert(written[i].stem().string() + "-thumb.png");
  }
  EXPECT_EQ(Names(layers), layerNames);
  std::string error;
  const auto newest = KeptPaintings::Open(kept.List()[0], kW, kH, &error);
  ASSERT_TRUE(newest) << error;
  EXPECT_EQ(newest->at(60, 60), (Rgba{180, 90, 200, 255}));
  const auto thumb = PngCodec::ReadFile(kept.List()[0].thumbnail, &error);
  ASSERT_TRUE(thumb) << error;
  EXPECT_EQ(thumb->width(), 300);
  EXPECT_EQ(thumb->height(), 400);
}

TEST(KeptPaintings, TheSamePaintingTwiceIsSavedOnce) {
  KucingFolder folder;
  auto& [dir, page, kept, error] = folder;
  const auto first = kept.Save(page.Job(), LocalTime(2026, 12, 25, 8, 12), &error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(first->unchanged);
  // A minute later the name would be a new one, so it is the painting, not the time, that has to
  // decide whether anything changed.
  const auto again = kept.Save(page.Job(), LocalTime(2026, 12, 25, 8, 13), &error);
  ASSERT_TRUE(again) << error;
  EXPECT_TRUE(again->unchanged);
  EXPECT_EQ(again->picture, first->picture) << "the one already there is named";
  EXPECT_EQ(kept.List().size(), 1u);
  page.canvas.Fill(5, 5, {20, 20, 200, 255});
  const auto changed = kept.Save(page.Job(), LocalTime(2026, 12, 25, 8, 14), &error);
  ASSERT_TRUE(changed) << error;
  EXPECT_FALSE(changed->unchanged);
  EXPECT_EQ(kept.List().size(), 2u);
}

TEST(KeptPaintings, SevenSavesInOneMinuteKeepTheirOrder) {
  KucingFolder folder;
  auto& [dir, page, kept, error] = folder;
  for (int i = 0; i < 7; ++i)
    ASSERT_TRUE(kept.Save(page.Changed(), LocalTime(2026, 12, 25, 8, 12, i), &error)) << error;
  // The name the first one freed is not taken again: it would pass for the oldest.
  std::vector<std::string> listed;
  for (const auto& e : kept.List()) listed.push_back(e.picture.filename().string());
  // The sixth and seventh saves drop the unsuffixed picture and -2. The next number has to be one
  // above the highest in use, so the seventh save becomes -7 although the plain 0812 is free again
  // by then.
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "kucing-2026-12-25-0812-7.png", "kucing-2026-12-25-0812-6.png",
                        "kucing-2026-12-25-0812-5.png", "kucing-2026-12-25-0812-4.png",
                        "kucing-2026-12-25-0812-3.png"}));
}

TEST(KeptPaintings, PagesKeepTheirOwnFiveAndAUserDeletedPictureIsGone) {
  ScratchFolder dir;
  Page page;
  const fs::path pictures = dir.path() / "Taman", layers = dir.path() / "layers";
  // "rama" is the start of "rama-rama", and "huruf_a" of "huruf_alif".
  KeptPaintings rama(pictures, layers, "rama"), ramaRama(pictures, layers, "rama-rama");
  KeptPaintings a(pictures, layers, "huruf_a"), alif(pictures, layers, "huruf_alif");
  std::string error;
  // Six saves for each page force one drop in both. The paintings come from the same Page, whose
  // counter keeps them all distinct.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(ramaRama.Save(page.Changed(), LocalTime(2026, 12, 25, 8, i), &error)) << error;
    ASSERT_TRUE(alif.Save(page.Changed(), LocalTime(2026, 12, 25, 8, i), &error)) << error;
  }
  ASSERT_TRUE(rama.Save(page.Changed(), LocalTime(2026, 12, 25, 9, 0), &error)) << error;
  ASSERT_TRUE(a.Save(page.Changed(), LocalTime(2026, 12, 25, 9, 0), &error)) << error;
  EXPECT_EQ(rama.List().size(), 1u);
  EXPECT_EQ(a.List().size(), 1u);
  EXPECT_EQ(ramaRama.List().size(), 5u) << "a save of another page drops nothing of this one";
  EXPECT_EQ(alif.List().size(), 5u);

  // The parent deleted one from the pictures folder: it is no longer kept, and its layers go at
  // the next save.
  const KeptPaintings::Entry gone = ramaRama.List()[1];
  fs::remove(gone.picture);
  EXPECT_EQ(ramaRama.List().size(), 4u);
  // This save brings the count from 4 to 5 and so has no kept picture to drop; the layers left
  // without a picture must be cleared all the same.
  ASSERT_TRUE(ramaRama.Save(page.Changed(), LocalTime(2026, 12, 25, 10, 0), &error)) << error;
  EXPECT_EQ(ramaRama.List().size(), 5u);
  EXPECT_FALSE(fs::exists(gone.paint));
  EXPECT_FALSE(fs::exists(gone.thumbnail));
  EXPECT_EQ(alif.List().size(), 5u);
}

TEST(KeptPaintings, AClockSetBackNeverDropsTheOneJustSaved) {
  KucingFolder folder;
  auto& [dir, page, kept, error] = folder;
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(kept.Save(page.Changed(), LocalTime(2026, 12, 25, 8, i), &error)) << error;
  // By date this save is the oldest of the six, so choosing what to drop by name alone would
  // delete it at once. The oldest of the other five, 0800, has to go instead.
  const auto saved = kept.Save(page.Changed(), LocalTime(2020, 1, 1, 0, 0), &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_TRUE(fs::exists(saved->picture));
  ASSERT_EQ(saved->dropped.size(), 1u);
  EXPECT_EQ(saved->dropped[0].filename(), "kucing-2026-12-25-0800.png");
  EXPECT_EQ(kept.List().size(), 5u);
}

TEST(KeptPaintings, AFolderThatCannotBeWrittenIsNamedAndNothingIsRemoved) {
  ScratchFolder dir;
  Page page;
  const fs::path layers = dir.path() / "layers";
  // A file where the folder would be made.
  std::ofstream(dir.path() / "Gambar") << "a file, not a folder";
  // In both cases the picture cannot be placed, and the layers folder must still not exist
  // afterwards, so nothing may be written there before the picture's folder is known to work.
  struct Case {
    const char* name;
    fs::path folder;
  } cases[] = {{"its parent is a file", dir.path() / "Gambar" / "Taman"},
               {"no pictures folder at all", fs::path()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptPaintings kept(c.folder, layers, "kucing");
    std::string error;
    EXPECT_FALSE(kept.Save(page.Changed(), LocalTime(2026, 12, 25, 8, 12), &error));
    EXPECT_NE(error.find("cannot save into " + c.folder.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(layers)) << "no layer written for a picture that is not there";
  }
}

TEST(KeptPaintings, APageNameBecomesASafeFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"kucing", "kucing"},           {"huruf_a", "huruf_a"}, {"rama-rama", "rama-rama"},
      {"../../etc/x", "______etc_x"}, {"a b/c", "a_b_c"},     {"", "lukisan"},
      {"jawi \xd8\xa8", "jawi___"},   {"Kucing2", "Kucing2"}};
  // Each byte other than a letter, digit, '-' or '_' becomes one underscore, which is why the six
  // characters of ../../ give six, and the space plus the two-byte letter in the jawi case give
  // three. An empty name falls back to a fixed word.
  for (const auto& [page, stem] : cases) EXPECT_EQ(KeptPaintings::Stem(page), stem) << page;
}

}  // namespace
}  // namespace taman
