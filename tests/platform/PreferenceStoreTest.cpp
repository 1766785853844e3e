/*
 * Checks that preferences keep their exact values and types, first with one set of tests run
 * against both the in-memory and the file store, then with tests of what only a file can do. The
 * usual path is to set values, close the store by destroying it, open the same path again and
 * compare. Where the store's own view is not enough, a test works beside it: through a raw SQLite
 * connection, a copy of the main file or a killed child process. A store has to be closed before
 * its reopened twin can prove that a value came from disk.
 */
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

// ---- Semantics shared by the in-memory and the file store -------------------------------------

struct Backend {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  bool onDisk;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

// Each TEST_P below runs once per Backend with a new fixture, so no test sees keys set by another.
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
    // Closed first on purpose: in a plain store_ = Make() the new store would open the file while
    // the old one still held it.
    store_.reset();
    store_ = Make();
  }

  // Members are destroyed in reverse order, so the store closes before its folder's owner goes.
  TempDir tmp_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(StoreSemantics, MissingKeysReadAsDefaults) {
  EXPECT_FALSE(store_->HasKey("First Time"));
  EXPECT_EQ(store_->GetInt("Review Counter"), 0);
  // The bits are compared because -0.0f == 0.0f would hold as well.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->GetFloat("Sfx Volume")), 0u);  // +0.0, not -0.0
  EXPECT_EQ(store_->GetString("Music Pause"), "");
  // Reading never creates a key.
  EXPECT_FALSE(store_->HasKey("Review Counter"));
}

TEST_P(StoreSemantics, KeysAreExactStrings) {
  store_->SetInt("Music Status", 1);
  // These differ from the stored key by case, a trailing space, a missing space and, last, by
  // being empty. The empty key must be checked here, before it is set below.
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

  // One write to "k" and what each of the three getters must return after it.
  struct Case {
    const char* stored;
    std::function<void(PreferenceStore&)> set;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // The order matters: each case overwrites the value left by the one before, so the type changes
  // from int to float to string and back to int. The string "12" must read as 0 through GetInt,
  // since getters do not convert.
  const Case cases[] = {
      {"int", [](PreferenceStore& s) { s.SetInt("k", 5); }, 5, 0.0f, ""},
      {"float", [](PreferenceStore& s) { s.SetFloat("k", 0.8f); }, 0, 0.8f, ""},
      {"string", [](PreferenceStore& s) { s.SetString("k", "12"); }, 0, 0.0f, "12"},
      {"int again", [](PreferenceStore& s) { s.SetInt("k", 9); }, 9, 0.0f, ""},
  };
  for (const Case& c : cases) {
    c.set(*store_);
    // The first pass reads what was just set, the second reads it after the Reopen at the end of
    // the first.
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
  // Values that a detour through decimal text or a careless comparison would lose: 0.3f has no
  // exact binary form, -0.0f differs from 0.0f only in its sign bit, and denorm_min is the
  // smallest step above zero.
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
  // The explicit length 3 keeps the zero byte and the "b" after it; built from the bare literal,
  // the string would end at "a".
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
  // Kept out of the table because NaN is only required to come back as some NaN, not with the same
  // bits.
  store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "after reopen" : "same session");
    // Compared as bits, so that -0.0f coming back as 0.0f fails.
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

TEST_F(FileStore, CreatesFoldersAndKeepsWritesWithoutSave) {
  // Neither "data" nor "taman" exists yet, so Open has to create both.
  const fs::path nested = tmp_.path() / "data" / "taman" / "prefs.db";
  // Starts non-empty to show that a successful Open clears the notice.
  std::string notice = "stale";
  {
    // No Save here: leaving the block closes the store, and the values must be there at the next
    // Open.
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
  // The store is closed by now, so this connection can write without waiting for a lock.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  // One past each end of int's range. Cut to 32 bits, 2147483648 would read as -2147483648 and
  // -2147483649 as 2147483647.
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
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, and keeps it
  // until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  testing::internal::CaptureStderr();
  store->SetInt("Total Star Collected", 4);
  store->SetString("Line Settings", "Bucket Tool");
  // Sets a key already waiting: three writes but two keys, which is why the later message speaks
  // of 2 kept values.
  store->SetInt("Total Star Collected", 7);
  store->Save();
  const std::string whileLocked = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store->GetInt("Total Star Collected"), 7) << "the run goes on with the new value";
  // Three Sets and a Save met the lock, yet one line in all may be printed.
  EXPECT_EQ(std::count(whileLocked.begin(), whileLocked.end(), '\n'), 1) << whileLocked;
  EXPECT_NE(whileLocked.find("locked by another program"), std::string::npos) << whileLocked;

  // Nothing was changed in this transaction; the commit only releases the lock.
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  testing::internal::CaptureStderr();
  store->Save();
  const std::string afterwards = testing::internal::GetCapturedStderr();
  EXPECT_NE(afterwards.find("2 kept values written"), std::string::npos) << afterwards;

  // Reading through a new store shows that the values reached the file and not just the old
  // store's memory.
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
  // The close has to happen inside the capture, since it is the destructor that reports the loss.
  store.reset();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("1 value could not be written"), std::string::npos) << said;
  // Released only after the store is gone, so that its last attempt to write is sure to meet the
  // lock.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST_F(FileStore, SaveMovesValuesIntoTheMainFile) {
  // Stays open for the whole test: closing the last connection would merge the log into the main
  // file and hide what Save does.
  auto store = PreferenceStore::Open(File());
  store->SetInt("Total Star Collected", 30);
  store->SetString("Line Settings", "Ink Tool");
  const fs::path copy = tmp_.path() / "copy.db";

  // Copies the main file without its "-wal" companion, so the copy holds only what has been
  // merged.
  fs::copy_file(File(), copy);
  EXPECT_FALSE(PreferenceStore::Open(copy)->HasKey("Total Star Collected"))
      << "the value was already in the main file, so this test would prove nothing";
  // copy_file throws when the target exists, so the first copy must go before the second is made.
  fs::remove(copy);

  store->Save();
  fs::copy_file(File(), copy);
  auto fromCopy = PreferenceStore::Open(copy);
  EXPECT_EQ(fromCopy->GetInt("Total Star Collected"), 30);
  EXPECT_EQ(fromCopy->GetString("Line Settings"), "Ink Tool");
}

// SIGKILL cannot be caught, so the child runs no destructor and never closes its store; only what
// each Set had already handed to the system can survive.
TEST_F(FileStore, WriteSurvivesSigkillRightAfterSet) {
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto store = PreferenceStore::Open(File());
    // The child leaves with _exit so that it does not run the parent's exit handlers or go on with
    // the remaining tests. Codes 2 and 3 tell a failed Open from a signal that did not end it.
    if (!store) ::_exit(2);
    store->SetInt("Total Star Collected", 42);
    store->SetString("Current Coloring Menu", "Coloring Menu");
    ::raise(SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Any other ending would mean the store may have been closed in order, and the test would prove
  // nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  // The kill left the log unmerged: the values must come back from it.
  const fs::path wal = fs::path(File().string() + "-wal");
  // Looked at before the Open below, because a store that opens and closes the file may merge the
  // log and remove it.
  ASSERT_TRUE(fs::exists(wal));
  EXPECT_GT(fs::file_size(wal), 0u);

  auto store = PreferenceStore::Open(File());
  EXPECT_EQ(store->GetInt("Total Star Collected"), 42);
  EXPECT_EQ(store->GetString("Current Coloring Menu"), "Coloring Menu");
}

}  // namespace
}  // namespace taman
