// PlayAudioAlphabet: makes a part of a flash card speak when the child taps it. The glyph says
// the card's name, the word picture or text says the word in its Rumi or Arabic reading, a
// syllable tile says its syllable of the card's first word; the playing is done by the PlayAudio
// of the scene's "_SCRIPTS_" object.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class PlayAudioAlphabet : public Component {
 public:
  enum class AudioType : std::int32_t {
    alphabet = 0,
    word = 1,
    wordArab = 2,
    syllable_one = 3,
    syllable_two = 4,
    syllable_three = 5,
  };
  static constexpr const char* kScriptsObject = "_SCRIPTS_";

  static void Describe(TypeBuilder<PlayAudioAlphabet>& t);

  AudioType audioType = AudioType::alphabet;

  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void Start() override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  Ref<SceneObject> goScript;
};

}  // namespace taman
