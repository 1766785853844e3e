// PrefKeys: every key the app keeps in the preference store, with the type it is always read and
// written with. Reading and writing through these typed keys keeps a key from being stored as an
// int in one place and read as a float in another.
#pragma once

#include <string>
#include <string_view>

#include "platform/PreferenceStore.hpp"

namespace taman {

struct IntKey {
  std::string_view name;
};
struct FloatKey {
  std::string_view name;
};
struct StringKey {
  std::string_view name;
};

// Sound settings.
inline constexpr IntKey kFirstTime{"First Time"};  // once-only marker: presence is what counts
inline constexpr FloatKey kMusicVolume{"Music Volume"};
inline constexpr FloatKey kSfxVolume{"Sfx Volume"};
inline constexpr IntKey kMusicStatus{"Music Status"};  // switch: 1 on, anything else off
inline constexpr IntKey kSfxStatus{"Sfx Status"};      // switch: 1 on, anything else off
inline constexpr StringKey kMusicPause{"Music Pause"};
inline constexpr std::string_view kMusicPausePaused = "Pause";
inline constexpr std::string_view kMusicPausePlaying = "Is Playing";

// Narration and clip playback.
inline constexpr IntKey kVoiceActor{"Voice Actor"};  // 0 Tamsa, 1 Dorvi, 2 Vessa
// Switch: 1 while the family's recordings narrate ("Voice Actor" then names the voice that
// speaks what they did not record).
inline constexpr IntKey kFamilyVoice{"Family Voice"};
inline constexpr IntKey kAudioClipId{"Audio Clip Id"};

// Star wallet and unlockables.
inline constexpr IntKey kTotalStarCollected{"Total Star Collected"};
// One key per unlockable item, named after the item; presence means bought.
[[nodiscard]] constexpr StringKey UnlockedItemKey(std::string_view itemName) noexcept {
  return StringKey{itemName};
}
inline constexpr std::string_view kUnlockedValue = "unlock";

// Navigation and the colouring screens.
inline constexpr StringKey kCurrentColoringMenu{"Current Coloring Menu"};
// One key per line-settings object of the colouring screens, named after it: the brush chosen.
[[nodiscard]] constexpr StringKey BrushChoiceKey(std::string_view lineSettingsName) noexcept {
  return StringKey{lineSettingsName};
}
inline constexpr std::string_view kBrushBucketTool = "Bucket Tool";
inline constexpr std::string_view kBrushInkTool = "Ink Tool";

// Prompt panels.
inline constexpr IntKey kReviewCounter{"Review Counter"};
inline constexpr IntKey kTotalReviewCounter{"Total Review Counter"};
inline constexpr IntKey kPermainanTerbaruCounter{"Permainan Terbaru Counter"};
inline constexpr IntKey kTotalPermainanTerbaruCounter{"Total Permainan Terbaru Counter"};

// Typed access. Missing keys read as 0, 0.0 or "".
template <class Key>
[[nodiscard]] bool Has(const PreferenceStore& store, Key key) {
  return store.HasKey(key.name);
}
[[nodiscard]] inline int Get(const PreferenceStore& store, IntKey key) {
  return store.GetInt(key.name);
}
[[nodiscard]] inline float Get(const PreferenceStore& store, FloatKey key) {
  return store.GetFloat(key.name);
}
[[nodiscard]] inline std::string Get(const PreferenceStore& store, StringKey key) {
  return store.GetString(key.name);
}
inline void Set(PreferenceStore& store, IntKey key, int value) { store.SetInt(key.name, value); }
inline void Set(PreferenceStore& store, FloatKey key, float value) {
  store.SetFloat(key.name, value);
}
inline void Set(PreferenceStore& store, StringKey key, std::string_view value) {
  store.SetString(key.name, value);
}

// On/off switches: exactly 1 is on.
[[nodiscard]] inline bool IsOn(const PreferenceStore& store, IntKey key) {
  return store.GetInt(key.name) == 1;
}

}  // namespace taman
