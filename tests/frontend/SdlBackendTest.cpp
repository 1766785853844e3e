// The window backend on SDL's offscreen video driver: a real window, renderer and event queue
// without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Headless.hpp"
#include "frontend/SdlBackend.hpp"
#include "frontend/StartRasters.hpp"
#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!backend.Init(h.world, error)) GTEST_SKIP() << "no offscreen video: " << error;
  }
  void TearDown() override { SDL_setenv("SDL_VIDEODRIVER", "", 1); }
  void Push(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(backend.window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void Frame() {
    backend.PollInput(h.world, 0);
    h.world.Step(1.0f / 60);
  }

  testing::Headless h{7, 640, 360};
  SdlBackend backend;
};

TEST_F(SdlBackendTest, DrawsOnlyWhenThePictureChanges) {
  h.world.Step(1.0f / 60);  // the particles' first burst
  ASSERT_TRUE(backend.Present(h.world));
  h.world.Find("Confetti")->SetActive(false);
  h.world.Step(1.0f / 60);
  EXPECT_TRUE(backend.Present(h.world));
  h.world.Step(1.0f / 60);
  EXPECT_FALSE(backend.Present(h.world)) << "a still scene is not drawn again";
  h.world.Find("Main Camera")->GetComponent<Camera>()->backgroundColor = Color::Black();
  EXPECT_TRUE(backend.Present(h.world));
}

TEST_F(SdlBackendTest, AClickInTheWindowTapsTheButtonUnderIt) {
  // "Press Me" is centred 90 canvas units above the bottom; at 640 x 360 the canvas is halved,
  // so in window coordinates (origin top-left) it is at (320, 360 - 45).
  Push(SDL_MOUSEBUTTONDOWN, 320, 315);
  Frame();
  EXPECT_TRUE(h.world.input().state().pointerDown);
  EXPECT_FLOAT_EQ(h.world.input().state().pointerPosition.y, 45);
  Push(SDL_MOUSEBUTTONUP, 320, 315);
  Frame();
  EXPECT_EQ(h.world.Find("Label")->GetComponent<Text>()->text, "Syabas!");
}

TEST_F(SdlBackendTest, ResolutionRequestsResizeTheWindowAndFullScreenComesBack) {
  h.world.screen().SetResolution(800, 600, false);
  Frame();
  int w = 0, hgt = 0;
  SDL_GetWindowSize(backend.window(), &w, &hgt);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(hgt, 600);
  EXPECT_EQ(h.world.screen().width(), 800);
  EXPECT_EQ(h.world.screen().height(), 600);
  h.world.screen().SetFullScreen(true);
  Frame();
  EXPECT_TRUE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN);
  h.world.screen().SetFullScreen(false);
  Frame();
  EXPECT_FALSE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN);
  SDL_GetWindowSize(backend.window(), &w, &hgt);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(hgt, 600);
}

TEST_F(SdlBackendTest, ClosingTheWindowQuitsAndEscapeIsTheBackKey) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  Frame();
  EXPECT_TRUE(h.world.input().state().backKeyDown);
  EXPECT_FALSE(h.world.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  backend.PollInput(h.world, 0);
  EXPECT_TRUE(h.world.quitRequested());
}

TEST_F(SdlBackendTest, TheWindowShowsWhatAHeadlessScreenshotShows) {
  testing::Headless twin{7, 640, 360};
  for (int i = 0; i < 20; ++i) {
    h.world.Step(1.0f / 60);
    twin.world.Step(1.0f / 60);
  }
  ASSERT_TRUE(backend.Present(h.world));
  ASSERT_TRUE(twin.backend.Present(twin.world));
  int w = 0, hgt = 0;
  SDL_GetRendererOutputSize(backend.renderer(), &w, &hgt);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(hgt, 360);
  std::vector<Uint32> window(static_cast<std::size_t>(w) * hgt);
  // The window's back buffer still holds the frame just presented.
  ASSERT_EQ(SDL_RenderReadPixels(backend.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                 window.data(), w * 4),
            0)
      << SDL_GetError();
  SDL_Surface* shot = twin.backend.surface();
  long differing = 0;
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x) {
      const Uint32 a = window[static_cast<std::size_t>(y) * w + x] & 0xffffff;
      const Uint32 b = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) +
                                                        y * shot->pitch + x * 4) &
                       0xffffff;
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xff) -
                     static_cast<int>((b >> shift) & 0xff)) > 2) {
          ++differing;
          break;
        }
    }
  EXPECT_LT(differing, w * hgt / 1000) << differing << " pixels differ";
}

