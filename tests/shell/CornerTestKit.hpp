// A world over the shipped scenes with a learning record of its own on a clock the test moves,
// for the parents' corner, the time limit and the rest screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "GateTestKit.hpp"
#include "learning/LearningRecord.hpp"
#include "platform/Assets.hpp"

namespace taman::testing {

// Noon, 25 December 2026 (UTC): far from midnight in every time zone the tests run in.
inline constexpr std::int64_t kNoon = 1798200000000;
inline constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

class ShippedWorld : public ::testing::Test {
 protected:
  ShippedWorld() : w(AssetsAt(TAMAN_SOURCE_DIR "/assets")) {
    w.assets().AddRoot(TAMAN_GENERATED_DIR);
    std::string error;
    EXPECT_TRUE(w.scenes().LoadSceneList(&error)) << error;
    auto record = LearningRecord::InMemory([this] { return now; });
    record_ = record.get();
    LearningRecord::Attach(w, std::move(record));
    w.random().Seed(4);
  }
  void Load(std::string_view scene) {
    ASSERT_TRUE(w.scenes().LoadNow(scene)) << w.scenes().lastError();
    w.Step(kDt);
  }
  void Steps(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) w.Step(dt);
  }
  [[nodiscard]] std::string Scene() { return w.scenes().activeSceneName(); }
  LearningRecord& record() { return *record_; }

  std::int64_t now = kNoon;
  World w;

 private:
  LearningRecord* record_ = nullptr;
};

}  // namespace taman::testing
