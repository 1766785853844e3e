// Page files and saved pictures come from outside the code: a page's paths stay in their folders,
// and a PNG's declared size is checked before any pixel memory is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CanvasTestKit.hpp"
#include "platform/canvas/PageDescription.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/PngCodec.hpp"

namespace taman {
namespace {

using namespace canvastest;
namespace fs = std::filesystem;

TEST(PagePaths, APaintingOrThumbnailOutsideThePaintingsFolderIsRefused) {
  const struct {
    const char* key;
    const char* value;
    bool allowed;
  } cases[] = {
      {"painting", "kucing.png", true},
      {"thumbnail", "kecil/kucing.png", true},
      {"painting", "../../../x/kucing.png", false},
      {"thumbnail", "/var/tmp/t.png", false},
      {"painting", "a/../../b.png", false},
      {"thumbnail", "./t.png", false},
      {"painting", "folder/", false},
  };
  ScratchFolder folder;
  PaintingStore::Shared().SetFolder(folder.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    std::string error;
    auto page = PageDescription::FromJson(Json{{"name", "p"}, {c.key, c.value}}, nullptr, &error);
    EXPECT_EQ(page != nullptr, c.allowed) << error;
    if (page) {
      const fs::path written =
          std::string(c.key) == "painting" ? page->PaintingPath() : page->ThumbnailPath();
      const auto inside = written.lexically_normal().lexically_relative(folder.path());
      EXPECT_NE(*inside.begin(), "..") << written;
    } else {
      EXPECT_NE(error.find("inside the paintings folder"), std::string::npos) << error;
    }
  }
  PaintingStore::Shared().SetFolder({});
}

TEST(PagePaths, AnOutlineMayNotLeaveTheAssetFolder) {
  ScratchFolder top;
  const fs::path root = top.path() / "assets";
  fs::create_directories(root / "pages");
  fs::create_directories(root / "pictures");
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="9" height="9"/></svg>)";
  std::ofstream(root / "pictures" / "in.svg") << svg;
  std::ofstream(top.path() / "out.svg") << svg;
  const struct {
    std::string outline;
    bool allowed;
  } cases[] = {
      {"../pictures/in.svg", true},
      {"../../out.svg", false},
      {"../pictures/../../out.svg", false},
      {(top.path() / "out.svg").string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outline);
    const fs::path file = root / "pages" / "p.json";
    std::ofstream(file) << Json{{"name", "p"}, {"outline", c.outline}}.dump();
    std::string error;
    auto page = PageDescription::Load(file, &error);
    EXPECT_EQ(page != nullptr, c.allowed) << error;
    if (!page) {
      EXPECT_NE(error.find("leads outside the asset folder"), std::string::npos) << error;
    }
  }
}

// Something that is no file where a painting goes (a folder someone made) must not stop the page
// from being painted and saved: it saves beside it, and reading it is an error, not a throw.
TEST(PagePaths, APaintingWhereAFolderStandsIsSavedBesideIt) {
  ScratchFolder folder;
  PaintingStore::Shared().SetFolder(folder.path());
  std::string error;
  auto page = PageDescription::FromJson(Json{{"name", "kucing"}}, nullptr, &error);
  ASSERT_TRUE(page) << error;
  EXPECT_EQ(page->PaintingPath(), folder.path() / "kucing.png");
  fs::create_directory(folder.path() / "kucing.png");
  EXPECT_EQ(page->PaintingPath(), folder.path() / "kucing-2.png");
  fs::create_directory(folder.path() / "kucing-2.png");
  EXPECT_EQ(page->PaintingPath(), folder.path() / "kucing-3.png");
  std::ofstream(folder.path() / "kucing-thumb.png") << "an old thumbnail";
  EXPECT_EQ(page->ThumbnailPath(), folder.path() / "kucing-thumb.png") << "a file is used as is";

  std::string why;
  EXPECT_FALSE(PngCodec::ReadFile(folder.path() / "kucing.png", &why));
  EXPECT_NE(why.find("not a file"), std::string::npos) << why;
  PaintingStore::Shared().SetFolder({});
}

// The CRC of PNG chunks (ISO 3309), so that the header below is a valid one.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

// A PNG whose header declares a size, with no pixel data behind it.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto u32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
  };
  std::vector<std::uint8_t> ihdr = {'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
  for (std::uint8_t b : {8, 6, 0, 0, 0}) ihdr.push_back(b);  // 8-bit RGBA
  u32(13);
  out.insert(out.end(), ihdr.begin(), ihdr.end());
  u32(Crc32(ihdr.data(), ihdr.size()));
  // An empty data chunk: the header is read up to the first one, and the pixels never come.
  const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
  u32(0);
  out.insert(out.end(), std::begin(idat), std::end(idat));
  u32(Crc32(idat, 4));
  const std::uint8_t iend[] = {'I', 'E', 'N', 'D'};
  u32(0);
  out.insert(out.end(), std::begin(iend), std::end(iend));
  u32(Crc32(iend, 4));
  return out;
}

TEST(PngLimits, ASizeBeyondTheBoundIsRefusedFromTheHeader) {
  const struct {
    std::uint32_t w, h;
    int maxW, maxH;
    const char* says;
  } cases[] = {
      {16384, 16384, PngCodec::kMaxSide, PngCodec::kMaxSide,
       "PNG of 16384 x 16384 is larger than 8192 x 8192"},
      {1201, 1600, 1200, 1600, "PNG of 1201 x 1600 is larger than 1200 x 1600"},
      {300, 401, 300, 400, "is larger than 300 x 400"},
      {1200, 1600, 1200, 1600, nullptr},  // fits: refused only for its missing pixels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const auto bytes = PngHeaderOnly(c.w, c.h);
    std::string error;
    EXPECT_FALSE(PngCodec::Decode(bytes, &error, c.maxW, c.maxH));
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << "got: " << error;
    } else {
      EXPECT_EQ(error.find("larger than"), std::string::npos) << "got: " << error;
    }
  }
}

}  // namespace
}  // namespace taman
