// The file store meets files it cannot use: damaged ones, moved aside and replaced, and what is
// not a file of its own at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

#include "PreferenceStoreTestKit.hpp"
#include "platform/PreferenceStore.hpp"

namespace taman {
namespace {

using namespace prefstest;

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> make;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedFile : public FileStore, public ::testing::WithParamInterface<Damage> {};

// The damaged file is moved aside untouched, the notice names both places, and a fresh, empty,
// writable store takes its name.
TEST_P(DamagedFile, IsMovedAsideAndReplacedByAFreshStore) {
  GetParam().make(File());
  const std::string before = ReadBytes(File());

  std::string notice;
  auto store = PreferenceStore::Open(File(), &notice);
  ASSERT_NE(store, nullptr);
  const auto moved = MovedAside(tmp_.path());
  ASSERT_EQ(moved.size(), 1u) << notice;
  EXPECT_NE(notice.find("\"" + File().string() + "\""), std::string::npos) << notice;
  EXPECT_NE(notice.find("\"" + moved[0].string() + "\""), std::string::npos) << notice;
  EXPECT_EQ(ReadBytes(moved[0]), before);

  EXPECT_FALSE(store->HasKey("Total Star Collected"));
  store->SetInt("Total Star Collected", 5);
  store.reset();
  notice.clear();
  store = PreferenceStore::Open(File(), &notice);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(store->GetInt("Total Star Collected"), 5);
}

void MakeTruncated(const fs::path& p) {
  {
    auto store = PreferenceStore::Open(p);
    for (int i = 0; i < 200; ++i)
      store->SetString("Total Star Collected" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  fs::resize_file(p, fs::file_size(p) / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(Damage{"GarbageBytes",
                             [](const fs::path& p) {
                               WriteBytes(p, std::string(5000, '\x5a') + "not sqlite");
                             }},
                      Damage{"Truncated", MakeTruncated},
                      Damage{"OtherDatabase",
                             [](const fs::path& p) {
                               MakeDatabase(
                                   p,
                                   "CREATE TABLE scores (who TEXT, points INT);"
                                   "INSERT INTO scores VALUES ('Total Star Collected', 3);");
                             }},
                      Damage{"WrongColumns",
                             [](const fs::path& p) {
                               MakeDatabase(p,
                                            "CREATE TABLE prefs (key TEXT, value);"
                                            "INSERT INTO prefs VALUES ('Total Star Collected', 3);"
                                            "PRAGMA user_version = 1;");
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// What is not a regular file is never ours to move: run as root, `--prefs /dev/null` would have
// renamed the device. It is left as it is and the store lives in memory.
TEST_F(FileStore, WhatIsNotARegularFileIsLeftAlone) {
  const fs::path folder = tmp_.path() / "folder.db";
  fs::create_directory(folder);
  WriteBytes(folder / "inside", "kept");
  const fs::path fifo = tmp_.path() / "fifo.db";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    fs::path path;
    fs::file_type type;
    const char* why;
  } cases[] = {
      {folder, fs::file_type::directory, "it is a folder, not a file"},
      {fifo, fs::file_type::fifo, "it is not a regular file"},
      {"/dev/null", fs::file_type::character, "it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(PreferenceStore::NotAFile(c.path), c.why);
    std::string notice;
    auto store = PreferenceStore::Open(c.path, &notice);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(fs::status(c.path).type(), c.type);
    EXPECT_NE(notice.find("kept in memory"), std::string::npos) << notice;
    store->SetInt("Total Star Collected", 2);
    EXPECT_EQ(store->GetInt("Total Star Collected"), 2);
  }
  EXPECT_EQ(ReadBytes(folder / "inside"), "kept");
  EXPECT_TRUE(MovedAside(tmp_.path()).empty());
  EXPECT_EQ(PreferenceStore::NotAFile(File()), "") << "a file not made yet may become one";
}

// A damaged page costs the rows on it, not the wallet: what can still be read is carried into the
// fresh store and the notice says what came back; the damaged file stays as it was.
TEST_F(FileStore, WhatADamagedFileStillHoldsIsCarriedIntoTheFreshStore) {
  {
    auto store = PreferenceStore::Open(File());
    store->SetInt("Total Star Collected", 12);
    store->SetFloat("Music Volume", 0.5f);
    store->SetString("Current Coloring Menu", "Coloring Menu");
    // Filler keys sort after the others, so the damage below lands on their pages.
    for (int i = 0; i < 300; ++i)
      store->SetString("zz filler " + std::to_string(1000 + i), std::string(300, 'f'));
    store->Save();
  }
  // Wreck the last pages of the file, where the filler sits.
  const auto size = fs::file_size(File());
  {
    std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size - 8192));
    const std::string junk(8192, '\xEE');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  const std::string damaged = ReadBytes(File());

  std::string notice;
  auto store = PreferenceStore::Open(File(), &notice);
  const auto moved = MovedAside(tmp_.path());
  ASSERT_EQ(moved.size(), 1u) << notice;
  EXPECT_EQ(ReadBytes(moved[0]), damaged) << "salvage must read a copy, not the file";
  EXPECT_EQ(store->GetInt("Total Star Collected"), 12) << notice;
  EXPECT_EQ(store->GetFloat("Music Volume"), 0.5f);
  EXPECT_EQ(store->GetString("Current Coloring Menu"), "Coloring Menu");
  EXPECT_NE(notice.find("Total Star Collected = 12"), std::string::npos) << notice;
  EXPECT_NE(notice.find("values it still held"), std::string::npos) << notice;
  for (const auto& e : fs::directory_iterator(tmp_.path()))
    EXPECT_EQ(e.path().string().find(".salvage"), std::string::npos) << e.path();

  store.reset();
  EXPECT_EQ(PreferenceStore::Open(File())->GetInt("Total Star Collected"), 12)
      << "the recovered values are on disk";
}

std::string StampAt(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

TEST_F(FileStore, MovingAsideNeverReplacesAnExistingFile) {
  // Occupy the names the move could pick in the next seconds, counters included.
  std::vector<fs::path> taken;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t < now + 3; ++t) {
    const std::string base = File().string() + ".unreadable-" + StampAt(t);
    for (const std::string& name : {base, base + "-2"}) {
      WriteBytes(name, "older " + name);
      taken.push_back(name);
    }
  }
  for (int round = 0; round < 2; ++round) {
    WriteBytes(File(), "garbage round " + std::to_string(round) + std::string(600, '#'));
    std::string notice;
    auto store = PreferenceStore::Open(File(), &notice);
    store->SetInt("round", round);  // the fresh store must be real, not a fallback
    EXPECT_EQ(notice.find("memory"), std::string::npos) << notice;
  }
  for (const fs::path& p : taken) EXPECT_EQ(ReadBytes(p), "older " + p.string());
  int garbageCopies = 0;
  for (const fs::path& p : MovedAside(tmp_.path()))
    if (ReadBytes(p).rfind("garbage round ", 0) == 0) ++garbageCopies;
  EXPECT_EQ(garbageCopies, 2);
}

// A path that can never hold a file (its folder is a regular file) still yields a working store.
TEST_F(FileStore, FallsBackToMemoryWhenNoFileCanBeMade) {
  const fs::path blocker = tmp_.path() / "blocker";
  WriteBytes(blocker, "not a folder");
  std::string notice;
  auto store = PreferenceStore::Open(blocker / "prefs.db", &notice);
  ASSERT_NE(store, nullptr);
  EXPECT_NE(notice.find("memory"), std::string::npos) << notice;
  EXPECT_NE(notice.find(blocker.string()), std::string::npos) << notice;
  store->SetFloat("Sfx Volume", 0.5f);
  EXPECT_EQ(store->GetFloat("Sfx Volume"), 0.5f);
  EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

// Permission checks mean nothing to root, who can read and write anything.
TEST_F(FileStore, UnreadableFileIsMovedAsideAndReadOnlyFolderFallsBack) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root";
  WriteBytes(File(), "secret");
  fs::permissions(File(), fs::perms::none);
  std::string notice;
  auto store = PreferenceStore::Open(File(), &notice);
  ASSERT_EQ(MovedAside(tmp_.path()).size(), 1u) << notice;
  store->SetInt("k", 1);
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(File())->GetInt("k"), 1);

  const fs::path locked = tmp_.path() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  store = PreferenceStore::Open(locked / "prefs.db", &notice);
  EXPECT_NE(notice.find("memory"), std::string::npos) << notice;
  store->SetInt("k", 2);
  EXPECT_EQ(store->GetInt("k"), 2);
  EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace
}  // namespace taman
