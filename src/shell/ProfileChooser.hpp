// ProfileChooser: the "siapa main?" scene's controller. Each child gets one of the scene's tiles
// (the avatar's picture on the tile's first child, the name on its second); tiles beyond the
// children are hidden. A tap says the child's name when a clip of it exists, else plays the tap
// sound, opens that child's things and, a moment later, the next scene.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SceneObject;

class ProfileChooser : public Component {
 public:
  static void Describe(TypeBuilder<ProfileChooser>& t);

  std::vector<Ref<SceneObject>> tiles;  // one per child that can be, in the children's order
  AudioClipRef clipTap;                 // played on a tap when the name has no clip
  std::string nextScene = "home";
  float delay = 0.6f;  // seconds between the tap and the next scene, so the sound is heard
  static constexpr float kOneRowScale = 1.2f;  // tiles of up to three children, in one row

  [[nodiscard]] std::string CheckConfiguration() const override;
  void Start() override;
  // Bound to tile `index`'s button.
  void Choose(int index);

  // The clip that says a child's name, when the narration has one: audio/names/<name>.wav with
  // the name in small letters and spaces as '_'.
  [[nodiscard]] static std::string NameClipPath(std::string_view name);

 private:
  TimedRoutine IEOpenNext();
  void Play(const AudioClipRef& clip);

  std::vector<int> ids_;  // the child shown on each tile
  bool chosen_ = false;
};

}  // namespace taman
