// The first-run sound defaults, shared by the two sound initialisers: whichever runs first on a
// fresh install stores them; both then read the stored settings back.
#pragma once

namespace taman {

class PreferenceStore;

struct SoundDefaults {
  float musicVolume = 0;
  float sfxVolume = 0;
  bool musicOn = false;
  bool sfxOn = false;

  // Stores this object's volumes and both switches on when "First Time" is missing (and returns
  // true then), and in every case replaces the four values with what the store holds.
  bool StoreIfFirstRunThenLoad(PreferenceStore& prefs);
};

}  // namespace taman
