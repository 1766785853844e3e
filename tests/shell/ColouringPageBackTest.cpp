// A colouring page goes back to the place it was opened from, the shop or the colouring menu,
// whether the child taps the on-screen arrow or presses the device's back key.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "ShellTestSupport.hpp"
#include "platform/Assets.hpp"
#include "platform/canvas/PageDescription.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman::testing {
namespace {

struct Way {
  const char* menu;  // where the page is opened from
  bool arrow;        // the on-screen arrow; otherwise the back key
};
void PrintTo(const Way& c, std::ostream* os) { *os << c.menu << (c.arrow ? " arrow" : " key"); }

class ColouringPageBack : public ::testing::TestWithParam<Way> {
 protected:
  ColouringPageBack() : w(AssetsAt(TAMAN_SOURCE_DIR "/assets")) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "taman-shell-paint-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    PaintingStore::Shared().SetFolder(dir);  // the page saves as it goes
    PageDescription::ClearSelected();
    w.assets().AddRoot(TAMAN_GENERATED_DIR);
    std::string error;
    EXPECT_TRUE(w.scenes().LoadSceneList(&error)) << error;
  }
  ~ColouringPageBack() override {
    PaintingStore::Shared().Flush();
    PageDescription::ClearSelected();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }

  std::filesystem::path dir;
  World w;
};

TEST_P(ColouringPageBack, ReturnsToWhereThePageWasOpenedFrom) {
  const Way& c = GetParam();
  ASSERT_TRUE(w.scenes().LoadNow(c.menu)) << w.scenes().lastError();
  Steps(2);  // the menu remembers itself on its first frame
  ASSERT_TRUE(w.scenes().LoadNow("buku mewarna")) << w.scenes().lastError();
  Steps(2);
  if (c.arrow) {
    SceneObject* back = w.Find("Canvas/Back");
    ASSERT_NE(back, nullptr);
    w.input().QueuePointerDown(back->GetComponent<RectTransform>()->ScreenRect().center());
    Steps(1);
    w.input().QueuePointerUp();
  } else {
    w.input().QueueBackKey();
  }
  Steps(3);
  EXPECT_EQ(w.scenes().activeSceneName(), c.menu);
}

INSTANTIATE_TEST_SUITE_P(Ways, ColouringPageBack,
                         ::testing::Values(Way{"kedai", true}, Way{"kedai", false},
                                           Way{"menu mewarna", true}, Way{"menu mewarna", false}),
                         [](const auto& info) {
                           std::string name = info.param.menu;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name + (info.param.arrow ? "_Arrow" : "_BackKey");
                         });

}  // namespace
}  // namespace taman::testing