TEST_F(SdlBackendTest, TheSoftwareRendererIsNotTrustedForVsync) {
  EXPECT_EQ(backend.rendererName(), "software");
  EXPECT_FALSE(backend.vsync());
}

// The window's icon is kept with the start rasters and taken from them the next time, so a
// start that finds its first frame kept needs no picture library for the icon either.
TEST_F(SdlBackendTest, TheIconIsKeptForTheNextStartAndTakenFromIt) {
  h.world.assets().AddRoot(testing::E2eDir().parent_path().parent_path() / "assets");
  const std::filesystem::path dir = testing::OutputDir() / "icon-start-rasters";
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "start-rasters";
  {
    StartRasters store(file, {});
    StartRasters::SetActive(&store);
    backend.SetIcon(h.world);
    StartRasters::SetActive(nullptr);
    EXPECT_EQ(store.missed(), 1u);  // rasterised, and kept
    store.Finish();
  }  // written by now
  StartRasters again(file, {});
  ASSERT_TRUE(again.loaded()) << again.rejected();
  EXPECT_EQ(again.loadedCount(), 1u);
  StartRasters::SetActive(&again);
  backend.SetIcon(h.world);
  StartRasters::SetActive(nullptr);
  EXPECT_EQ(again.missed(), 0u);
  std::filesystem::remove_all(dir);
}

// Started in full screen the window is made at the screen's own size, and the layout is that
// size, not the reference one shrunk for a window; leaving full screen gives the fitted window.
TEST(SdlBackendFullScreen, StartsAtTheScreensOwnSize) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  testing::Headless h{7, 1920, 1080};
  h.world.screen().SetResolution(1920, 1080, true);
  SdlBackend backend;
  std::string error;
  if (!backend.Init(h.world, error)) {
    SDL_setenv("SDL_VIDEODRIVER", "", 1);
    GTEST_SKIP() << "no offscreen video: " << error;
  }
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
  EXPECT_TRUE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN);
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(backend.renderer(), &pw, &ph);
  EXPECT_EQ(pw, display.w);
  EXPECT_EQ(ph, display.h);
  EXPECT_EQ(h.world.screen().width(), display.w);
  EXPECT_EQ(h.world.screen().height(), display.h);

  h.world.screen().SetFullScreen(false);
  backend.PollInput(h.world, 0);
  EXPECT_FALSE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN);
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  const auto [w, hgt] = SdlBackend::FitToDesktop(1920, 1080, usable.w, usable.h);
  EXPECT_EQ(h.world.screen().width(), w);
  EXPECT_EQ(h.world.screen().height(), hgt);
  SDL_setenv("SDL_VIDEODRIVER", "", 1);
}

TEST(SdlBackendDriver, AnInvisibleDriverIsRefusedUnlessItWasAskedFor) {
  struct Case {
    const char* current;
    const char* requested;
    bool invisible;
  };
  const Case cases[] = {
      {"x11", nullptr, false},
      {"wayland", "", false},
      {"offscreen", nullptr, true},  // no display answered: SDL fell back
      {"offscreen", "", true},
      {"dummy", "x11", true},  // asked for X11, which was not there
      {"offscreen", "offscreen", false},
      {"offscreen", "x11,offscreen", false},
      {"dummy", "DUMMY", false},
      {"offscreen", "offscreenx", true},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SdlBackend::InvisibleDriver(c.current, c.requested), c.invisible)
        << (c.current ? c.current : "null") << " / " << (c.requested ? c.requested : "null");
}

TEST(SdlBackendDriver, TheWindowKeepsItsShapeAndFitsTheDesktop) {
  struct Case {
    int w, h, usableW, usableH, wantW, wantH;
  };
  const Case cases[] = {
      {1280, 720, 1920, 1050, 1280, 720},   // room enough: as asked
      {1920, 1080, 1920, 1050, 1680, 945},  // the desktop's panels take room: same shape, smaller
      {1920, 1080, 1920, 900, 1440, 810},   // the height is what is short
      {1920, 1080, 1280, 800, 1216, 684},   // the width is
      {800, 600, 0, 0, 800, 600},           // desktop not known: as asked
  };
  for (const Case& c : cases) {
    const auto [w, h] = SdlBackend::FitToDesktop(c.w, c.h, c.usableW, c.usableH);
    // Within a pixel: the scale is a float.
    EXPECT_NEAR(w, c.wantW, 1) << c.w << "x" << c.h << " on " << c.usableW << "x" << c.usableH;
    EXPECT_NEAR(h, c.wantH, 1) << c.w << "x" << c.h << " on " << c.usableW << "x" << c.usableH;
  }
}

}  // namespace
}  // namespace taman
