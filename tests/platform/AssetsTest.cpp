// Asset paths come from scene and page files: whatever they say, a lookup stays inside the asset
// roots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Assets.hpp"

namespace taman {
namespace {

namespace fs = std::filesystem;

// A stand-alone asset type for Assets::Load<T>: it reads one word from the file and counts its own
// loads and live instances, so the tests can see when the cache reads a file and when it lets go.
struct Blob {
  static std::shared_ptr<Blob> Load(const fs::path& file, std::string*) {
    auto b = std::make_shared<Blob>();
    // Extraction stops at white space, which is enough for the one-word files the fixture writes.
    std::ifstream(file) >> b->text;
    ++loads;
    return b;
  }
  // Only this constructor counts up, so a Blob must not be copied: the copy would be counted down
  // without having been counted up.
  Blob() { ++alive; }
  ~Blob() { --alive; }
  std::string text;
  static inline int alive = 0;
  // Shared by all tests in the process, so a test compares against the value it started with.
  static inline int loads = 0;
};

class AssetPaths : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folder.
  // secret.txt really exists one level above the root, so a lookup that fails to find it was
  // refused and did not merely miss.
  AssetPaths() : top_(fs::path(::testing::TempDir()) / ("assets-" + std::to_string(::getpid()))) {
    fs::create_directories(top_ / "root" / "pictures");
    std::ofstream(top_ / "root" / "pictures" / "a.svg") << "inside";
    std::ofstream(top_ / "secret.txt") << "outside";
    assets_.AddRoot(top_ / "root");
  }
  ~AssetPaths() override { fs::remove_all(top_); }
  fs::path top_;
  Assets assets_;
};

// Absolute paths and ".." are not refused as such: what decides is where the path ends up. Resolve
// and Load must agree on each case.
TEST_F(AssetPaths, OnlyPathsInsideTheRootsResolve) {
  const std::string inside = (top_ / "root" / "pictures" / "a.svg").string();
  const std::string outside = (top_ / "secret.txt").string();
  const struct {
    std::string path;
    bool found;
  } cases[] = {
      {"pictures/a.svg", true},
      {"pictures/./a.svg", true},
      {inside, true},
      {(top_ / "root" / "pictures" / ".." / "pictures" / "a.svg").string(), true},
      {"../secret.txt", false},
      {"pictures/../../secret.txt", false},
      {outside, false},
      {(top_ / "root" / ".." / "secret.txt").string(), false},
      {"/etc/hostname", false},
      {"pictures/missing.svg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(!assets_.Resolve(c.path).empty(), c.found);
    std::string error;
    auto blob = assets_.Load<Blob>(c.path, &error);
    EXPECT_EQ(blob != nullptr, c.found) << error;
    if (blob) {
      // The content shows that the file inside the root was read.
      EXPECT_EQ(blob->text, "inside");
    }
  }
}

TEST_F(AssetPaths, ARefusalSaysThePathLeadsOutside) {
  std::string error;
  EXPECT_EQ(assets_.Load<Blob>("../secret.txt", &error), nullptr);
  EXPECT_EQ(error, "'../secret.txt' leads outside the asset folders");
  EXPECT_EQ(assets_.Load<Blob>("/etc/hostname", &error), nullptr);
  EXPECT_EQ(error, "'/etc/hostname' leads outside the asset folders");
}

// Users of an asset share one copy; once none is left, the asset is freed, not kept for a scene
// that may never come back (the clips of every scene visited once held 50 MB).
TEST_F(AssetPaths, AnAssetIsSharedWhileUsedAndFreedAfter) {
  const int loadsBefore = Blob::loads;
  auto first = assets_.Load<Blob>("pictures/a.svg", nullptr);
  auto second = assets_.Load<Blob>("pictures/a.svg", nullptr);
  // Compares the pointers, so equal content in two copies would not pass.
  EXPECT_EQ(first, second);
  EXPECT_EQ(Blob::loads - loadsBefore, 1);
  first.reset();
  second.reset();
  // A strong reference held by the cache would leave this at 1.
  EXPECT_EQ(Blob::alive, 0) << "the cache keeps nothing alive by itself";
  auto again = assets_.Load<Blob>("pictures/a.svg", nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text, "inside");
  // The third request reads the file again, since the first copy is gone.
  EXPECT_EQ(Blob::loads - loadsBefore, 2);
}

}  // namespace
}  // namespace taman
