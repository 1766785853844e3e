// The learning record's storage, apart from its rules: where answers go (an SQLite file, or
// nowhere for an in-memory record), and the opening of the file with its migrations.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "learning/LearningRecord.hpp"

namespace taman {

// Where answers go: an SQLite file, or nowhere (an in-memory record keeps them in its caches).
class LearningRecord::Backend {
 public:
  virtual ~Backend() = default;
  virtual bool persistent() const { return false; }
  virtual bool AddAnswer(const Answer&) { return true; }
  virtual bool AddPlayTime(std::string_view, std::string_view, int) { return true; }
  virtual void LoadAnswers(std::vector<Answer>&) {}
  virtual void LoadPlayTime(std::map<std::string, std::map<std::string, int>, std::less<>>&) {}
};

// Why a record file could not be opened.
struct RecordFileFailure {
  bool busy = false;
  bool newer = false;  // written by a later version: to be left alone
  std::string reason;
};

// The record file at `path`, created or brought up to the current tables; null with `failure`
// saying why. A rejected file is left as found.
std::unique_ptr<LearningRecord::Backend> OpenRecordFile(const std::filesystem::path& path,
                                                        RecordFileFailure& failure);

}  // namespace taman
