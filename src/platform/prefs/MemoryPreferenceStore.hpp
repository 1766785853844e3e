// MemoryPreferenceStore: the preference store kept in a hash map. It is the in-memory store as is,
// and the read cache of the file-backed store, which persists each write through Persist().
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/PreferenceStore.hpp"

namespace taman {

// Index order matches the type tags written to the file: int, float, string.
using PrefValue = std::variant<int, float, std::string>;

class MemoryPreferenceStore : public PreferenceStore {
 public:
  [[nodiscard]] bool HasKey(std::string_view key) const override;
  [[nodiscard]] int GetInt(std::string_view key) const override;
  [[nodiscard]] float GetFloat(std::string_view key) const override;
  [[nodiscard]] std::string GetString(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void Save() override {}

 protected:
  // Fills the cache without writing through (used when loading a file).
  void Load(std::string key, PrefValue value);
  // Called after every Set with the value now held under `key`.
  virtual void Persist(std::string_view key, const PrefValue& value);

 private:
  // Transparent so that lookups by string_view need no temporary string.
  struct KeyHash {
    using is_transparent = void;
    [[nodiscard]] std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };

  [[nodiscard]] const PrefValue* Find(std::string_view key) const;
  void Put(std::string_view key, PrefValue value);

  std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values_;
};

}  // namespace taman
