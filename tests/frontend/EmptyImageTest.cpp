// A menu icon shows the thumbnail of the child's painting on its button and keeps a child Image
// for an outline picture, which a writing page never gets: that empty place must let the
// thumbnail through. A plain Image without a picture is still a tinted rectangle (the frames and
// swatches of the scenes are made of them).
#include <gtest/gtest.h>

#include <memory>

#include "Headless.hpp"
#include "frontend/SceneRenderer.hpp"
#include "platform/SceneObject.hpp"
#include "platform/canvas/PixelImage.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {
namespace {

using testing::PixelAt;

TEST(EmptyImage, AnEmptyPicturePlaceOverAThumbnailShowsTheThumbnail) {
  struct Case {
    bool preserveAspect;
    Uint32 seen;  // at the icon's centre
    const char* why;
  };
  const Case cases[] = {
      {true, 0x00c800u, "an empty place for a picture draws nothing"},
      {false, 0xff0000u, "a plain Image is a rectangle of its colour"},
  };
  for (const Case& c : cases) {
    testing::Headless h(7, 1280, 720, "plain");  // canvas units are pixels
    SceneObject& canvas = testing::AddScreenCanvas(h.world);
    SceneObject& icon = h.world.CreateObject("Icon", &canvas);
    icon.AddComponent<RectTransform>().SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 200});
    icon.AddComponent<Image>().SetRasterPicture(
        std::make_shared<PixelImage>(3, 4, Rgba{0, 200, 0, 255}));
    SceneObject& outline = h.world.CreateObject("Outline", &icon);
    outline.AddComponent<RectTransform>().SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& place = outline.AddComponent<Image>();
    place.preserveAspect = c.preserveAspect;
    place.color = {1, 0, 0, 1};
    h.backend.renderer()->Render(h.world, 1280, 720);
    EXPECT_EQ(PixelAt(h.backend.surface(), 640, 360), c.seen) << c.why;
  }
}

}  // namespace
}  // namespace taman
