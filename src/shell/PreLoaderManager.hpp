// PreLoaderManager: the preloader scene's one job — wait a moment, then open "home" (or, when
// several children play on this device, the "siapa main" chooser).
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class PreLoaderManager : public Component {
 public:
  static void Describe(TypeBuilder<PreLoaderManager>& t);

  float delay = 0;  // seconds before "home" opens

  void Start() override;

 private:
  TimedRoutine IELoadHome();
};

}  // namespace taman
