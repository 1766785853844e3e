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

#include "../support/TempDir.hpp"
#include "platform/PreferenceStore.hpp"

namespace taman {
namespace {

namespace fs = std::filesystem;

class TempDir : public testkit::TempDir {
 public:
  TempDir() : testkit::TempDir("taman-prefs") {}
};

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<fs::path> MovedAside(const fs::path& dir) {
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
void MakeDatabase(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// ---- Semantics shared by the in-memory and the file store -------------------------------------

struct Backend {
  const char* name;
  bool onDisk;
};
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

class StoreSemantics : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { store_ = Make(); }
  std::unique_ptr<PreferenceStore> Make() {
    return GetParam().onDisk ? PreferenceStore::Open(tmp_.path() / "prefs.db")
                             : PreferenceStore::InMemory();
  }
  // The file store is closed and opened again; the in-memory store has nothing to reopen.
  void Reopen() {
    if (!GetParam().onDisk) return;
    store_.reset();
    store_ = Make();
  }

  TempDir tmp_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(StoreSemantics, MissingKeysReadAsDefaults) {
  EXPECT_FALSE(store_->HasKey("First Time"));
  EXPECT_EQ(store_->GetInt("Review Counter"), 0);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->GetFloat("Sfx Volume")), 0u);  // +0.0, not -0.0
  EXPECT_EQ(store_->GetString("Music Pause"), "");
  // Reading never creates a key.
  EXPECT_FALSE(store_->HasKey("Review Counter"));
}

TEST_P(StoreSemantics, KeysAreExactStrings) {
  store_->SetInt("Music Status", 1);
  for (const char* other : {"music status", "Music Status ", "MusicStatus", ""})
    EXPECT_FALSE(store_->HasKey(other)) << '"' << other << '"';
  // The empty key is a key like any other.
  store_->SetString("", "empty");
  Reopen();
  EXPECT_EQ(store_->GetInt("Music Status"), 1);
  EXPECT_EQ(store_->GetString(""), "empty");
}

// A key holds one value of one type; each Set replaces both, and the other getters read defaults.
TEST_P(StoreSemantics, SetReplacesValueAndType) {
  store_->SetInt("k", 7);
  store_->SetInt("k", -3);
  EXPECT_EQ(store_->GetInt("k"), -3);

  struct Case {
    const char* stored;
    std::function<void(PreferenceStore&)> set;
    int asInt;
    float asFloat;
    std::string asString;
  };
  const Case cases[] = {
      {"int", [](PreferenceStore& s) { s.SetInt("k", 5); }, 5, 0.0f, ""},
      {"float", [](PreferenceStore& s) { s.SetFloat("k", 0.8f); }, 0, 0.8f, ""},
      {"string", [](PreferenceStore& s) { s.SetString("k", "12"); }, 0, 0.0f, "12"},
      {"int again", [](PreferenceStore& s) { s.SetInt("k", 9); }, 9, 0.0f, ""},
  };
  for (const Case& c : cases) {
    c.set(*store_);
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(std::string(c.stored) + (pass ? " after reopen" : ""));
      EXPECT_TRUE(store_->HasKey("k"));
      EXPECT_EQ(store_->GetInt("k"), c.asInt);
      EXPECT_EQ(store_->GetFloat("k"), c.asFloat);
      EXPECT_EQ(store_->GetString("k"), c.asString);
      Reopen();
    }
  }
}

TEST_P(StoreSemantics, ValuesRoundTripExactly) {
  const float floats[] = {0.3f,
                          0.1f,
                          -0.0f,
                          1.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  const int ints[] = {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const std::string strings[] = {"",
                                 "unlock",
                                 "Bucket Tool",
                                 std::string("a\0b", 3),
                                 "Huruf \xd8\xa8 \xe2\x98\x85",
                                 std::string(10000, 'x')};
  for (std::size_t i = 0; i < std::size(floats); ++i)
    store_->SetFloat("f" + std::to_string(i), floats[i]);
  for (std::size_t i = 0; i < std::size(ints); ++i)
    store_->SetInt("i" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < std::size(strings); ++i)
    store_->SetString("s" + std::to_string(i), strings[i]);
  store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "after reopen" : "same session");
    for (std::size_t i = 0; i < std::size(floats); ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->GetFloat("f" + std::to_string(i))),
                std::bit_cast<std::uint32_t>(floats[i]))
          << floats[i];
    for (std::size_t i = 0; i < std::size(ints); ++i)
      EXPECT_EQ(store_->GetInt("i" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i)
      EXPECT_EQ(store_->GetString("s" + std::to_string(i)), strings[i]) << i;
    EXPECT_TRUE(std::isnan(store_->GetFloat("nan")));
    Reopen();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreSemantics,
                         ::testing::Values(Backend{"InMemory", false}, Backend{"File", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The file store ----------------------------------------------------------------------------

class FileStore : public ::testing::Test {
 protected:
  [[nodiscard]] fs::path File() const { return tmp_.path() / "prefs.db"; }
  TempDir tmp_;
};

TEST_F(FileStore, CreatesFoldersAndKeepsWritesWithoutSave) {
  const fs::path nested = tmp_.path() / "data" / "taman" / "prefs.db";
  std::string notice = "stale";
  {
    auto store = PreferenceStore::Open(nested, &notice);
    EXPECT_EQ(notice, "");
    store->SetInt("Total Star Collected", 12);
    store->SetFloat("Music Volume", 0.3f);
  }
  EXPECT_TRUE(fs::is_regular_file(nested));
  auto store = PreferenceStore::Open(nested, &notice);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(store->GetInt("Total Star Collected"), 12);
  EXPECT_EQ(store->GetFloat("Music Volume"), 0.3f);
}

// Until Save the newest values may sit only in the write-ahead log; after it the main file alone
// holds them, which is what makes them durable.
// A whole number past int's range (written by another program, or a damaged row) must not wrap
// into a negative wallet: it reads as the default, and the other keys are untouched.
TEST_F(FileStore, AWholeNumberPastIntsRangeReadsAsTheDefault) {
  {
    auto store = PreferenceStore::Open(File());
    store->SetInt("Total Star Collected", 5);
    store->SetInt("Counter", 7);
    store->SetInt("Low", 1);
    store->Save();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE prefs SET value = 2147483648 WHERE key = 'Total Star Collected';"
                         "UPDATE prefs SET value = -2147483649 WHERE key = 'Low';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  auto store = PreferenceStore::Open(File());
  EXPECT_EQ(store->GetInt("Total Star Collected"), 0);
  EXPECT_EQ(store->GetInt("Low"), 0);
  EXPECT_EQ(store->GetInt("Counter"), 7);
}

// Another program holding the write lock must not cost the stars earned meanwhile: they stay in
// memory, the lock is reported once, and the first write or Save after it goes writes them all.
TEST_F(FileStore, ValuesSetWhileAnotherProgramHoldsTheLockAreWrittenWhenItGoes) {
  auto store = PreferenceStore::Open(File());
  store->SetInt("Total Star Collected", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  testing::internal::CaptureStderr();
  store->SetInt("Total Star Collected", 4);
  store->SetString("Line Settings", "Bucket Tool");
  store->SetInt("Total Star Collected", 7);
  store->Save();
  const std::string whileLocked = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store->GetInt("Total Star Collected"), 7) << "the run goes on with the new value";
  EXPECT_EQ(std::count(whileLocked.begin(), whileLocked.end(), '\n'), 1) << whileLocked;
  EXPECT_NE(whileLocked.find("locked by another program"), std::string::npos) << whileLocked;

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  testing::internal::CaptureStderr();
  store->Save();
  const std::string afterwards = testing::internal::GetCapturedStderr();
  EXPECT_NE(afterwards.find("2 kept values written"), std::string::npos) << afterwards;

  store.reset();
  auto reopened = PreferenceStore::Open(File());
  EXPECT_EQ(reopened->GetInt("Total Star Collected"), 7);
  EXPECT_EQ(reopened->GetString("Line Settings"), "Bucket Tool");
}

// Closing with the lock still held waits a moment, then says what could not be written.
TEST_F(FileStore, ClosingWhileStillLockedSaysWhatWasNotWritten) {
  auto store = PreferenceStore::Open(File());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  testing::internal::CaptureStderr();
  store->SetInt("Total Star Collected", 3);
  store.reset();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("1 value could not be written"), std::string::npos) << said;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST_F(FileStore, SaveMovesValuesIntoTheMainFile) {
  auto store = PreferenceStore::Open(File());
  store->SetInt("Total Star Collected", 30);
  store->SetString("Line Settings", "Ink Tool");
  const fs::path copy = tmp_.path() / "copy.db";

  fs::copy_file(File(), copy);
  EXPECT_FALSE(PreferenceStore::Open(copy)->HasKey("Total Star Collected"))
      << "the value was already in the main file, so this test would prove nothing";
  fs::remove(copy);

  store->Save();
  fs::copy_file(File(), copy);
  auto fromCopy = PreferenceStore::Open(copy);
  EXPECT_EQ(fromCopy->GetInt("Total Star Collected"), 30);
  EXPECT_EQ(fromCopy->GetString("Line Settings"), "Ink Tool");
}

TEST_F(FileStore, WriteSurvivesSigkillRightAfterSet) {
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto store = PreferenceStore::Open(File());
    if (!store) ::_exit(2);
    store->SetInt("Total Star Collected", 42);
    store->SetString("Current Coloring Menu", "Coloring Menu");
    ::raise(SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  // The kill left the log unmerged: the values must come back from it.
  const fs::path wal = fs::path(File().string() + "-wal");
  ASSERT_TRUE(fs::exists(wal));
  EXPECT_GT(fs::file_size(wal), 0u);

  auto store = PreferenceStore::Open(File());
  EXPECT_EQ(store->GetInt("Total Star Collected"), 42);
  EXPECT_EQ(store->GetString("Current Coloring Menu"), "Coloring Menu");
}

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
