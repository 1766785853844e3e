/*
 * Copies a damaged preference database and its write-ahead log to a scratch name, opens the copy
 * with SQLite and gathers the rows whose type tag agrees with the stored value. A failure to copy,
 * open or query is not reported: the caller gets the rows read so far, possibly none.
 */
#include "platform/prefs/SalvagedRows.hpp"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

namespace taman {
namespace {

namespace fs = std::filesystem;

// Removes the copy and its companions however the reading ended.
struct ScratchCopy {
  fs::path path;
  ~ScratchCopy() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      fs::remove(path.string() + suffix, ec);
  }
};

std::string Text(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)))
              : std::string();
}

}  // namespace

std::vector<std::pair<std::string, PrefValue>> SalvagedRows(const fs::path& damaged) {
  std::vector<std::pair<std::string, PrefValue>> rows;
  // Created before anything is copied, so each return below also removes a half-written copy.
  // SQLite is closed before this object is destroyed.
  ScratchCopy copy{damaged.string() + ".salvage"};
  std::error_code ec;
  fs::copy_file(damaged, copy.path, fs::copy_options::overwrite_existing, ec);
  if (ec) return rows;
  const fs::path wal = damaged.string() + "-wal";
  // SQLite finds a log by the database's name plus "-wal", so the copied log must be named after
  // the copy. If this fails, reading goes on with the main file alone.
  if (fs::is_regular_file(wal, ec))
    fs::copy_file(wal, copy.path.string() + "-wal", fs::copy_options::overwrite_existing, ec);

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, so it is closed here too.
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string key = Text(stmt, 0);
      const std::string type = Text(stmt, 1);
      const int valueType = sqlite3_column_type(stmt, 2);
      if (type == "int" && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v >= INT_MIN && v <= INT_MAX) rows.emplace_back(std::move(key), static_cast<int>(v));
      } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        const double v = sqlite3_column_double(stmt, 2);
        // Infinity and values beyond float's range, such as 1e39, are skipped.
        if (std::fabs(v) <= std::numeric_limits<float>::max())
          rows.emplace_back(std::move(key), static_cast<float>(v));
      } else if (type == "string" && valueType == SQLITE_TEXT) {
        rows.emplace_back(std::move(key), Text(stmt, 2));
      }
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

}  // namespace taman
