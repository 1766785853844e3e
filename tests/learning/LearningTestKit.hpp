// Shared helpers of the learning-record tests: a fresh folder per test and a clock the test
// moves by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/TempDir.hpp"
#include "learning/LearningRecord.hpp"

namespace taman::learningtest {

namespace fs = std::filesystem;

class TempDir : public testkit::TempDir {
 public:
  TempDir() : testkit::TempDir("taman-record") {}
};

// A clock that only moves when told; it starts on 2027-01-04 09:00 UTC.
struct HandClock {
  static constexpr std::int64_t kStart = (20822LL * 86400 + 9 * 3600) * 1000;
  static constexpr std::int64_t kSecond = 1000;
  static constexpr std::int64_t kMinute = 60 * kSecond;
  static constexpr std::int64_t kDay = 24 * 60 * kMinute;
  std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(kStart);
  [[nodiscard]] RecordClock clock() const {
    auto n = now;
    return [n] { return *n; };
  }
  void Advance(std::int64_t ms) const { *now += ms; }
  [[nodiscard]] std::int64_t Now() const { return *now; }
};

}  // namespace taman::learningtest
