// VoiceActorManager: the child's choice among the three narration voices, and the fourth
// narrator, the family's own recordings (FamilyVoices). The narration code indexes a card's name
// clips with voiceActorId, which stays one of the three generated voices: with the family chosen
// it is the voice for what the family did not record, the last generated one chosen. The choice
// is kept under "Voice Actor" and "Family Voice" so it applies in every later scene and run.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class World;

class VoiceActorManager : public Component {
 public:
  enum class VoiceActor : std::int32_t { Tamsa = 0, Dorvi = 1, Vessa = 2 };
  static constexpr int kVoiceCount = 3;
  // The folders narration is generated into, one per voice, in id order.
  static constexpr const char* kVoiceFolders[kVoiceCount] = {"Tamsa", "Dorvi", "Vessa"};

  static void Describe(TypeBuilder<VoiceActorManager>& t);

  int voiceActorId = 0;  // 0 to 2: the entry of a card's name clips that narration plays
  VoiceActor voiceActor = VoiceActor::Tamsa;
  bool familyVoice = false;  // the family's recordings narrate where they exist

  // The most recently created manager.
  [[nodiscard]] static Ref<VoiceActorManager> Instance() { return instance; }

  void Awake() override;
  void Start() override;

  // Ids 0 to 2 choose and store a voice (and leave the family's); any other id changes nothing.
  void SetVoiceActor(int id);
  // Chooses the family's recordings; the generated voice chosen last speaks the rest.
  void ChooseFamilyVoice();
  [[nodiscard]] static bool FamilyVoiceChosen(World& world);
  // The stored choice (0 when none was ever stored).
  [[nodiscard]] int GetVoiceActor();

  [[nodiscard]] static bool IsVoiceId(int id) noexcept { return id >= 0 && id < kVoiceCount; }

  // A scene names one voice's file for most narration (a quiz's question, a praise); this gives
  // the same line in the stored voice when the clip sits in a narration voice folder
  // (".../narration/<voice>/<line>.wav") and the chosen voice has that line: the family's
  // recording of it when the family is chosen and recorded it, else the generated voice.
  // Anything else is returned as it is.
  [[nodiscard]] static AudioClipRef InChosenVoice(World& world, AudioClipRef clip);

 private:
  static inline Ref<VoiceActorManager> instance;
};

}  // namespace taman
