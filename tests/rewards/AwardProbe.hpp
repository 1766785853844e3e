// AwardProbe: a stand-in game component for the award tests. It carries the fields a game hands
// the star award and starts the award on itself, as the quiz, matching and letter games do.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "rewards/StarAward.hpp"

namespace taman {

class AwardProbe : public Component {
 public:
  static void Describe(TypeBuilder<AwardProbe>& t);

  std::string variant = "quiz";  // quiz, line, symbol or letters
  Ref<SceneObject> panelGameOver;
  std::vector<Ref<SceneObject>> star;
  std::vector<AudioClipRef> clipCompliment;
  AudioClipRef clipClap;
  std::vector<AudioClipRef> clipStar;

  [[nodiscard]] std::string CheckConfiguration() const override;
  void Begin(int totalStar);

 private:
  [[nodiscard]] StarAward::Variant Chosen() const;
  [[nodiscard]] StarAward::Stage Stage() const;
};

}  // namespace taman
