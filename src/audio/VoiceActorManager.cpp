#include "audio/VoiceActorManager.hpp"

#include "platform/World.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(VoiceActorManager::VoiceActor, {{"Tamsa", 0}, {"Dorvi", 1}, {"Vessa", 2}});

void VoiceActorManager::Describe(TypeBuilder<VoiceActorManager>& t) {
  t.Field("voiceActorId", &VoiceActorManager::voiceActorId);
  t.Field("voiceActor", &VoiceActorManager::voiceActor);
  t.Operation("SetVoiceActor", &VoiceActorManager::SetVoiceActor);
  t.Operation("GetVoiceActor", &VoiceActorManager::GetVoiceActor);
}
TAMAN_REGISTER_COMPONENT(VoiceActorManager);

void VoiceActorManager::Awake() { instance = Ref<VoiceActorManager>(this); }

void VoiceActorManager::Start() {
  PreferenceStore& prefs = world().prefs();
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
}

int VoiceActorManager::GetVoiceActor() { return Get(world().prefs(), kVoiceActor); }

}  // namespace taman
