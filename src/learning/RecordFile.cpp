/*
 * Keeps the learning record's answers and play time in an SQLite file. Opening checks the file
 * before changing it, migrates its tables in one transaction and prepares the two insert
 * statements that later writes reuse. A file that fails a check is closed and reported through the
 * failure struct, with its reason and whether it was busy or newer. After that, each write is a
 * transaction of its own, and a failed one returns false instead of throwing.
 */
#include "learning/RecordFile.hpp"

#include <sqlite3.h>

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <utility>

namespace taman {

namespace fs = std::filesystem;

namespace {

// How long a write may block its caller while another connection holds the lock. Opening uses a
// longer wait and switches to this one at its end.
constexpr int kWriteWaitMs = 200;

// Each step takes the tables from the version before it to its own number; a file is brought up
// to the last one when it is opened, inside one transaction.
constexpr const char* kMigrations[] = {
    // 1: answers and play time.
    "CREATE TABLE answers ("
    "  id INTEGER PRIMARY KEY,"
    "  child TEXT NOT NULL,"
    "  activity TEXT NOT NULL,"
    "  item TEXT NOT NULL,"
    "  first_try INTEGER NOT NULL,"
    "  seconds REAL NOT NULL,"
    "  at INTEGER NOT NULL);"
    "CREATE INDEX answers_by_child ON answers (child, id);"
    "CREATE TABLE play_time ("
    "  child TEXT NOT NULL,"
    "  day TEXT NOT NULL,"
    "  seconds INTEGER NOT NULL,"
    "  PRIMARY KEY (child, day)) WITHOUT ROWID;",
};
// Follows the length of the list, so appending a step raises it. Entries must keep their place and
// content: a file that has recorded step n does not run it again.
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

// The text is fetched before its byte count because the fetch may convert the value. Using the
// count keeps embedded NULs, and an SQL NULL becomes an empty string.
std::string Text(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)))
              : std::string();
}

