// Shared helpers of the learning-record tests: a fresh folder per test and a clock the test
// moves by hand.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "learning/LearningRecord.hpp"

namespace taman::learningtest {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("taman-record-") + std::to_string(::getpid()) + "-" +
                       std::to_string(++counter) + "-" + (info ? info->name() : "x");
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec))
      ::chmod(entry.path().c_str(), 0700);
    ::chmod(path_.c_str(), 0700);
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }
  [[nodiscard]] fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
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
