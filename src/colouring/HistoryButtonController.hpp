// HistoryButtonController: what the undo and redo buttons share. On its first frame it finds the
// Button on its object and has a press take one step of the canvas history; every frame the
// button is interactable exactly when that step is possible. Without a canvas it says so once in
// the log and does nothing.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace taman {

class Button;
class ColoringCanvas;

class HistoryButtonController : public Component {
 public:
  Ref<ColoringCanvas> Canvas;

  void Start() override;
  void Update() override;

 protected:
  [[nodiscard]] virtual bool CanStep(const ColoringCanvas& canvas) const = 0;
  virtual void Step(ColoringCanvas& canvas) = 0;

 private:
  Ref<Button> button;  // on the same object, found on the first frame
};

}  // namespace taman
