// PreferenceStore: the persistent key/value store (int, float, string under case-sensitive keys),
// kept in an SQLite file. Every write is committed at once; Save() makes the file durable.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace taman {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // A store that lives in memory only (tests, and a fallback when no file can be had).
  [[nodiscard]] static std::unique_ptr<PreferenceStore> InMemory();
  // Opens or creates the store at `path`. A regular file that cannot be opened or read is moved
  // aside (its name kept, with a suffix) and a fresh store is started; `notice` then says where
  // the old file went. Anything else at `path` (a folder, a device) is left alone and the store
  // lives in memory. Never throws for a bad file.
  [[nodiscard]] static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path,
                                                             std::string* notice = nullptr);
  // Why `path` names something that can never be a store (a folder, a device, a FIFO); empty
  // when it is a regular file or does not exist yet.
  [[nodiscard]] static std::string NotAFile(const std::filesystem::path& path);
  // Creates the folder `path` is to be in. Empty when it is there; else a sentence that names
  // the folder and says why it could not be created.
  [[nodiscard]] static std::string MakeFolderOf(const std::filesystem::path& path);

  [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
  // Missing keys (or a key stored with another type) read as 0, 0.0 or "".
  [[nodiscard]] virtual int GetInt(std::string_view key) const = 0;
  [[nodiscard]] virtual float GetFloat(std::string_view key) const = 0;
  [[nodiscard]] virtual std::string GetString(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // Forces what was written onto the disk now.
  virtual void Save() = 0;
};

}  // namespace taman
