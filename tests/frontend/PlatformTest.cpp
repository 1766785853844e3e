// The desktop pieces: input mapping, paths, the link opener and the sound queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Headless.hpp"
#include "frontend/AppPaths.hpp"
#include "frontend/AudioDevice.hpp"
#include "frontend/InputMapper.hpp"
#include "frontend/UrlOpener.hpp"
#include "platform/SceneObject.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundSource.hpp"

namespace taman {
namespace {

// The union member written has to match the event type, because motion and button events lay out
// their fields differently. A which of 0 stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID
// instead makes the event one that SDL synthesised from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

// SDL reports finger positions as fractions of the window with y growing downwards, so x and y
// here run from 0 to 1 and the expected pixels depend on the size given to SetGeometry.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(InputMapper, MouseBecomesThePointerWithTheOriginBottomLeft) {
  InputMapper m;
  Input in;
  // The first two arguments scale window points to pixels, the last two are the size in pixels.
  // The press at point (100, 50) becomes pixel (200, 100) from the top, which is 720 - 100 = 620
  // from the bottom.
  m.SetGeometry(2, 2, 1280, 720);  // a HiDPI window of 640 x 360 points
  m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), in);
  // Handled events only show in state() after Sample, so each group of checks needs one first.
  in.Sample();
  EXPECT_TRUE(in.state().pointerDown);
  EXPECT_FLOAT_EQ(in.state().pointerPosition.x, 200);
  EXPECT_FLOAT_EQ(in.state().pointerPosition.y, 720 - 100);
  // The mouse has the id -1, while a touch pointer carries its finger's id, as the 7 in the next
  // test.
  EXPECT_EQ(in.state().pointerId, -1);
  m.Handle(Mouse(SDL_MOUSEMOTION, 10, 0), in);
  m.Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 0), in);
  in.Sample();
  EXPECT_TRUE(in.state().pointerUp);
  // Window row 0 maps to the full height, 720 rather than 719.
  EXPECT_FLOAT_EQ(in.state().pointerPosition.y, 720);
  // Mouse copies of touches are not counted twice.
  EXPECT_FALSE(m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), in));
}

TEST(InputMapper, FirstTouchIsThePrimaryPointerAndAllAreTouches) {
  InputMapper m;
  Input in;
  // Polls given the same number belong to the same world frame; only sample moves it on, after the
  // world has read the input.
  std::uint64_t frame = 1;
  m.SetGeometry(1, 1, 1000, 500);
  // One frame of the window: poll, then the world samples.
  auto poll = [&](std::vector<SDL_Event> events) {
    m.BeginPoll(frame);
    for (const SDL_Event& e : events) m.Handle(e, in);
    // EndPoll runs even when no event came: the empty polls below rely on it to turn a resting
    // finger Stationary and to drop one that has ended.
    m.EndPoll(in);
  };
  auto sample = [&] {
    in.Sample();
    ++frame;
  };
  poll({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f)});
  sample();
  EXPECT_TRUE(in.state().pointerDown);
  EXPECT_EQ(in.state().pointerId, 7);
  EXPECT_FLOAT_EQ(in.state().pointerPosition.x, 500);
  // 0.25 of 500 is 125 from the top, so 375 from the bottom.
  EXPECT_FLOAT_EQ(in.state().pointerPosition.y, 375);
  ASSERT_EQ(in.state().touches.size(), 2u);
  EXPECT_EQ(in.state().touches[0].phase, Touch::Phase::Began);
  // The second finger lifting does not end the primary pointer.
  poll({Finger(SDL_FINGERUP, 9, 0.1f, 0.1f)});
  sample();
  EXPECT_FALSE(in.state().pointerUp);
  EXPECT_TRUE(in.state().pointerHeld);
  // A lifted finger stays in the list for one frame as Ended, so both are still counted here and
  // only one after the next poll.
  ASSERT_EQ(in.state().touches.size(), 2u);
  EXPECT_EQ(in.state().touches[1].phase, Touch::Phase::Ended);
  poll({});
  sample();
  ASSERT_EQ(in.state().touches.size(), 1u);
  EXPECT_EQ(in.state().touches[0].phase, Touch::Phase::Stationary);
  poll({Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
  sample();
  EXPECT_TRUE(in.state().pointerUp);
  poll({});
  sample();
  EXPECT_TRUE(in.state().touches.empty()) << "the last finger gone is reported too";
}

TEST(InputMapper, SeveralPollsBeforeAFrameLoseNoTouchPhase) {
  InputMapper m;
  Input in;
  m.SetGeometry(1, 1, 100, 100);
  // The window wakes for events more often than it steps the world.
  m.BeginPoll(1);
  m.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), in);
  m.EndPoll(in);
  // An empty poll with the same frame number must not age the touch. If each poll counted as a
  // frame, Began would turn Stationary here and be lost before Sample. The later motion updates
  // only the position, 0.6 x 100 = 60.
  m.BeginPoll(1);
  m.EndPoll(in);
  m.BeginPoll(1);
  m.Handle(Finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f), in);
  m.EndPoll(in);
  in.Sample();
  ASSERT_EQ(in.state().touches.size(), 1u);
  EXPECT_EQ(in.state().touches[0].phase, Touch::Phase::Began);
  EXPECT_FLOAT_EQ(in.state().touches[0].position.x, 60);
}

