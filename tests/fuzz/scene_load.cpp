// Fuzz target: a scene file's text is loaded into a fresh world with every component of the app
// registered, and a few frames run. A refused scene is fine; a crash, a hang or a leak is not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Assets.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  taman::World::Options options;
  options.assetsRoot = TAMAN_SOURCE_DIR "/assets";
  options.seed = 1;
  taman::World world(std::move(options));
  world.assets().AddRoot(TAMAN_GENERATED_DIR);
  world.platform().quit = [] {};
  world.platform().openUrl = [](const std::string&) { return true; };
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool loaded = world.scenes().LoadText("fuzz.json", text, "fuzz");
  if (loaded)
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
  // For looking into a saved input by hand: whether it loaded, and why not.
  static const bool verbose = std::getenv("TAMAN_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "%s\n", loaded ? "loaded" : world.scenes().lastError().c_str());
  return 0;
}
