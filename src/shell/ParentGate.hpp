// ParentGate: the grown-ups' gate of a scene. Whatever only a parent should do (open the
// parents' corner, buy in the shop, follow a link out of the app) asks the scene's gate, which
// lays its panel over the screen: hold the round button until its ring is full (three seconds),
// then answer a sum written in Malay words with the big digit buttons. Only a passed gate runs
// what was asked; closing it, or a wrong answer, runs nothing. The panel is built by the gate
// itself, so every scene that needs one holds just this component.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/EventList.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/render/VectorPicture.hpp"
#include "shell/ParentGateLogic.hpp"

namespace taman {

class Image;
class SceneObject;
class SoundSource;
class Text;
class World;

class ParentGate : public Component {
 public:
  static void Describe(TypeBuilder<ParentGate>& t);

  AudioClipRef clipTap;       // a digit or the hold button pressed
  AudioClipRef clipRight;     // the gate opens
  AudioClipRef clipTryAgain;  // a wrong sum (a new one follows)
  VectorPictureRef picturePanel;
  VectorPictureRef pictureHold;  // the round button
  VectorPictureRef pictureClose;
  VectorPictureRef pictureKey;      // a digit button
  VectorPictureRef pictureRingOff;  // a dot of the ring, empty and filled
  VectorPictureRef pictureRingOn;

  // Shows the gate; `onPassed` runs once it is passed. A new request replaces one still open.
  void Ask(std::function<void()> onPassed);
  // The scene's gate asks; false (and nothing runs) when the scene has none.
  static bool Ask(World& world, std::function<void()> onPassed);

  // Bindable: the gate, then the scene `name`.
  void OpenScene(std::string name);
  // Bindable: hides the gate; what was asked does not run.
  void Close();

  [[nodiscard]] bool isOpen() const noexcept { return open_; }
  [[nodiscard]] const gate::GateLogic& logic() const noexcept { return logic_; }
  // For the digit buttons and tests: what a tap on digit `d` does.
  void PressDigit(int d);

  void Awake() override;
  void Update() override;

 private:
  void Build();
  void ShowPhase();
  void Play(const AudioClipRef& clip);

  gate::GateLogic logic_;
  std::function<void()> onPassed_;
  bool open_ = false;
  bool wasHeld_ = false;
  Ref<SceneObject> overlay_;
  Ref<SceneObject> holdPanel_;
  Ref<SceneObject> sumPanel_;
  Ref<SceneObject> holdButton_;
  std::vector<Ref<Image>> ring_;
  Ref<Text> question_;
  Ref<Text> entry_;
  Ref<SoundSource> sound_;
};

// GatedAction: a button's action behind the scene's gate (a purchase in the shop). Bind the
// button to Ask; onPassed runs once a parent has passed the gate.
class GatedAction : public Component {
 public:
  static void Describe(TypeBuilder<GatedAction>& t);
  EventList onPassed;
  void Ask();
};

}  // namespace taman
