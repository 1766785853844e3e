// Every verb of the script language, each run against a small fixture scene: one script that must
// pass, and one that must fail with the message a maintainer would read (so each check is shown
// to be able to fail).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Headless.hpp"
#include "frontend/ScriptRunner.hpp"
#include "platform/Component.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

namespace fs = std::filesystem;
using testing::Headless;
using R = ScriptRunner::Result;

// Quits the app `delay` seconds into the scene, as home's farewell does.
class QuitAfter : public Component {
 public:
  // In seconds of scene time. At 0 the app quits on this component's first Update, which some
  // cases below need.
  double delay = 1;
  void Update() override {
    if (world().time().time >= delay) world().Quit();
  }
};

// Writes "late" to the log a second into the scene.
class SayAfter : public Component {
 public:
  void Update() override {
    // Reads said_ before the next line sets it: the first frame at or past one second writes, and
    // later ones do not. With the two lines swapped nothing would ever be written.
    if (!said_ && world().time().time >= 1) world().log().Write("late");
    said_ = said_ || world().time().time >= 1;
  }

 private:
  bool said_ = false;
};

// Shows "Lewat" on its object's text a second into the scene.
class TextAfter : public Component {
 public:
  void Update() override {
    // Needs a Text on the same object; ShowLate adds one before it adds this component.
    if (world().time().time >= 1) object().GetComponent<Text>()->text = "Lewat";
  }
};

// The text reads "Awal" for the first second and "Lewat" from then on, so a wait-for with a limit
// of 2 seconds passes and one of 0.5 seconds fails with "Awal" found.
void ShowLate(World& w) {
  SceneObject& o = w.CreateObject("Late");
  o.AddComponent<Text>().text = "Awal";
  o.AddComponent<TextAfter>();
}

// Stores "Saved" when its object goes: what an orderly end runs and a kill does not.
class SaveOnDestroy : public Component {
 public:
  // This can be seen only because the store outlives the world: a restart is expected to leave
  // Saved at 1, and a kill to leave it unset.
  void OnDestroy() override { world().prefs().SetInt("Saved", 1); }
};

// Hands everything to one store, so a restarted world reads what the one before wrote.
class SharedStore final : public PreferenceStore {
 public:
  // Takes a share of the store. Each world owns its own wrapper and can destroy it, while the
  // store lives on through the other shares.
  explicit SharedStore(std::shared_ptr<PreferenceStore> s) : s_(std::move(s)) {}
  // Every call is passed straight on and nothing is kept here; a value cached in one wrapper would
  // go stale once another world wrote to the store.
  bool HasKey(std::string_view k) const override { return s_->HasKey(k); }
  int GetInt(std::string_view k) const override { return s_->GetInt(k); }
  float GetFloat(std::string_view k) const override { return s_->GetFloat(k); }
  std::string GetString(std::string_view k) const override { return s_->GetString(k); }
  void SetInt(std::string_view k, int v) override { s_->SetInt(k, v); }
  void SetFloat(std::string_view k, float v) override { s_->SetFloat(k, v); }
  void SetString(std::string_view k, std::string_view v) override { s_->SetString(k, v); }
  void Save() override { s_->Save(); }

 private:
  std::shared_ptr<PreferenceStore> s_;
};

struct Case {
  const char* scene;
  const char* script;
  const char* fails;  // null: the script must pass; else part of the failure message
  // Compared only when fails is set, and counted from 1 within the script.
  int line = 0;       // the failing line
  // Runs after the scene has loaded and before the script starts. Only the first world gets it:
  // the world maker in RunCase does not call it, so a quitter added here is gone after a restart.
  std::function<void(World&)> setUp = {};
  // False leaves the runner without a world maker, so that restart has to fail.
  bool canRestart = true;
};

// A folder of each test's own: ctest runs these tests side by side, and a failing screenshot
// case writes its diff picture into the script's folder.
std::string TestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? info->name() : "none";
}
fs::path DataDir() { return testing::OutputDir() / ("verbs-data-" + TestName()); }
fs::path InputDir() { return testing::OutputDir() / ("verbs-in-" + TestName()); }

