/*
 * Stores which voice narrates and swaps narration clips to match. The instance methods change the
 * choice, while InChosenVoice is static and reads the preference store, not the fields, so it
 * works in a scene without a manager. Family recordings take precedence; the numbered voice
 * remains stored beneath them as the fallback.
 */
#include "audio/VoiceActorManager.hpp"

#include <filesystem>
#include <string>

#include "audio/FamilyVoices.hpp"
#include "platform/Assets.hpp"
#include "platform/World.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

// These names and numbers must stay in step with the VoiceActor enum and the order of
// kVoiceFolders, because an id is used for both.
TAMAN_REGISTER_ENUM(VoiceActorManager::VoiceActor, {{"Tamsa", 0}, {"Dorvi", 1}, {"Vessa", 2}});

void VoiceActorManager::Describe(TypeBuilder<VoiceActorManager>& t) {
  t.Field("voiceActorId", &VoiceActorManager::voiceActorId);
  t.Field("voiceActor", &VoiceActorManager::voiceActor);
  t.Field("familyVoice", &VoiceActorManager::familyVoice);
  t.Operation("SetVoiceActor", &VoiceActorManager::SetVoiceActor);
  t.Operation("ChooseFamilyVoice", &VoiceActorManager::ChooseFamilyVoice);
  t.Operation("GetVoiceActor", &VoiceActorManager::GetVoiceActor);
}
TAMAN_REGISTER_COMPONENT(VoiceActorManager);

void VoiceActorManager::Awake() { instance = Ref<VoiceActorManager>(this); }

void VoiceActorManager::Start() {
  PreferenceStore& prefs = world().prefs();
  // Loaded before the early returns below, so it is set whichever way the voice id turns out.
  familyVoice = IsOn(prefs, kFamilyVoice);
  if (!Has(prefs, kVoiceActor)) {
    Set(prefs, kVoiceActor, 0);
    voiceActorId = 0;
    voiceActor = VoiceActor::Tamsa;
    return;
  }
  // A stored value that names no voice leaves the configured choice in place.
  const int stored = Get(prefs, kVoiceActor);
  if (!IsVoiceId(stored)) return;
  voiceActorId = stored;
  voiceActor = static_cast<VoiceActor>(stored);
}

void VoiceActorManager::SetVoiceActor(int id) {
  if (!IsVoiceId(id)) return;
  voiceActor = static_cast<VoiceActor>(id);
  Set(world().prefs(), kVoiceActor, id);
  voiceActorId = id;
  // Zero is written only if the family voice is on or its key exists, so a store that never had
  // the key does not gain it.
  if (familyVoice || Has(world().prefs(), kFamilyVoice)) Set(world().prefs(), kFamilyVoice, 0);
  familyVoice = false;
}

void VoiceActorManager::ChooseFamilyVoice() {
  PreferenceStore& prefs = world().prefs();
  // The fallback voice is stored too, so a fresh install that picks the family first has one.
  if (!IsVoiceId(Get(prefs, kVoiceActor)) || !Has(prefs, kVoiceActor))
    Set(prefs, kVoiceActor, voiceActorId);
  Set(prefs, kFamilyVoice, 1);
  familyVoice = true;
}

bool VoiceActorManager::FamilyVoiceChosen(World& world) {
  return IsOn(world.prefs(), kFamilyVoice);
}

int VoiceActorManager::GetVoiceActor() { return Get(world().prefs(), kVoiceActor); }

// Works from the file path alone. For ".../narration/Dorvi/cat.wav" the voice folder is "Dorvi",
// so spoken is 1; with voice 2 stored, the clip tried is ".../narration/Vessa/cat.wav".
AudioClipRef VoiceActorManager::InChosenVoice(World& world, AudioClipRef clip) {
  if (!clip || clip->file().empty()) return clip;
  const std::filesystem::path voiceFolder = clip->file().parent_path();
  if (voiceFolder.parent_path().filename() != "narration") return clip;
  int spoken = -1;
  for (int id = 0; id < kVoiceCount; ++id)
    if (voiceFolder.filename() == kVoiceFolders[id]) spoken = id;
  // A folder under "narration" that names no voice is left alone.
  if (spoken < 0) return clip;
  // This comes before the comparison of ids below, since a recording must win even when the clip
  // is already in the stored voice.
  if (FamilyVoiceChosen(world))
    if (AudioClipRef recording = FamilyVoices::RecordingFor(world, clip->file())) return recording;
  const int chosen = Get(world.prefs(), kVoiceActor);
  if (!IsVoiceId(chosen) || chosen == spoken) return clip;
  // Asset lookup takes an absolute path as it is; the cache then keeps the clip.
  const std::filesystem::path sibling =
      voiceFolder.parent_path() / kVoiceFolders[chosen] / clip->file().filename();
  // If the sibling cannot be loaded, the line is still spoken, in the voice the scene named.
  if (AudioClipRef other = world.assets().Load<AudioClip>(sibling.string(), nullptr)) return other;
  return clip;
}

}  // namespace taman
