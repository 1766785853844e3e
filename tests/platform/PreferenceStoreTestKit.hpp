// Shared by the preference-store tests: a scratch folder per test, raw file access, the files a
// damaged store was moved aside to, and hand-made SQLite files that are databases but not stores.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/TempDir.hpp"
#include "platform/PreferenceStore.hpp"

namespace taman::prefstest {

namespace fs = std::filesystem;

class TempDir : public testkit::TempDir {
 public:
  TempDir() : testkit::TempDir("taman-prefs") {}
};

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::vector<fs::path> MovedAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("prefs.db.unreadable-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      out.push_back(e.path());
  }
  return out;
}

// Builds an SQLite file by hand, for files that are valid databases but not stores.
inline void MakeDatabase(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A store file in a scratch folder of its own.
class FileStore : public ::testing::Test {
 protected:
  [[nodiscard]] fs::path File() const { return tmp_.path() / "prefs.db"; }
  TempDir tmp_;
};

}  // namespace taman::prefstest
