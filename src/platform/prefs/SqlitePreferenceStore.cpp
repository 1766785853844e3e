#include "platform/prefs/SqlitePreferenceStore.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

namespace taman {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kWriteWaitMs = 100;
constexpr int kCloseWaitMs = 1000;
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    // No declared type: a REAL column would turn integral floats into integers on disk and lose
    // the sign of -0.0.
    "  value"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr const char* kTypeTags[] = {"int", "float", "string"};

bool IsBusy(int rc) noexcept {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs a one-row query and hands its first column to `read`; returns the SQLite result code.
template <typename Read>
int QueryOne(sqlite3* db, const char* sql, Read read) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      read(stmt);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)))
              : std::string();
}

// Keys and strings may be empty views with a null data pointer, which SQLite would bind as NULL.
const char* NonNull(std::string_view text) noexcept { return text.data() ? text.data() : ""; }

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::TryOpen(
    const std::filesystem::path& path, OpenFailure& failure) {
  // Looking at a file in WAL mode creates its -wal and -shm; a rejected file gets none of ours.
  std::vector<std::filesystem::path> companions;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path companion = path;
    companion += suffix;
    std::error_code ec;
    if (!std::filesystem::exists(companion, ec)) companions.push_back(std::move(companion));
  }
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path));
  bool busy = false;
  std::string reason = store->Prepare(busy);
  if (reason.empty()) return store;
  store.reset();
  for (const auto& companion : companions) {
    std::error_code ec;
    std::filesystem::remove(companion, ec);
  }
  failure.kind = busy ? OpenFailure::Kind::Busy : OpenFailure::Kind::Unreadable;
  failure.reason = std::move(reason);
  return nullptr;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // A last chance for values kept while the file was locked; worth a short wait on the way out.
  if (db_ && upsert_ && !FlushPending(kCloseWaitMs))
    std::fprintf(stderr, "taman: preferences %s: still locked; %zu value%s could not be written\n",
                 path_.c_str(), pending_.size(), pending_.size() == 1 ? "" : "s");
  sqlite3_finalize(upsert_);
  sqlite3_finalize(checkpoint_);
  sqlite3_close_v2(db_);
}

