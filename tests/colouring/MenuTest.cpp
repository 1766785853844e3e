// The colouring and writing menus: a menu remembers itself for the back key, its page icons show
// the child's saved painting (or keep their own picture when the file is unusable) under the
// outline icon, and a press opens the canvas scene on the icon's page.
#include <gtest/gtest.h>

#include <fstream>

#include "ColouringTestSupport.hpp"
#include "colouring/SetColoringMenu.hpp"
#include "colouring/Thumbnail.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/PixelImage.hpp"
#include "platform/canvas/PngCodec.hpp"
#include "platform/ui/Image.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::colouringtest {
namespace {

struct MenuCase {
  const char* menu;
  const char* icon;
  const char* canvasScene;
  const char* page;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.menu; }

class Menus : public ColouringWorld, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(Menus, IconOpensItsPageAndTheBackKeyReturnsToTheStoredMenu) {
  const MenuCase& c = GetParam();
  Set(w->prefs(), kCurrentColoringMenu, "lain");
  Load(c.menu);
  EXPECT_EQ(Get(w->prefs(), kCurrentColoringMenu), c.menu) << "stored on the menu's first frame";

  Tap(std::string("Canvas/") + c.icon);
  Steps(1);
  ASSERT_EQ(w->scenes().activeSceneName(), c.canvasScene);
  ASSERT_NE(PageDescription::Selected(), nullptr);
  EXPECT_EQ(PageDescription::Selected()->name, c.page);
  EXPECT_EQ(Comp<ColoringCanvas>("Page").page()->name, c.page) << "the canvas opens that page";

  w->input().QueueBackKey();
  Steps(2);
  EXPECT_EQ(w->scenes().activeSceneName(), c.menu);
}

INSTANTIATE_TEST_SUITE_P(
    BothBooks, Menus,
    ::testing::Values(MenuCase{"menu mewarna", "Bulat", "buku mewarna", "bulat"},
                      MenuCase{"menu menulis", "Alif", "buku menulis", "alif"}));

TEST_F(ColouringWorld, SetMenuNameCanBeCalledByTheScene) {
  Load("menu mewarna");
  Comp<SetColoringMenu>("Menu").SetMenuName("menu lain");
  EXPECT_EQ(Get(w->prefs(), kCurrentColoringMenu), "menu lain");
}

// Thumbnail files as the icons may find them.
enum class File { None, Good, Truncated, NotAnImage, WrongSize, Folder, Jpeg };

std::vector<std::uint8_t> PngOf(int width, int height) {
  PixelImage image(width, height, Rgba{20, 140, 60, 128});
  std::string error;
  auto bytes = PngCodec::Encode(image, PngCodec::Channels::Rgba, &error);
  EXPECT_FALSE(bytes.empty()) << error;
  return bytes;
}

void Write(const std::filesystem::path& file, File kind) {
  auto bytes = [&](const std::vector<std::uint8_t>& b, std::size_t n) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(n));
  };
  switch (kind) {
    case File::None:
      break;
    case File::Good: {
      auto b = PngOf(Thumbnail::kWidth, Thumbnail::kHeight);
      bytes(b, b.size());
      break;
    }
    case File::Truncated: {
      auto b = PngOf(Thumbnail::kWidth, Thumbnail::kHeight);
      bytes(b, b.size() / 2);
      break;
    }
    case File::NotAnImage:
      std::ofstream(file) << "kucing\n";
      break;
    case File::WrongSize: {
      auto b = PngOf(200, 100);
      bytes(b, b.size());
      break;
    }
    case File::Folder:
      std::filesystem::create_directories(file);
      break;
    case File::Jpeg: {
      // The start of a JPEG: the canvas writes PNG only.
      const std::vector<std::uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0};
      bytes(b, b.size());
      break;
    }
  }
}

struct IconCase {
  const char* label;
  File file;
  bool shown;  // the thumbnail replaces the button's picture
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.label; }

class Thumbnails : public ColouringWorld, public ::testing::WithParamInterface<IconCase> {};