// The files scripts read: a small painting, and the gallery's reference picture.
void MakeInputs() {
  fs::create_directories(InputDir());
  // The rows that pass expect image rely on this size of 30x40, read back from a copy in the data
  // folder.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 40, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 10, 10));
  IMG_SavePNG(s, (InputDir() / "painting.png").c_str());
  SDL_FreeSurface(s);
  // The folder can remain from an earlier run, and without overwrite_existing the copy would fail
  // on the file already there.
  fs::copy_file(testing::E2eDir().parent_path() / "frontend" / "reference" / "gallery.png",
                InputDir() / "gallery.png", fs::copy_options::overwrite_existing);
  // This file exists and can be copied but does not decode, so its row gets past copy-in and fails
  // at expect image. The temporary stream is closed, and so written out, at the end of the
  // statement.
  std::ofstream(InputDir() / "broken.png") << "not a picture";
}

struct Outcome {
  R result = R::Failed;
  int line = 0;
  std::string message;
};

// Runs one row from a fresh start: empty data folder, new store, new world, then setup, parse and
// run. It makes its own runner, since the folders and the world maker have to be set before the
// first line runs. The expected message and line are not looked at here; the caller compares them
// with the Outcome.
Outcome RunCase(const Case& c) {
  std::error_code ec;
  // A picture copied in by the row before would make expect no-file fail. The error code keeps a
  // failed removal from throwing, and a folder that is not there is no error.
  fs::remove_all(DataDir(), ec);
  fs::create_directories(DataDir() / "paintings");
  auto store = std::shared_ptr<PreferenceStore>(PreferenceStore::InMemory());
  // The constructor loads the scene, so the shared store can be put in only afterwards. It has to
  // be in place before setUp, whose preferences must survive a restart.
  Headless h(7, 1280, 720, c.scene);
  h.world.SetPrefs(std::make_unique<SharedStore>(store));
  if (!h.loaded) return {R::Failed, 0, "the fixture scene did not load"};
  if (c.setUp) c.setUp(h.world);
  ScriptError error;
  auto script = Script::Parse(c.script, error);
  if (!script) return {R::Failed, error.line, "parse: " + error.message};
  ScriptRunner runner(h.world, &h.backend, 60);
  runner.SetDataFolder(DataDir());
  runner.SetScriptFolder(InputDir());
  if (c.canRestart)
    runner.SetWorldMaker([store](std::string& why) -> std::unique_ptr<World> {
      auto w = std::make_unique<World>(Headless::MakeOptions(7, 1280, 720));
      // The lambda holds the store by value and gives each new world a new wrapper round it, so
      // that world reads what the one before wrote.
      w->SetPrefs(std::make_unique<SharedStore>(store));
      // Loads the gallery whatever scene the row began in, so a row that restarts and then looks
      // at the scene has to expect the gallery. A null result says that no world could be made;
      // only the scene list is given why to fill in.
      if (!w->scenes().LoadSceneList(&why) || !w->scenes().LoadNow("gallery")) return nullptr;
      return w;
    });
  const R result = runner.Run(*script);
  return {result, runner.failureLine(), runner.failure()};
}

const auto quitAfterOne = [](World& w) { w.CreateObject("Farewell").AddComponent<QuitAfter>(); };