std::string SqlitePreferenceStore::Prepare(bool& busy) {
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  auto fail = [&](int code) {
    busy = IsBusy(code);
    return std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db_, 2000);
  // A file that is rejected must be moved aside as found, WAL included, not checkpointed.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db_, "main") == 1) return "it can only be opened read-only";

  int userVersion = 0;
  rc = QueryOne(db_, "PRAGMA user_version",
                [&](sqlite3_stmt* s) { userVersion = sqlite3_column_int(s, 0); });
  if (rc != SQLITE_OK) return fail(rc);
  std::string check;
  rc = QueryOne(db_, "PRAGMA quick_check", [&](sqlite3_stmt* s) { check = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") return "it is damaged: " + check;

  int tables = 0;
  rc = QueryOne(db_,
                "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                "'sqlite\\_%' ESCAPE '\\'",
                [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
  if (rc != SQLITE_OK) return fail(rc);
  const bool fresh = tables == 0 && userVersion == 0;
  if (!fresh) {
    if (userVersion != kSchemaVersion) {
      return "it is not a preference store of this app (schema version " +
             std::to_string(userVersion) + ")";
    }
    std::string columns;
    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1,
                            &info, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(info) == SQLITE_ROW)
      columns += ColumnText(info, 0) + ",";
    sqlite3_finalize(info);
    if (rc != SQLITE_OK) return fail(rc);
    if (columns != "key,type,value,") return "it has no preference table of the expected shape";
  }

  std::string mode;
  rc =
      QueryOne(db_, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return fail(rc);
  // WAL commits reach the OS with one write and no fsync; without WAL every commit must sync.
  rc =
      sqlite3_exec(db_, mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
                   nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (fresh) {
    rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      std::string reason = fail(rc);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return reason;
    }
  }
  if (std::string reason = LoadRows(); !reason.empty()) return reason;

  rc =
      sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                         -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_prepare_v3(db_, "PRAGMA wal_checkpoint(TRUNCATE)", -1, SQLITE_PREPARE_PERSISTENT,
                          &checkpoint_, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // Opening may wait for a lock; a write happens mid-frame, so it waits less.
  sqlite3_busy_timeout(db_, kWriteWaitMs);
  return {};
}

std::string SqlitePreferenceStore::LoadRows() {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    std::string key = ColumnText(stmt, 0);
    const std::string type = ColumnText(stmt, 1);
    if (type == kTypeTags[0]) {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v < INT_MIN || v > INT_MAX) {
        // Written by something else: the cast would turn 2^31 stars into -2^31. Left unread, the
        // key gives its default.
        std::fprintf(stderr,
                     "taman: preferences %s: \"%s\" holds %lld, outside a whole number's range;"
                     " read as 0\n",
                     path_.c_str(), key.c_str(), static_cast<long long>(v));
        continue;
      }
      Load(std::move(key), PrefValue(static_cast<int>(v)));
    } else if (type == kTypeTags[1]) {
      // SQLite keeps NaN as NULL.
      const float f = sqlite3_column_type(stmt, 2) == SQLITE_NULL
                          ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(sqlite3_column_double(stmt, 2));
      Load(std::move(key), PrefValue(f));
    } else if (type == kTypeTags[2]) {
      Load(std::move(key), PrefValue(ColumnText(stmt, 2)));
    }
  }
  std::string reason = rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
  return reason;
}

int SqlitePreferenceStore::Write(std::string_view key, const PrefValue& value) {
  sqlite3_bind_text64(upsert_, 1, NonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_text(upsert_, 2, kTypeTags[value.index()], -1, SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));  // exact: every float is a double
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text64(upsert_, 3, s.c_str(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  return rc;
}

void SqlitePreferenceStore::Persist(std::string_view key, const PrefValue& value) {
  if (!pending_.empty()) {
    // Still locked, as far as we know: keep this value with the others and try them all without
    // waiting, so a locked file does not cost every write a wait.
    pending_.insert_or_assign(std::string(key), value);
    FlushPending(0);
    return;
  }
  const int rc = Write(key, value);
  if (rc == SQLITE_DONE) return;
  if (IsBusy(rc)) {
    pending_.insert_or_assign(std::string(key), value);
    if (!saidLocked_) {
      std::fprintf(stderr,
                   "taman: preferences %s: the file is locked by another program; new values are "
                   "kept in memory and written when it is free\n",
                   path_.c_str());
      saidLocked_ = true;
    }
    return;
  }
  // The cache keeps the value for this run either way; the failure only costs persistence.
  Complain("could not store \"" + std::string(key) + "\"");
}

bool SqlitePreferenceStore::FlushPending(int waitMs) {
  if (pending_.empty()) return true;
  sqlite3_busy_timeout(db_, waitMs);
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    for (const auto& [key, value] : pending_) {
      rc = Write(key, value);
      if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_busy_timeout(db_, kWriteWaitMs);
  if (rc != SQLITE_OK) return false;
  std::fprintf(stderr, "taman: preferences %s: the file is free again; %zu kept value%s written\n",
               path_.c_str(), pending_.size(), pending_.size() == 1 ? "" : "s");
  pending_.clear();
  saidLocked_ = false;
  return true;
}

void SqlitePreferenceStore::Save() {
  if (!FlushPending(0)) return;  // still locked: nothing new to make durable
  int rc = sqlite3_step(checkpoint_);
  const bool blocked = rc == SQLITE_ROW && sqlite3_column_int(checkpoint_, 0) != 0;
  sqlite3_reset(checkpoint_);
  if (rc != SQLITE_ROW || blocked) {
    Complain("could not checkpoint");
    return;
  }
  // The file's own directory entry needs a sync once for the file itself to be durable.
  if (!dirSynced_) {
    std::filesystem::path dir = path_.parent_path();
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      dirSynced_ = ::fsync(fd) == 0;
      ::close(fd);
    }
  }
}

void SqlitePreferenceStore::Complain(std::string_view what) const {
  std::fprintf(stderr, "taman: preferences %s: %.*s: %s\n", path_.c_str(),
               static_cast<int>(what.size()), what.data(), sqlite3_errmsg(db_));
}

}  // namespace taman