TEST_P(Thumbnails, AnUnusableFileLeavesTheIconsOwnPictureAndALogLine) {
  const IconCase& c = GetParam();
  auto page = PageAt("pages/kotak.json");
  ASSERT_NE(page, nullptr);
  Write(page->ThumbnailPath(), c.file);
  Load("menu mewarna");

  const Image& button = Comp<Image>("Canvas/Kotak");
  const Image& outline = Comp<Image>("Canvas/Kotak/Outline");
  if (c.shown) {
    ASSERT_NE(button.rasterPicture, nullptr);
    EXPECT_EQ(button.rasterPicture->width(), Thumbnail::kWidth);
    EXPECT_EQ(button.rasterPicture->height(), Thumbnail::kHeight);
    EXPECT_EQ(button.rasterPicture->at(150, 200), (Rgba{20, 140, 60, 255})) << "shown opaque";
    EXPECT_EQ(button.picture, nullptr);
  } else {
    EXPECT_EQ(button.rasterPicture, nullptr);
    ASSERT_NE(button.picture, nullptr);
    EXPECT_EQ(button.picture->path().filename(), "icon-frame.svg");
  }
  // Whatever the file, the outline icon is drawn over the button.
  ASSERT_NE(outline.picture, nullptr);
  EXPECT_EQ(outline.picture->path().filename(), "kotak-icon.svg");

  const bool logged = LoggedContaining("thumbnail of page 'kotak' not shown");
  // Where a folder stands, the page keeps its thumbnail beside it, and there is none there yet.
  EXPECT_EQ(logged, !c.shown && c.file != File::None && c.file != File::Folder);
  // The other icons, with no files, are untouched, and the menu still works.
  EXPECT_EQ(Comp<Image>("Canvas/Bulat").rasterPicture, nullptr);
  Tap("Canvas/Kotak");
  Steps(1);
  EXPECT_EQ(w->scenes().activeSceneName(), "buku mewarna");
}

INSTANTIATE_TEST_SUITE_P(Files, Thumbnails,
                         ::testing::Values(IconCase{"none", File::None, false},
                                           IconCase{"good", File::Good, true},
                                           IconCase{"truncated", File::Truncated, false},
                                           IconCase{"not_an_image", File::NotAnImage, false},
                                           IconCase{"wrong_size", File::WrongSize, false},
                                           IconCase{"a_folder", File::Folder, false},
                                           IconCase{"jpeg", File::Jpeg, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ColouringWorld, WritingIconsShowTheirPictureOnlyForABlankPageWithoutPainting) {
  // "Bebas" has a painting already; "Alif" has none.
  auto bebas = PageAt("pages/bebas.json");
  Write(bebas->ThumbnailPath(), File::Good);
  Load("menu menulis");

  struct Expect {
    const char* icon;
    bool thumbnail;
    bool outlineEnabled;
    const char* outlinePicture;  // null: none
  };
  for (const Expect& e : {Expect{"Alif", false, true, "alif.svg"},
                          // a painting there: the picture is not shown, the image stays off
                          Expect{"Bebas", true, false, nullptr},
                          // a colouring page in a writing menu: its outline icon, not tex2d
                          Expect{"Kotak", false, false, "kotak-icon.svg"}}) {
    SCOPED_TRACE(e.icon);
    const std::string path = std::string("Canvas/") + e.icon;
    EXPECT_EQ(Comp<Image>(path).rasterPicture != nullptr, e.thumbnail);
    const Image& outline = Comp<Image>(path + "/Outline");
    EXPECT_EQ(outline.enabled(), e.outlineEnabled);
    if (e.outlinePicture) {
      ASSERT_NE(outline.picture, nullptr);
      EXPECT_EQ(outline.picture->path().filename(), e.outlinePicture);
    } else {
      EXPECT_EQ(outline.picture, nullptr);
    }
  }
}

TEST_F(ColouringWorld, WritingIconWithoutTheFlagLeavesItsImageOff) {
  Load("menu menulis");
  // "Bebas" is set not to show its picture, and has no painting yet.
  EXPECT_FALSE(Comp<Image>("Canvas/Bebas/Outline").enabled());
  EXPECT_EQ(Comp<Image>("Canvas/Bebas/Outline").picture, nullptr);
}

TEST_F(ColouringWorld, APaintedPageShowsItsThumbnailUnderTheOutlineOnTheMenu) {
  Load("menu mewarna");
  EXPECT_EQ(Comp<Image>("Canvas/Kotak").rasterPicture, nullptr);
  Tap("Canvas/Kotak");
  Steps(1);
  ASSERT_EQ(w->scenes().activeSceneName(), "buku mewarna");

  Tap("Canvas/Bucket");  // the fill tool
  Click(kPageCentre);    // fills the inside of the square
  w->input().QueueBackKey();
  Steps(2);
  ASSERT_EQ(w->scenes().activeSceneName(), "menu mewarna");

  const Image& button = Comp<Image>("Canvas/Kotak");
  ASSERT_NE(button.rasterPicture, nullptr) << "the canvas saved a thumbnail on leaving";
  const Rgba centre = button.rasterPicture->at(150, 200);
  EXPECT_NE(centre, (Rgba{255, 255, 255, 255})) << "the fill shows on the thumbnail";
  EXPECT_EQ(Comp<Image>("Canvas/Kotak/Outline").picture->path().filename(), "kotak-icon.svg");
  EXPECT_EQ(Comp<Image>("Canvas/Bulat").rasterPicture, nullptr) << "an unpainted page";
}

}  // namespace
}  // namespace taman::colouringtest
