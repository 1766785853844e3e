// A child process writes answers one after another and reports each one once Add has returned;
// it is killed with SIGKILL in the middle of the stream. Every reported answer must be in the
// file, the rows must be whole and in order, the file must pass SQLite's integrity check, and
// the stars in the preference store next to it must be what they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "LearningTestKit.hpp"
#include "learning/LearningRecord.hpp"
#include "platform/PreferenceStore.hpp"

namespace taman {
namespace {

using learningtest::TempDir;
namespace fs = std::filesystem;

constexpr int kStars = 42;
constexpr int kKillAfter = 150;  // reported answers before the kill

[[noreturn]] void WriteAnswersForever(const fs::path& dir, int reportFd) {
  // What the app has open while a child plays: the preference store and the record.
  auto prefs = PreferenceStore::Open(dir / "prefs.db");
  auto record = LearningRecord::Open(dir / "record.db");
  if (!record->persistent() || prefs->GetInt("Total Star Collected") != kStars) ::_exit(3);
  for (int i = 0;; ++i) {
    record->Add(
        {"1", "huruf besar", "rumi:" + std::to_string(i), i % 3 != 0, i * 0.5, 1'000'000 + i});
    if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
  }
}

TEST(LearningRecordKill, KillDuringWritesLosesAtMostTheAnswerBeingWritten) {
  TempDir dir;
  {
    auto prefs = PreferenceStore::Open(dir / "prefs.db");
    prefs->SetInt("Total Star Collected", kStars);
    prefs->Save();
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    WriteAnswersForever(dir.path(), fds[1]);
  }
  ::close(fds[1]);
  int lastReported = -1;
  int got = 0;
  while (lastReported < kKillAfter - 1 && ::read(fds[0], &got, sizeof got) == sizeof got)
    lastReported = got;
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
  ASSERT_EQ(lastReported, kKillAfter - 1);

  // SQLite's own check first, on the file as the kill left it (its log included).
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "record.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
  std::string notice;
  auto record = LearningRecord::Open(dir / "record.db", &notice);
  ASSERT_TRUE(record->persistent()) << notice;
  EXPECT_TRUE(notice.empty()) << notice;
  const std::vector<Answer> answers = record->Answers("1");
  std::printf("kill -9 after %d reported answers: %zu in the file\n", kKillAfter, answers.size());
  ASSERT_GE(answers.size(), static_cast<std::size_t>(kKillAfter));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const Answer& a = answers[i];
    ASSERT_EQ(a.item, "rumi:" + std::to_string(i)) << "row " << i;
    EXPECT_EQ(a.firstTry, i % 3 != 0) << "row " << i;
    EXPECT_DOUBLE_EQ(a.seconds, static_cast<double>(i) * 0.5) << "row " << i;
    EXPECT_EQ(a.when, 1'000'000 + static_cast<std::int64_t>(i)) << "row " << i;
  }
  auto prefs = PreferenceStore::Open(dir / "prefs.db", &notice);
  EXPECT_TRUE(notice.empty()) << notice;
  EXPECT_EQ(prefs->GetInt("Total Star Collected"), kStars);
}

}  // namespace
}  // namespace taman