TEST(ScriptVerbs, EachVerbPassesWhenItHoldsAndFailsWhenItDoesNot) {
  // Once is enough for the whole table, since the rows take their inputs from this folder, while
  // RunCase empties the data folder for each.
  MakeInputs();
  // Frames last a sixtieth of a second. In the first quit row 0.5 + 0.4 seconds end at 0.9, before
  // the quit at 1, and the 0.2 allowed next reach 1.1. Before the screenshot, tap Hide takes 2
  // frames and 0.4666 seconds take 28, the same 30 as wait 0.5, so the panel is what differs. A
  // colour's allowance is per channel: #43A047 and #45A247 are 2, 2 and 0 apart and match within
  // 2, while #46A247 is 3 apart in red and does not.
  const Case cases[] = {
      // Time and input.
      {"gallery", "wait 0.5\nexpect field Confetti Transform.position (0,3.5,0)\n", nullptr},
      {"gallery", "frames 3\nexpect scene plain\n", "expected scene plain, found scene gallery", 2},
      {"gallery", "tap \"Press Me\"\nexpect text Label \"Syabas!\"\n", nullptr},
      {"gallery", "tap Badge\n", "expected an active object \"Badge\", found it is inactive", 1},
      {"verbs", "tap-text \"dua\"\nexpect text Answer \"dua\"\n", nullptr},
      {"verbs", "tap-text \"rahsia\"\n", "it is hidden (on Canvas/Secret)", 1},
      {"verbs", "tap-text \"empat\"\n", "found no text that reads so", 1},
      {"gallery", "press \"Press Me\"\nrelease\nexpect text Label \"Syabas!\"\n", nullptr},
      {"gallery", "press Nobody\n", "no object of that name", 1},
      {"gallery", "press-at 640 90\nmove-at 5 5\nrelease\nexpect text Label \"Tekan\"\n", nullptr},
      {"gallery", "press-at 640 90\nmove \"Press Me\"\nrelease\nexpect text Label \"Tekan\"\n",
       "expected text \"Tekan\", found \"Syabas!\"", 4},
      {"gallery", "click-at 640 90\nexpect text Label \"Syabas!\"\n", nullptr},
      {"gallery", "click-at 5 5\nexpect text Label \"Syabas!\"\n", "found \"Tekan\"", 2},
      {"gallery",
       "touch-at 640 90\nexpect text Label \"Tekan\"\ntouch-release\n"
       "expect text Label \"Syabas!\"\n",
       nullptr},
      {"gallery", "touch-at 640 90\ntouch-at 5 5\ntouch-release\nexpect text Label \"Syabas!\"\n",
       "found \"Tekan\"", 4},
      {"gallery", "touch-release\n", "no finger is down", 1},
      {"gallery", "drag \"Press Me\" \"Press Me\" 0.2\nexpect text Label \"Syabas!\"\n", nullptr},
      {"gallery", "drag \"Press Me\" Hide 0.2\nexpect text Label \"Syabas!\"\n", "found \"Tekan\"",
       2},
      {"gallery", "key back\nexpect running 0.5\n", nullptr},
      {"gallery", "size 640x480\nexpect pixel 639 479 #fff4d6 2\nexpect pixel 0 0 #fff4d6 2\n",
       nullptr},
      {"gallery", "size 640x480\nexpect pixel 700 10 #000000\n", "is off the 640x480 screen", 2},
      {"gallery", "screenshot /nonexistent/x.png\n", "screenshot failed", 1},
      // Waits for a condition.
      {"gallery", "mark\nwait-for log \"late\" 2\nexpect running 0.1\n", nullptr, 0,
       [](World& w) { w.CreateObject("Late").AddComponent<SayAfter>(); }},
      {"gallery", "wait-for log \"never\" 0.5\n", "expected log line \"never\" within 0.5 seconds",
       1},
      {"verbs", "tap Ring\nwait-for scene verbs 1\n", nullptr},
      {"verbs", "wait-for scene gallery 0.2\n",
       "expected scene gallery within 0.2 seconds, found scene verbs", 1},
      {"gallery", "tap \"Press Me\"\nwait-for active Badge true 0.1\n", nullptr},
      {"gallery", "wait-for active Badge true 0.3\n", "it stayed inactive", 1},
      {"gallery", "wait-for text Late \"Lewat\" 2\nexpect running 0.1\n", nullptr, 0,
       [](World& w) { ShowLate(w); }},
      {"gallery", "wait-for text Late \"Lewat\" 0.5\n",
       "expected text \"Lewat\" within 0.5 seconds, found \"Awal\"", 1,
       [](World& w) { ShowLate(w); }},
      {"gallery", "wait-for text Nobody \"x\" 0.1\n", "no object of that name", 1},
      // What is shown.
      {"gallery", "expect active Panel true\n", nullptr},
      {"gallery", "expect active Nobody false\n", "no object of that name", 1},
      {"gallery", "tap Hide\nexpect absent Nobody\nexpect active Panel false\n", nullptr},
      {"gallery", "tap Hide\nexpect absent Panel\n",
       "expected no object \"Panel\", found it is there, inactive", 2},
      {"verbs",
       "expect count Canvas/Choices/Choice 3\nexpect count Choice 3\nexpect count Label 1\n",
       nullptr},
      {"verbs", "expect count Canvas/Choices/Choice 2\n",
       "expected 2 of \"Canvas/Choices/Choice\", found 3", 1},
      {"verbs",
       "expect text Canvas/Choices/Choice[2]/Label \"tiga\"\ntap Choice[1]\n"
       "expect text Answer \"dua\"\n",
       nullptr},
      {"verbs", "expect text Canvas/Choices/Choice[3]/Label \"tiga\"\n", "no object of that name",
       1},
      {"gallery", "expect text Word \"Taman bunga\"\n", nullptr},
      {"gallery", "expect text Sun \"x\"\n", "no Text or WorldText", 1},
      {"verbs",
       "expect field Volume Slider.value 0.25\nexpect field Canvas/Choices/Choice[1] "
       "Image.color #43A047\nexpect field Ball Transform.scale (2,2,1)\n"
       "expect field Speaker SoundSource.loop true\nexpect field Volume Slider.enabled true\n"
       "expect field Ball Transform.position 2.1,-1,0 0.2\n",
       nullptr},
      {"verbs", "expect field Canvas/Choices/Choice[1] Image.color #45A247 2\n", nullptr},
      {"verbs", "expect field Canvas/Choices/Choice[1] Image.color #E53935 1\n",
       "expected Image.color #E53935 (± 1)", 1},
      {"verbs", "expect field Canvas/Choices/Choice[1] Image.color #46A247 2\n",
       "expected Image.color #46A247 (± 2)", 1},
      {"verbs", "expect field Volume Slider.value 0.5\n", "expected Slider.value 0.5, found 0.25",
       1},
      {"verbs", "expect field Volume Slider.valu 0.5\n",
       "Slider has no field 'valu'; its fields are enabled,", 1},
      {"verbs", "expect field Volume Toggle.isOn true\n",
       "\"Volume\" has no Toggle; it has Transform, RectTransform, Slider", 1},
      // The log and the store.
      {"gallery", "expect log \"one\"\nmark\nexpect no-log \"one\"\n", nullptr, 0,
       [](World& w) { w.log().Write("one"); }},
      {"gallery", "expect log \"two\"\n", "only:\n  \"one\"", 1,
       [](World& w) { w.log().Write("one"); }},
      {"gallery", "expect no-log \"one\"\n", "expected no log line \"one\" since the start", 1,
       [](World& w) { w.log().Write("one"); }},
      {"gallery",
       "set pref Stars 12\nset pref Volume 0.75\nset pref Name \"Siti Aminah\"\n"
       "expect pref Stars 12\nexpect pref Volume 0.75\nexpect pref Name \"Siti Aminah\"\n",
       nullptr},
      {"gallery", "expect field Nobody Transform.position 0\n", "no object of that name", 1},
      {"gallery", "set pref Stars 12\nexpect pref Stars 13\n", "expected Stars = 13, found 12", 2},
      {"gallery", "expect no-pref Stars\n", nullptr},
      {"gallery", "set pref Stars 1\nexpect no-pref Stars\n",
       "expected no value under Stars, found 1", 2},
      // Sound.
      {"verbs",
       "expect not-playing pop.wav\ntap Ring\nexpect log \"sound: start audio/pop.wav on "
       "Speaker\"\n"
       "expect playing pop.wav\nexpect playing audio/pop.wav on Speaker\nexpect music playing\n"
       "expect volume music 0.4\n",
       nullptr},
      {"verbs", "tap Ring\nexpect playing pop.wav on Ball\n",
       "expected pop.wav playing on Ball, found playing: audio/pop.wav on Speaker", 2},
      {"verbs", "tap Ring\nexpect not-playing audio/pop.wav\n",
       "found playing: audio/pop.wav on Speaker", 2},
      {"verbs", "expect playing pop.wav\n", "found nothing playing", 1},
      {"verbs", "tap Ring\ntap Hush\nexpect music paused\nexpect volume narration 0.5\n", nullptr,
       0, [](World& w) { w.prefs().SetFloat("Sfx Volume", 0.5f); }},
      {"verbs", "tap Ring\nexpect music stopped\n",
       "expected music stopped, found music playing (audio/pop.wav)", 2},
      {"verbs", "tap Ring\nexpect volume music 0.8\n", "expected music at 0.8, found 0.4", 2},
      {"verbs", "expect volume sfx 1\n", "no sound service", 1},
      // Pixels.
      {"plain", "expect pixel 10 10 #202020\nexpect pixel 1270 710 #212121 1\n", nullptr},
      {"plain", "expect pixel 10 10 #ffffff 8\n",
       "expected pixel (10, 10) #ffffff (± 8), found #202020", 1},
      {"gallery", "wait 0.5\nexpect screenshot gallery.png 64\n", nullptr},
      {"gallery", "tap Hide\nwait 0.4666\nexpect screenshot gallery.png 64\n",
       "pixels differ by up to", 3},
      // Files.
      {"gallery",
       "expect no-file paintings/kucing.png\ncopy-in painting.png paintings/kucing.png\n"
       "expect file paintings/kucing.png\nexpect image paintings/kucing.png 30x40\n",
       nullptr},
      {"gallery", "expect file paintings/kucing.png\n", "paintings/kucing.png, found none", 1},
      {"gallery",
       "copy-in painting.png paintings/kucing.png\nexpect no-file paintings/kucing.png\n",
       "found it is there", 2},
      {"gallery", "copy-in painting.png p.png\nexpect image p.png 300x400\n",
       "expected an image of 300x400", 2},
      {"gallery", "copy-in broken.png p.png\nexpect image p.png 30x40\n",
       "expected an image of 30x40", 2},
      {"gallery", "copy-in missing.png p.png\n", "cannot copy", 1},
      // The app's life.
      {"gallery", "wait 0.5\nexpect running 0.4\nexpect quit 0.2\n", nullptr, 0, quitAfterOne},
      {"gallery", "wait 2\n", "the app quit", 1, quitAfterOne},
      {"gallery", "expect running 2\n",
       "expected the app running for 2 seconds, found it quit after 1", 1, quitAfterOne},
      {"gallery", "key back\nexpect quit 0\nrestart\nexpect quit\n",
       "the app to quit within 5 seconds", 4,
       [](World& w) { w.CreateObject("Quitter").AddComponent<QuitAfter>().delay = 0; }},
      {"gallery", "frames 1\nexpect quit 0\n", nullptr, 0,
       [](World& w) { w.CreateObject("Quitter").AddComponent<QuitAfter>().delay = 0; }},
      {"gallery", "expect quit 0.5\n",
       "expected the app to quit within 0.5 seconds, found it still running in scene gallery", 1},
      {"gallery", "expect quit 2\nexpect scene gallery\n", "the app has quit", 2, quitAfterOne},
      {"gallery", "expect quit 2\nrestart\nexpect scene gallery\nexpect running 2\n", nullptr, 0,
       quitAfterOne},
      {"gallery",
       "set pref Stars 3\ntap \"Press Me\"\nrestart\nexpect pref Stars 3\nexpect pref Saved 1\n"
       "expect text Label \"Tekan\"\n",
       nullptr, 0, [](World& w) { w.CreateObject("Keeper").AddComponent<SaveOnDestroy>(); }},
      {"gallery", "tap \"Press Me\"\nrestart\nexpect text Label \"Syabas!\"\n", "found \"Tekan\"",
       3},
      {"gallery", "restart\n", "this run cannot start the app again", 1, {}, false},
      {"gallery", "set pref Stars 3\nkill\nexpect pref Stars 3\nexpect no-pref Saved\n", nullptr, 0,
       [](World& w) { w.CreateObject("Keeper").AddComponent<SaveOnDestroy>(); }},
      {"gallery", "kill\nexpect pref Saved 1\n", "no value under Saved", 2,
       [](World& w) { w.CreateObject("Keeper").AddComponent<SaveOnDestroy>(); }},
      {"gallery", "quit\nexpect scene nowhere\n", nullptr},
  };
  // The checks in this loop are EXPECT and not ASSERT, so that one failing row does not hide the
  // rows after it.
  for (const Case& c : cases) {
    // The rows share the checks below, so the script is what tells in a report which of them
    // failed.
    SCOPED_TRACE(c.script);
    const Outcome o = RunCase(c);
    if (!c.fails) {
      // Not compared with Finished, because the last row ends with quit and its result is Quit.
      EXPECT_NE(o.result, R::Failed) << o.line << ": " << o.message;
    } else {
      EXPECT_EQ(o.result, R::Failed);
      // The line is checked along with the text, so a script that stops too early with a similar
      // message does not count.
      EXPECT_EQ(o.line, c.line) << o.message;
      EXPECT_NE(o.message.find(c.fails), std::string::npos) << o.message;
    }
  }
}

