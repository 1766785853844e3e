/*
 * Seeds the preference store with sound settings when it has none, then copies the stored settings
 * into the object.
 */
#include "audio/SoundDefaults.hpp"

#include "platform/PreferenceStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

bool SoundDefaults::StoreIfFirstRunThenLoad(PreferenceStore& prefs) {
  const bool firstRun = !Has(prefs, kFirstTime);
  if (firstRun) {
    // The marker and all four settings go in together, so a later run takes the read path alone.
    Set(prefs, kFirstTime, 1);
    Set(prefs, kMusicVolume, musicVolume);
    Set(prefs, kSfxVolume, sfxVolume);
    Set(prefs, kMusicStatus, 1);
    Set(prefs, kSfxStatus, 1);
  }
  musicVolume = Get(prefs, kMusicVolume);
  sfxVolume = Get(prefs, kSfxVolume);
  musicOn = IsOn(prefs, kMusicStatus);
  sfxOn = IsOn(prefs, kSfxStatus);
  return firstRun;
}

}  // namespace taman
