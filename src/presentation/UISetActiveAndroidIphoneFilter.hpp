// UISetActiveAndroidIphoneFilter: shows and hides objects for the platform the app runs on, once,
// on its first frame. The desktop build acts on the Android lists, as a phone build would; the
// iOS lists are kept for a build on that platform and are not read here.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class SceneObject;

class UISetActiveAndroidIphoneFilter : public Component {
 public:
  std::vector<Ref<SceneObject>> goIOSSetTrue;
  std::vector<Ref<SceneObject>> goIOSSetFalse;
  std::vector<Ref<SceneObject>> goAndroidSetTrue;
  std::vector<Ref<SceneObject>> goAndroidSetFalse;

  static void Describe(TypeBuilder<UISetActiveAndroidIphoneFilter>& t);
  // Shows the "set true" list, then hides the "set false" list: an object in both ends hidden.
  void Start() override;
};

}  // namespace taman
