// CoverView: grows its object (the sea, the steering area) evenly, never below its scene size, so
// that what covers `size` world units at scale 1 covers the main camera's whole view however wide
// or tall the screen is: no bars beside or above the sea, and a tap anywhere in the view steers.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class CoverView : public Component {
 public:
  static void Describe(TypeBuilder<CoverView>& t);

  Vector2 size{17.78f, 10};  // world units the object covers at scale 1, centred on it

  void Start() override { Fit(); }
  void Update() override { Fit(); }
  // The scale it takes for the main camera as it is now.
  [[nodiscard]] float CoverScale() const;

 private:
  void Fit();
};

}  // namespace taman
