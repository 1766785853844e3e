// taman: the app's command line. Sets up the world (asset folders beside the binary, the user's
// preferences, the seed and screen size), loads the scene list and the first scene, then runs in
// a window or headless from a script.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "audio/FamilyVoices.hpp"
#include "frontend/AppPaths.hpp"
#include "frontend/AudioCapture.hpp"
#include "frontend/CommandLine.hpp"
#include "frontend/FrameLoop.hpp"
#include "frontend/Script.hpp"
#include "frontend/ScriptRunner.hpp"
#include "frontend/StartRasters.hpp"
#include "frontend/TextShaper.hpp"
#include "learning/LearningRecord.hpp"
#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/RsvgLibrary.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Screen.hpp"
#include "shell/ChildSession.hpp"
#include "shell/PlayTime.hpp"

#ifndef TAMAN_VERSION
#define TAMAN_VERSION "0"
#endif
#ifndef TAMAN_SOURCE_DIR
#define TAMAN_SOURCE_DIR ""
#endif
#ifndef TAMAN_BINARY_DIR
#define TAMAN_BINARY_DIR ""
#endif
#ifndef TAMAN_DATA_FROM_BIN
#define TAMAN_DATA_FROM_BIN "../share/taman"
#endif

int main(int argc, char** argv) {
  using namespace taman;
  CommandLine cl;
  std::string error;
  if (!CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), cl, error)) {
    std::fprintf(stderr, "taman: %s\n%sThe options and script commands: taman --help\n",
                 error.c_str(), CommandLine::Synopsis().c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("taman %s\n", TAMAN_VERSION);
    return 0;
  }
  if (cl.scriptVerbs) {
    std::fputs(ScriptVerbsHelp(0).c_str(), stdout);
    return 0;
  }

  // In the window, the first frame's pictures and texts come from the last start's rasters when
  // nothing they were made from has changed. A headless run leaves the user's files alone.
  std::optional<StartRasters> startRasters;
  if (!cl.headless) {
    const TextShaper::Fonts fonts;
    std::error_code ec;
    startRasters.emplace(
        AppPaths::UserCacheDir() / "start-rasters",
        std::vector<std::filesystem::path>{std::filesystem::read_symlink("/proc/self/exe", ec),
                                           fonts.latin, fonts.arabic});
    StartRasters::SetActive(&*startRasters);
  }
  // Headless, the picture library loads beside the scene's own loading, on a thread; the window
  // begins it once SDL's video has started, and only when no kept rasters were found.
  if (cl.headless) RsvgLibrary::Preload();

  // A script is read before anything starts, so a bad line fails at once.
  std::optional<Script> script;
  if (cl.headless) {
    ScriptError se;
    script = Script::Load(cl.script, se);
    if (!script) {
      if (se.line > 0)
        std::fprintf(stderr, "%s:%d: %s\n", cl.script.c_str(), se.line, se.message.c_str());
      else
        std::fprintf(stderr, "taman: %s\n", se.message.c_str());
      return 1;
    }
    // A script that says its size is laid out at that size from the first frame.
    if (const auto size = script->size()) std::tie(cl.width, cl.height) = *size;
  }

  // Named on the command line, something that is no file is a mistake to report, not a damaged
  // store to work around.
  if (!cl.prefs.empty()) {
    if (std::string why = PreferenceStore::NotAFile(cl.prefs); !why.empty()) {
      std::fprintf(stderr, "taman: --prefs %s: %s\n", cl.prefs.c_str(), why.c_str());
      return 2;
    }
  }

  // Each child has a store of their own; the first keeps the one a one-child run always used
  // (--prefs FILE, else prefs.db in the user's data folder). A headless run without --prefs
  // leaves the user's own files alone.
  ProfileLayout layout = ProfileLayout::InMemory();
  if (!cl.prefs.empty()) {
    layout = ProfileLayout::ForPrefsFile(cl.prefs);
  } else if (!cl.headless) {
    layout = ProfileLayout::ForDataDir(AppPaths::UserDataDir());
    layout.firstPrefs = AppPaths::DefaultPrefsFile();
    layout.firstPaintings = PaintingStore::DefaultFolder();
  }
  // --data: the run's own data folder; the first child's paintings go there, not to the user's.
  if (!cl.data.empty()) layout.firstPaintings = std::filesystem::path(cl.data) / "paintings";
  std::string profilesNotice;
  ChildSession session(Profiles::Open(layout, &profilesNotice));
  session.MakeActive();

  World::Options options;
  options.seed = cl.seed;
  options.screenWidth = cl.width;
  options.screenHeight = cl.height;
  // Log lines show up as they happen, also when stdout is a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const auto printLine = [](const std::string& line) { std::printf("log: %s\n", line.c_str()); };
  World world(std::move(options));
  world.log().SetSink(printLine);
  // The family's recorded narration lives in the user's data folder; the microphone is opened
  // only while a parent records.
  FamilyVoices::SetFolder(
      (cl.data.empty() ? AppPaths::UserDataDir() : std::filesystem::path(cl.data)) / "voices" /
      "keluarga");
  world.platform().openMicrophone = [](std::string& why) { return AudioCapture::Open(why); };
  if (!profilesNotice.empty()) world.log().Write(profilesNotice);
  // Every child's answers, in one file of their own beside the preferences; a headless run
  // keeps them in memory, as it leaves the user's preferences alone.
  std::string recordNotice;
  LearningRecord::Attach(
      world, cl.headless ? LearningRecord::InMemory()
                         : LearningRecord::Open(AppPaths::UserDataDir() / LearningRecord::kFileName,
                                                &recordNotice));
  if (!recordNotice.empty()) world.log().Write(recordNotice);
  session.SetOnChildChanged(
      [&world](int id) { LearningRecord::Of(world).SetCurrentChild(std::to_string(id)); });
  session.Begin(world);           // before anything reads the store
  PlayTimeKeeper::Ensure(world);  // counts play in activities against the daily limit
  // Headless, full screen is the whole --size: the picture a screen of that size would show.
  if (CommandLine::StartFullScreen(cl.fullScreen, world.prefs()))
    world.screen().SetResolution(cl.width, cl.height, true);
  for (const auto& root : AppPaths::AssetRoots(AppPaths::ExecutableDir(), TAMAN_SOURCE_DIR,
                                               TAMAN_BINARY_DIR, TAMAN_DATA_FROM_BIN))
    world.assets().AddRoot(root);

  if (!world.scenes().LoadSceneList(&error)) {
    std::fprintf(stderr, "taman: %s\n", error.c_str());
    return 1;
  }
  const auto& list = world.scenes().sceneList();
  const std::string start = !cl.scene.empty() ? cl.scene : list.empty() ? "" : list.front().name;
  const bool known =
      std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.name == start; });
  if (!cl.scene.empty() && !known) {
    std::string names;
    for (const auto& entry : list) names += "\n  " + entry.name;
    std::fprintf(stderr, "taman: --scene '%s' is not a scene of the app; the scenes are:%s\n",
                 start.c_str(), names.c_str());
    return 2;
  }
  if (start.empty() || !world.scenes().LoadNow(start)) {
    std::fflush(stdout);
    std::fprintf(stderr, "taman: cannot start in scene '%s': %s\n", start.c_str(),
                 start.empty() ? "the scene list is empty" : world.scenes().lastError().c_str());
    return 1;
  }

  // `restart` and `kill` start the app again as above, on the same child's store, from the
  // first scene.
  const auto makeWorld = [&](std::string& why) -> std::unique_ptr<World> {
    World::Options again;
    again.seed = cl.seed;
    again.screenWidth = cl.width;
    again.screenHeight = cl.height;
    auto w = std::make_unique<World>(std::move(again));
    w->log().SetSink(printLine);
    w->platform().openMicrophone = world.platform().openMicrophone;
    LearningRecord::Attach(*w, LearningRecord::InMemory());
    session.SetOnChildChanged([next = w.get()](int id) {
      LearningRecord::Of(*next).SetCurrentChild(std::to_string(id));
    });
    session.Begin(*w);
    PlayTimeKeeper::Ensure(*w);
    if (CommandLine::StartFullScreen(cl.fullScreen, w->prefs()))
      w->screen().SetResolution(cl.width, cl.height, true);
    for (const auto& root : world.assets().roots()) w->assets().AddRoot(root);
    if (!w->scenes().LoadSceneList(&why)) return nullptr;
    const auto& scenes = w->scenes().sceneList();
    if (scenes.empty() || !w->scenes().LoadNow(scenes.front().name)) {
      why = scenes.empty() ? "the scene list is empty" : w->scenes().lastError();
      return nullptr;
    }
    return w;
  };
  const auto setUp = [&](ScriptRunner& runner) {
    runner.SetWorldMaker(makeWorld);
    if (!cl.data.empty()) runner.SetDataFolder(cl.data);
    runner.SetScriptFolder(std::filesystem::path(cl.script).parent_path());
  };
  const int code = cl.headless
                       ? FrameLoop::RunHeadless(world, *script, cl.script, cl.fps, stderr, setUp)
                       : FrameLoop::RunWindowed(world);
  std::fflush(stdout);
  SDL_Quit();
  return code;
}
