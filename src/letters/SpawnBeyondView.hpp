// SpawnBeyondView: keeps a spawn point of the sea scene out of sight on the right, the side
// letters drift in from: at its scene x, or further right when a wide screen shows past it, so a
// letter never appears in view.
#pragma once

#include "letters/BeyondView.hpp"

namespace taman {

class SpawnBeyondView : public BeyondView {
 public:
  static void Describe(TypeBuilder<SpawnBeyondView>& t);

  void Awake() override;
  void Start() override { Place(); }
  void Update() override { Place(); }

 private:
  void Place();
  float sceneX_ = 0;
};

}  // namespace taman
