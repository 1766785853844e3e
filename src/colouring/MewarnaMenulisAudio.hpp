// MewarnaMenulisAudio: the sound of the fill tool on the canvas scenes. When the mouse button goes
// down outside the user interface while the current brush is "Bucket Tool", it plays clip[0]
// through the PlayAudio on its object. A finger never plays it: while a touch is on the screen
// the frame is passed over, so a tap on a phone stays quiet.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class LineSettings;

class MewarnaMenulisAudio : public Component {
 public:
  Ref<LineSettings> lineSettings;
  bool flagPlayAudio = false;
  std::vector<AudioClipRef> clip;  // clip[0]: the fill-tool sound

  static void Describe(TypeBuilder<MewarnaMenulisAudio>& t);
  void Update() override;
};

}  // namespace taman