TEST(InputMapper, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  struct Case {
    SDL_Keycode key;
    const char* name;
    bool back;  // handled, and the back key is down in the next frame
  };
  for (const Case c : {Case{SDLK_ESCAPE, "Escape", true}, Case{SDLK_AC_BACK, "AC Back", true},
                       Case{SDLK_a, "a", false}}) {
    // A new mapper and input for each case keep one key's press from showing up in the next.
    InputMapper m;
    Input in;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.key;
    EXPECT_EQ(m.Handle(e, in), c.back) << c.name;
    in.Sample();
    EXPECT_EQ(in.state().backKeyDown, c.back) << c.name;
  }
}

TEST(InputMapper, TypedTextAndTheEraseAndEnterKeysReachTheEngineForOneFrame) {
  InputMapper m;
  Input in;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "Nur ");
  EXPECT_TRUE(m.Handle(e, in));
  // Each of these letters takes two bytes in UTF-8, so the erase below has to remove a whole
  // character, not a byte, to leave the first one intact.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "\u0639\u0627");  // Arabic letters
  EXPECT_TRUE(m.Handle(e, in));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // Keys keep their order within a frame: the first erase takes back the last letter typed, the
  // rest of them go to the text typed before.
  for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_RETURN}) {
    key.key.keysym.sym = k;
    EXPECT_TRUE(m.Handle(key, in));
  }
  in.Sample();
  EXPECT_EQ(in.state().text, "Nur \u0639");
  // The erase was used up on text typed in this same frame, so none is left to report.
  EXPECT_EQ(in.state().eraseKeyDowns, 0);
  EXPECT_TRUE(in.state().enterKeyDown);
  // Sample has already taken the earlier text, so these seven erases find nothing typed and are
  // counted. The letter typed after them stays, because erases only reach back.
  for (int i = 0; i < 7; ++i) {
    key.key.keysym.sym = SDLK_BACKSPACE;
    m.Handle(key, in);
  }
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "a");
  m.Handle(e, in);
  in.Sample();
  EXPECT_EQ(in.state().text, "a");
  EXPECT_EQ(in.state().eraseKeyDowns, 7);
  EXPECT_FALSE(in.state().enterKeyDown);
  EXPECT_FALSE(in.state().backKeyDown);
  in.Sample();
  EXPECT_TRUE(in.state().text.empty());
  EXPECT_EQ(in.state().eraseKeyDowns, 0);
  EXPECT_FALSE(in.state().enterKeyDown);
}

