// The preference keys: distinct names, and typed access that reads back what it wrote with the
// store's defaults for missing keys.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/PreferenceStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {
namespace {

// Keys reach the store by name, so two keys with one name would read and overwrite the same entry.
// The array is filled by hand: a new fixed key is checked here once it is added.
TEST(PrefKeys, EveryFixedKeyHasItsOwnName) {
  const std::string_view names[] = {
      kFirstTime.name,
      kMusicVolume.name,
      kSfxVolume.name,
      kMusicStatus.name,
      kSfxStatus.name,
      kMusicPause.name,
      kVoiceActor.name,
      kFamilyVoice.name,
      kAudioClipId.name,
      kTotalStarCollected.name,
      kCurrentColoringMenu.name,
      kReviewCounter.name,
      kTotalReviewCounter.name,
      kPermainanTerbaruCounter.name,
      kTotalPermainanTerbaruCounter.name,
  };
  std::set<std::string_view> seen;
  for (std::string_view n : names) {
    EXPECT_FALSE(n.empty());
    EXPECT_TRUE(seen.insert(n).second) << "used twice: " << n;
  }
}

TEST(PrefKeys, TypedAccessUsesTheKeysTypeAndDefaults) {
  auto store = PreferenceStore::InMemory();
  // A missing key reads as 0, 0.0f or the empty string according to its type, so Get can't tell it
  // from a stored zero; Has can.
  EXPECT_FALSE(Has(*store, kFirstTime));
  EXPECT_EQ(Get(*store, kTotalStarCollected), 0);
  EXPECT_EQ(Get(*store, kSfxVolume), 0.0f);
  EXPECT_EQ(Get(*store, kMusicPause), "");

  Set(*store, kTotalStarCollected, 7);
  Set(*store, kSfxVolume, 0.25f);
  Set(*store, kMusicPause, kMusicPausePaused);
  Set(*store, UnlockedItemKey("Kapal Terbang"), kUnlockedValue);
  // The names are spelled out because saved values are found by them: a renamed key would lose
  // what is already stored.
  EXPECT_EQ(store->GetInt("Total Star Collected"), 7);
  EXPECT_FLOAT_EQ(store->GetFloat("Sfx Volume"), 0.25f);
  EXPECT_EQ(store->GetString("Music Pause"), "Pause");
  EXPECT_TRUE(store->HasKey("Kapal Terbang"));

  // Switches: exactly 1 is on.
  for (int value : {1, 0, 2, -1}) {
    // 2 and -1 tell a comparison with 1 from a non-zero test.
    Set(*store, kMusicStatus, value);
    EXPECT_EQ(IsOn(*store, kMusicStatus), value == 1) << value;
  }
}

}  // namespace
}  // namespace taman
