// SqlitePreferenceStore: the preference store kept in one SQLite table (key, type, value).
// Reads come from the in-memory cache; each Set is one autocommitted write in WAL mode, which
// reaches the OS before Set returns (so it survives the process being killed), and Save()
// checkpoints with fsync so the values also survive a power cut. While another program holds the
// file locked, values are kept in memory and written, in one go, by the first write or Save
// after the lock goes.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/prefs/MemoryPreferenceStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace taman {

class SqlitePreferenceStore final : public MemoryPreferenceStore {
 public:
  struct OpenFailure {
    // Busy: another process holds the file locked; it is not damaged and must be left alone.
    enum class Kind { Unreadable, Busy };
    Kind kind = Kind::Unreadable;
    std::string reason;  // a short phrase, e.g. "file is not a database"
  };

  // Opens an existing store or creates one; on failure returns null and fills `failure`.
  // A file that fails is left as it was found (nothing is written before it has been checked).
  [[nodiscard]] static std::unique_ptr<SqlitePreferenceStore> TryOpen(
      const std::filesystem::path& path, OpenFailure& failure);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  void Save() override;

 protected:
  void Persist(std::string_view key, const PrefValue& value) override;

 private:
  explicit SqlitePreferenceStore(std::filesystem::path path) : path_(std::move(path)) {}
  // Returns an empty string on success, else why the file cannot serve as a store.
  [[nodiscard]] std::string Prepare(bool& busy);
  [[nodiscard]] std::string LoadRows();
  // One upsert; the SQLite result code.
  int Write(std::string_view key, const PrefValue& value);
  // Writes the values kept while the file was locked, in one transaction; true when none is left.
  bool FlushPending(int waitMs);
  void Complain(std::string_view what) const;

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* checkpoint_ = nullptr;
  bool dirSynced_ = false;
  // Values set while another program held the file locked, newest per key, still to be written.
  std::map<std::string, PrefValue, std::less<>> pending_;
  bool saidLocked_ = false;
};

}  // namespace taman