TEST(AppPaths, InstalledAssetsBeatTheSourceTreeAndTheCurrentFolderIsNeverUsed) {
  namespace fs = std::filesystem;
  const fs::path prefix = testing::OutputDir() / "prefix";
  // A share folder left by an earlier run would make the first lookup find installed assets.
  fs::remove_all(prefix);
  fs::create_directories(prefix / "bin");
  auto roots = AppPaths::AssetRoots(prefix / "bin", "/src/taman", "/build/taman");
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], fs::path("/src/taman/assets"));
  EXPECT_EQ(roots[1], fs::path("/build/taman/generated"));
  // Once these folders exist beside bin, they replace both fallback roots rather than being added
  // to them.
  fs::create_directories(prefix / "share" / "taman" / "assets");
  fs::create_directories(prefix / "share" / "taman" / "generated");
  roots = AppPaths::AssetRoots(prefix / "bin", "/src/taman", "/build/taman");
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], (prefix / "share" / "taman" / "assets").lexically_normal());
  EXPECT_EQ(roots[1], (prefix / "share" / "taman" / "generated").lexically_normal());
  for (const auto& r : roots) EXPECT_TRUE(r.is_absolute());
}

TEST(AppPaths, UserDataFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv; afterwards old only tells
  // whether the variable was set at all.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(AppPaths::DefaultPrefsFile(), std::filesystem::path("/tmp/xdg-test/taman/prefs.db"));
  // The XDG specification has relative paths ignored, so the folder falls back to the one under
  // HOME.
  setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
  setenv("HOME", "/home/kid", 1);
  EXPECT_EQ(AppPaths::UserDataDir(), std::filesystem::path("/home/kid/.local/share/taman"));
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST(UrlOpener, OnlyWebAndMailLinksGoOut) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The scheme's letter case changes nothing either way, and an accepted scheme is not enough: the
  // https link with a line break is refused.
  const Case cases[] = {
      {"https://example.org/privacy", true}, {"http://example.org", true},
      {"mailto:hello@example.org", true},    {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},        {"--help", false},
      {"https://x.org/\nrm", false},         {"", false},
      {"HTTPS://EXAMPLE.ORG/", true},        {"MailTo:a@b.org", true},
      {"FILE:///etc/passwd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::Allowed(c.url), c.allowed) << c.url;
}

// SDL's "disk" audio driver writes what the device plays to a file, which shows what was queued.
TEST(AudioDevice, QueuesTheMixOfPlayingSources) {
  const auto file = testing::OutputDir() / "audio.raw";
  std::filesystem::remove(file);
  // These must be set before the device opens, since SDL reads them while starting the driver and
  // opening its file.
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    testing::Headless h(7, 320, 200, "plain");
    AudioDevice device;
    std::string why;
    if (!device.Open(why)) GTEST_SKIP() << "no disk audio driver: " << why;
    std::vector<float> tone(4800);
    // A square wave with a period of 48 samples, 1000 Hz at 48000, whose peak is exactly 0.5. The
    // 4800 samples hold 100 whole periods, so the loop has no jump at its seam.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = i % 48 < 24 ? 0.5f : -0.5f;
    auto& src = h.world.CreateObject("Speaker").AddComponent<SoundSource>();
    src.clip = AudioClip::FromSamples("tone", tone, 1, 48000);
    // The clip lasts 0.1 s and the 30 steps below cover 0.5 s, so it has to repeat.
    src.loop = true;
    src.Play();
    // With no delay the driver's thread may take each queued piece at once, so whether anything
    // is still queued at a given moment depends on the machine's load: what was queued shows in
    // the file below.
    double most = 0;
    for (int i = 0; i < 30; ++i) {
      h.world.Step(1.0f / 60);
      device.Pump(h.world, 1.0f / 60);
      most = std::max(most, device.queuedSeconds());
    }
    EXPECT_LT(most, 0.6) << "the queue does not run away";
    // Gives the driver's thread time to write what is still queued before the device goes out of
    // scope.
    SDL_Delay(300);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
  // The file is raw samples with no header, read back as native floats; a cut-off last sample just
  // ends the loop.
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  ASSERT_FALSE(samples.empty());
  float loudest = 0;
  for (float v : samples) loudest = std::max(loudest, std::fabs(v));
  // Silence would give 0 and the tone mixed in twice about 1, so a peak near 0.5 shows it was
  // queued once at full volume.
  EXPECT_NEAR(loudest, 0.5f, 0.05f);
}

}  // namespace
}  // namespace taman