// The wait-for log case above needs a line written late; this one shows the wait stops as soon
// as it holds, not at its limit.
TEST(ScriptVerbs, WaitForStopsAtTheFirstFrameThatHolds) {
  Headless h;
  ASSERT_TRUE(h.loaded);
  ASSERT_EQ(h.Run("tap \"Press Me\"\nwait-for active Badge true 5\n"), R::Finished)
      << h.runner->failure();
  // The tap's press and release are the 2 frames, and Badge is active by then, so the wait adds
  // none. Waiting out the limit would add 5 * 60 = 300 more.
  EXPECT_EQ(h.world.time().frameCount, 2u);
}

TEST(ScriptVerbs, AFailedScreenshotWritesItsDiffBesideTheReference) {
  MakeInputs();
  std::error_code ec;
  // A diff left by an earlier run would let the load below succeed without a new one.
  fs::remove(InputDir() / "gallery-diff.png", ec);
  // Compared at frame 30, like the reference, but with the panel gone. The last two values of the
  // row are not read by RunCase.
  const Outcome o =
      RunCase({"gallery", "tap Hide\nwait 0.4666\nexpect screenshot gallery.png\n", "differ", 3});
  ASSERT_EQ(o.result, R::Failed);
  SDL_Surface* diff = IMG_Load((InputDir() / "gallery-diff.png").c_str());
  ASSERT_NE(diff, nullptr) << o.message;
  EXPECT_EQ(diff->w, 1280);
  // The hidden panel (top left) is marked red, what stayed is a faded copy of the frame.
  const auto rgb = [&](int x, int y) {
    // Starts at 0 because a pixel can have fewer than 4 bytes, and the copy then leaves the rest
    // of v as it was.
    Uint32 v = 0;
    // The bytes are copied, since a 3-byte pixel need not start on a 4-byte boundary. At 3 bytes a
    // pixel, (60, 40) starts 40 * pitch + 180 bytes in.
    std::memcpy(
        &v,
        static_cast<const Uint8*>(diff->pixels) + y * diff->pitch + x * diff->format->BytesPerPixel,
        diff->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    // The loaded file decides the pixel layout, so the channels are taken out through the
    // surface's own format and not by fixed shifts.
    SDL_GetRGB(v, diff->format, &r, &g, &b);
    return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
  };
  EXPECT_EQ(rgb(60, 40), 0xff0000u);
  // A point away from the panel; without it a diff that was red all over would pass.
  EXPECT_NE(rgb(640, 700), 0xff0000u);
  SDL_FreeSurface(diff);
}

TEST(ScriptVerbs, TheParserRefusesBadArgumentsOfTheNewVerbs) {
  struct Bad {
    const char* line;
    const char* says;
  };
  const Bad cases[] = {
      {"expect count Choice many", "not a count"},
      {"expect field Volume value 1", "not Component.field"},
      {"expect music loud", "playing|paused|stopped"},
      {"expect volume speech 1", "music|sfx|narration"},
      {"expect volume music -1", "0 or more"},
      {"expect pixel 1 2 red", "not a colour"},
      {"expect pixel 1 2 #12345", "X Y #RRGGBB"},  // too short for a colour: a comment
      {"expect screenshot ref.jpg", ".png"},
      {"expect image a.png 300", "WIDTHxHEIGHT"},
      {"expect playing a.wav at Ball", "CLIP [on OBJECT]"},
      {"wait-for log \"x\"", "\"LINE\" SECONDS"},
      {"wait-for sound x 1", "unknown 'wait-for' 'sound' (log, scene, active or text)"},
      {"wait-for", "'wait-for' needs log, scene, active or text"},
      {"set pref Stars", "KEY VALUE"},
      {"size 0x10", "WIDTHxHEIGHT"},
      {"restart now", "nothing"},
      {"touch-at 1", "X Y"},
  };
  for (const Bad& b : cases) {
    ScriptError error;
    EXPECT_FALSE(Script::Parse(std::string("wait 1\n") + b.line + "\n", error)) << b.line;
    EXPECT_EQ(error.line, 2) << b.line;
    EXPECT_NE(error.message.find(b.says), std::string::npos) << b.line << " -> " << error.message;
  }
  ScriptError error;
  EXPECT_FALSE(Script::Parse("wait 1\nsize 800x600\n", error));
  EXPECT_NE(error.message.find("must be the first command"), std::string::npos) << error.message;
  auto sized = Script::Parse("size 800x600\nwait 1\n", error);
  ASSERT_TRUE(sized);
  // Tested for a value first, since the next line reads through it.
  ASSERT_TRUE(sized->size());
  EXPECT_EQ(sized->size()->first, 800);
}

}  // namespace
}  // namespace taman
