// SceneControllerKenalHuruf: the letter scene's voice-choice labels. Every frame the button of
// the voice in use reads "Used" and the others "Available", and the name label shows the voice.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Text;
class SceneObject;

class SceneControllerKenalHuruf : public Component {
 public:
  static void Describe(TypeBuilder<SceneControllerKenalHuruf>& t);

  static constexpr std::string_view kUsed = "Used";
  static constexpr std::string_view kAvailable = "Available";

  Ref<Text> textNameVo;  // the selected voice's name
  // Button i stands for voice i, a fourth for the family's recordings; child 0: label.
  std::vector<Ref<SceneObject>> buttonVoiceOver;

  void Update() override;

  // Tamsa, Dorvi or Vessa; empty for a value that names no voice.
  [[nodiscard]] static std::string_view VoiceName(int voiceActor) noexcept;

 private:
  bool faultLogged_ = false;  // a faulty button is reported once, not every frame
};

}  // namespace taman
