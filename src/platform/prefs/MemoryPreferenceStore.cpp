/*
 * Keeps typed preferences in a hash map. Getters look a key up through Find(); setters go through
 * Put(), which updates the map and then hands the stored entry to Persist(), a no-op here that a
 * subclass can override. Load() fills the map without that call.
 */
#include "platform/prefs/MemoryPreferenceStore.hpp"

#include <utility>

namespace taman {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int MemoryPreferenceStore::GetInt(std::string_view key) const {
  const PrefValue* v = Find(key);
  // A key holding another type reads as if it were missing: after SetFloat, GetInt gives 0 and
  // converts nothing.
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : 0;
}

float MemoryPreferenceStore::GetFloat(std::string_view key) const {
  const PrefValue* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : 0.0f;
}

std::string MemoryPreferenceStore::GetString(std::string_view key) const {
  const PrefValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string();
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) { Put(key, PrefValue(value)); }

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
  Put(key, PrefValue(value));
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  // The alternative is named because a string_view does not convert implicitly to std::string.
  Put(key, PrefValue(std::in_place_type<std::string>, value));
}

void MemoryPreferenceStore::Load(std::string key, PrefValue value) {
  values_.insert_or_assign(std::move(key), std::move(value));
}

void MemoryPreferenceStore::Persist(std::string_view, const PrefValue&) {}

const PrefValue* MemoryPreferenceStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::Put(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  // A key string is built only for a new entry; an existing one is overwritten and may change
  // type.
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  Persist(it->first, it->second);
}

}  // namespace taman
