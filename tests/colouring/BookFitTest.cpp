// The shipped colouring and writing books on screens of other shapes and sizes: the page keeps
// to the space the UI's bands leave free (no button, swatch or band over it) and fills that
// space as far as its shape allows, centred, wherever the UI canvas scales to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "ColouringTestSupport.hpp"
#include "platform/canvas/CameraSizeHandler.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/ScreenCameraController.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UIGraphic.hpp"

namespace taman::colouringtest {
namespace {

struct Fit {
  const char* scene;
  int width, height;
};

void PrintTo(const Fit& f, std::ostream* os) {
  *os << f.scene << " at " << f.width << "x" << f.height;
}

// Shipped scenes with the fill sound they name written beside them.
class BookFit : public ::testing::TestWithParam<Fit> {
 protected:
  [[nodiscard]] Rect Band(const char* side) const {
    SceneObject* o = w->Find("Canvas")->Find(std::string("Frame/") + side);
    return o ? o->GetComponent<RectTransform>()->ScreenRect() : Rect{};
  }

  ShippedScenes app{GetParam().width, GetParam().height};
  std::unique_ptr<World>& w = app.w;
};

TEST_P(BookFit, ThePageFillsTheSpaceTheBandsLeaveAndNothingOfTheUICoversIt) {
  const Fit& fit = GetParam();
  ASSERT_TRUE(w->scenes().LoadNow(fit.scene)) << w->scenes().lastError();
  for (int i = 0; i < 3; ++i) w->Step(kDt);

  const auto* controller = w->FindObjectOfType<ScreenCameraController>();
  ASSERT_NE(controller, nullptr);
  const Camera* camera = controller->GetCamera();
  const ColoringCanvas* canvas = controller->GetCanvas();
  ASSERT_TRUE(camera && canvas && canvas->page());

  // The page on screen, from its corners through the camera that draws it.
  const Vector3 tl = camera->WorldToScreenPoint(canvas->PageToWorld({0, 0}));
  const Vector3 br = camera->WorldToScreenPoint(
      canvas->PageToWorld({float(canvas->page()->width), float(canvas->page()->height)}));
  const Rect page{tl.x, br.y, br.x - tl.x, tl.y - br.y};
  ASSERT_GT(page.width, 0);
  ASSERT_GT(page.height, 0);

  // What the four bands of the frame leave.
  const float x0 = Band("Left").max().x, x1 = Band("Right").min().x;
  const float y0 = Band("Bottom").max().y, y1 = Band("Top").min().y;
  ASSERT_LT(x0, x1);
  ASSERT_LT(y0, y1);
  constexpr float kPixel = 1.0f;
  EXPECT_GE(page.min().x, x0 - kPixel);
  EXPECT_LE(page.max().x, x1 + kPixel);
  EXPECT_GE(page.min().y, y0 - kPixel);
  EXPECT_LE(page.max().y, y1 + kPixel);

  // As large as it fits: on its tighter axis only the handler's padding is left beside it.
  const Rect view = camera->pixelRect();
  const float pad =
      controller->GetCameraSizeHandler()->padding * view.height / (2 * camera->halfHeight());
  const float spareX = (x1 - x0) - page.width - 2 * pad;
  const float spareY = (y1 - y0) - page.height - 2 * pad;
  EXPECT_NEAR(std::min(spareX, spareY), 0, kPixel) << "spare " << spareX << " x " << spareY;
  EXPECT_NEAR(page.center().x, (x0 + x1) / 2, kPixel);
  EXPECT_NEAR(page.center().y, (y0 + y1) / 2, kPixel);

  // No tool, size, swatch or back button lies over the page.
  const SceneObject* frame = w->Find("Canvas")->Find("Frame");
  const Canvas* ui = w->Find("Canvas")->GetComponent<Canvas>();
  int checked = 0;
  for (UIGraphic* g : ui->GraphicsInDrawOrder()) {
    bool inFrame = false;
    for (const SceneObject* p = &g->object(); p; p = p->parent()) inFrame |= p == frame;
    if (inFrame) continue;
    ++checked;
    const Rect r = g->rectTransform()->ScreenRect();
    const bool apart = r.max().x <= page.min().x + kPixel || r.min().x >= page.max().x - kPixel ||
                       r.max().y <= page.min().y + kPixel || r.min().y >= page.max().y - kPixel;
    EXPECT_TRUE(apart) << g->object().name() << " at (" << r.x << ", " << r.y << ") " << r.width
                       << " x " << r.height << " covers the page";
  }
  EXPECT_GT(checked, 5) << "the books' buttons were looked at";
}

// 16:9 at the layout's own size and above, 4:3, 16:10 and a phone's 20:9.
INSTANTIATE_TEST_SUITE_P(
    Screens, BookFit,
    ::testing::Values(Fit{"buku mewarna", 1280, 720}, Fit{"buku mewarna", 800, 600},
                      Fit{"buku mewarna", 1024, 768}, Fit{"buku mewarna", 2560, 1440},
                      Fit{"buku mewarna", 1280, 800}, Fit{"buku mewarna", 2400, 1080},
                      Fit{"buku menulis", 1280, 720}, Fit{"buku menulis", 800, 600},
                      Fit{"buku menulis", 1024, 768}, Fit{"buku menulis", 2560, 1440},
                      Fit{"buku menulis", 2400, 1080}),
    [](const auto& info) {
      std::string name = std::string(info.param.scene) + "_" + std::to_string(info.param.width) +
                         "x" + std::to_string(info.param.height);
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

}  // namespace
}  // namespace taman::colouringtest