// A default string_view has a null pointer, which SQLite would bind as NULL and the NOT NULL
// columns would reject; "" stores an empty text instead. SQLITE_TRANSIENT makes SQLite copy the
// bytes, so the view need not outlive the call.
void BindText(sqlite3_stmt* stmt, int col, std::string_view text) {
  sqlite3_bind_text64(stmt, col, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
}

// The connection reports extended codes, whose low byte is the primary one: SQLITE_BUSY_SNAPSHOT
// is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) noexcept {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

class SqliteBackend final : public LearningRecord::Backend {
 public:
  using Failure = RecordFileFailure;

  // Notes which side files are absent before SQLite can create them, so a rejection removes only
  // those. A -wal that was already there may hold committed rows and stays.
  static std::unique_ptr<SqliteBackend> TryOpen(const fs::path& path, Failure& failure) {
    std::vector<fs::path> companions;
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path companion = path;
      companion += suffix;
      std::error_code ec;
      if (!fs::exists(companion, ec)) companions.push_back(std::move(companion));
    }
    auto backend = std::unique_ptr<SqliteBackend>(new SqliteBackend(path));
    failure.reason = backend->Prepare(failure);
    if (failure.reason.empty()) return backend;
    // Closes the connection first, so the side files are no longer in use when they are removed.
    backend.reset();
    // A rejected file is moved aside as found: no companions of ours next to it.
    for (const auto& companion : companions) {
      std::error_code ec;
      fs::remove(companion, ec);
    }
    return nullptr;
  }

  // Also runs after a failed Prepare, when the statements or the handle may still be null; SQLite
  // accepts null in these calls. The statements go before the connection they belong to.
  ~SqliteBackend() override {
    sqlite3_finalize(insertAnswer_);
    sqlite3_finalize(addPlay_);
    sqlite3_close_v2(db_);
  }

  bool persistent() const override { return true; }

  bool AddAnswer(const Answer& a) override {
    BindText(insertAnswer_, 1, a.child);
    BindText(insertAnswer_, 2, a.activity);
    BindText(insertAnswer_, 3, a.item);
    sqlite3_bind_int(insertAnswer_, 4, a.firstTry ? 1 : 0);
    sqlite3_bind_double(insertAnswer_, 5, a.seconds);
    sqlite3_bind_int64(insertAnswer_, 6, a.when);
    return Step(insertAnswer_, "an answer");
  }

  bool AddPlayTime(std::string_view child, std::string_view day, int seconds) override {
    BindText(addPlay_, 1, child);
    BindText(addPlay_, 2, day);
    sqlite3_bind_int(addPlay_, 3, seconds);
    return Step(addPlay_, "play time");
  }

  // Ordering by id returns the rows in the order they were inserted, whatever their `at` times
  // say.
  void LoadAnswers(std::vector<Answer>& out) override {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT child, activity, item, first_try, seconds, at FROM answers "
                           "ORDER BY id",
                           -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        out.push_back({Text(stmt, 0), Text(stmt, 1), Text(stmt, 2),
                       sqlite3_column_int(stmt, 3) != 0, sqlite3_column_double(stmt, 4),
                       sqlite3_column_int64(stmt, 5)});
      }
    }
    sqlite3_finalize(stmt);
  }

  void LoadPlayTime(std::map<std::string, std::map<std::string, int>, std::less<>>& out) override {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT child, day, seconds FROM play_time", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW)
        out[Text(stmt, 0)][Text(stmt, 1)] = sqlite3_column_int(stmt, 2);
    }
    sqlite3_finalize(stmt);
  }

 private:
  explicit SqliteBackend(fs::path path) : path_(std::move(path)) {}

  // Runs `sql` and hands only its first row to `read`. No row at all still counts as success
  // without calling `read`, so callers set their defaults beforehand.
  template <typename Read>
  int QueryOne(const char* sql, Read read) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        read(stmt);
        rc = SQLITE_OK;
      } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(stmt);
    return rc;
  }

  // Returns an empty string on success, otherwise the reason. The checks come before the journal
  // mode change and the migrations, so a file refused by them has not been converted.
  std::string Prepare(Failure& failure) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    // Must run before another call on the connection replaces the error message. The handle is
    // null only when SQLite could not allocate it, hence the fallback to the code's general text.
    auto fail = [&](int code) {
      failure.busy = IsBusy(code);
      return std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, 2000);
    // Closing a rejected file must not fold its WAL into the database. The setting is undone once
    // everything has succeeded, so a normal close checkpoints again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite may fall back to a read-only handle for a write-protected file even though read-write
    // was requested.
    if (sqlite3_db_readonly(db_, "main") == 1) return "it can only be opened read-only";

    std::string check;
    rc = QueryOne("PRAGMA quick_check", [&](sqlite3_stmt* s) { check = Text(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") return "it is damaged: " + check;

    int tables = 0;
    bool hasVersion = false;
    // The underscore is escaped because LIKE treats it as a wildcard. In a new file count is 0 and
    // sum is NULL, which reads as 0, so the file passes as empty with version 0.
    rc = QueryOne(
        "SELECT count(*), sum(name = 'schema_version') FROM sqlite_schema WHERE type = 'table' "
        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
        [&](sqlite3_stmt* s) {
          tables = sqlite3_column_int(s, 0);
          hasVersion = sqlite3_column_int(s, 1) > 0;
        });
    if (rc != SQLITE_OK) return fail(rc);
    if (tables > 0 && !hasVersion) return "it is not a learning record of this app";
    int version = 0;
    if (hasVersion) {
      rc = QueryOne("SELECT max(version) FROM schema_version",
                    [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
      if (rc != SQLITE_OK) return fail(rc);
    }
    if (version > kSchemaVersion) {
      failure.newer = true;
      return "it was written by a later version (schema " + std::to_string(version) + ")";
    }

    std::string mode;
    rc = QueryOne("PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = Text(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    // In WAL a commit reaches the OS without an fsync, so it survives the app being killed.
    rc = sqlite3_exec(db_,
                      mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    if (version < kSchemaVersion) {
      // IMMEDIATE takes the write lock at the start. From version 0 with one migration, the loop
      // runs kMigrations[0] and records version 1; a failure anywhere undoes the whole batch.
      std::string sql = "BEGIN IMMEDIATE;";
      if (!hasVersion) sql += "CREATE TABLE schema_version (version INTEGER NOT NULL);";
      for (int v = version; v < kSchemaVersion; ++v) {
        sql += kMigrations[v];
        sql += "INSERT INTO schema_version (version) VALUES (" + std::to_string(v + 1) + ");";
      }
      sql += "COMMIT;";
      rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        // The message is taken before ROLLBACK, which would overwrite it.
        std::string reason = fail(rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return reason;
      }
    }

    // Prepared only now because the tables must exist first. The persistent flag tells SQLite that
    // the statement will be kept for long.
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO answers (child, activity, item, first_try, seconds, at) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                            -1, SQLITE_PREPARE_PERSISTENT, &insertAnswer_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // One row per child and day: a stored 300 seconds plus a new 120 becomes 420.
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO play_time (child, day, seconds) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (child, day) DO UPDATE SET seconds = seconds + ?3",
                            -1, SQLITE_PREPARE_PERSISTENT, &addPlay_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    return {};
  }

  // Resetting at once, on success or failure, ends the statement's transaction and readies it for
  // the next write. Only the first failure is printed, so a file that keeps failing does not flood
  // the log.
  bool Step(sqlite3_stmt* stmt, const char* what) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    if (!complained_) {
      std::fprintf(stderr, "taman: learning record %s: could not store %s (%s); kept in memory\n",
                   path_.c_str(), what, sqlite3_errmsg(db_));
      complained_ = true;
    }
    return false;
  }

  fs::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insertAnswer_ = nullptr;
  sqlite3_stmt* addPlay_ = nullptr;
  bool complained_ = false;
};

}  // namespace

std::unique_ptr<LearningRecord::Backend> OpenRecordFile(const fs::path& path,
                                                        RecordFileFailure& failure) {
  return SqliteBackend::TryOpen(path, failure);
}

}  // namespace taman
