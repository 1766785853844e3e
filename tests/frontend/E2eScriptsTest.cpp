// Runs every script in tests/e2e/ on the fixture scenes, as `taman --headless --script` would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Headless.hpp"

namespace taman {
namespace {

// Loads and plays each .script file in a fresh world, so no state carries over; a load failure
// ends the test, while a failed run lets later scripts go on.
TEST(EndToEnd, EveryFixtureScriptPasses) {
  std::vector<std::filesystem::path> scripts;
  for (const auto& e : std::filesystem::directory_iterator(testing::E2eDir()))
    if (e.path().extension() == ".script") scripts.push_back(e.path());
  // Directory iteration order is unspecified; sorting keeps the run order stable.
  std::sort(scripts.begin(), scripts.end());
  // Without this, a folder with no scripts would pass having run nothing.
  ASSERT_FALSE(scripts.empty());
  for (const auto& file : scripts) {
    SCOPED_TRACE(file.filename().string());
    ScriptError error;
    auto script = Script::Load(file.string(), error);
    ASSERT_TRUE(script) << file << ":" << error.line << ": " << error.message;
    testing::Headless h;
    ASSERT_TRUE(h.loaded);
    ScriptRunner runner(h.world, &h.backend, 60);
    EXPECT_NE(runner.Run(*script), ScriptRunner::Result::Failed)
        << file.filename().string() << ":" << runner.failureLine() << ": " << runner.failure();
  }
}

}  // namespace
}  // namespace taman
