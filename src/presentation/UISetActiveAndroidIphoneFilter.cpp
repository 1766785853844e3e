/*
 * Switches the objects of two lists on and off once, when the component starts, with the lists
 * supplied through the fields that Describe registers.
 */
#include "presentation/UISetActiveAndroidIphoneFilter.hpp"

#include "platform/SceneObject.hpp"

namespace taman {

// The registered names are strings apart from the members, so renaming a member leaves its
// registered name as it was.
void UISetActiveAndroidIphoneFilter::Describe(TypeBuilder<UISetActiveAndroidIphoneFilter>& t) {
  t.Field("goIOSSetTrue", &UISetActiveAndroidIphoneFilter::goIOSSetTrue);
  t.Field("goIOSSetFalse", &UISetActiveAndroidIphoneFilter::goIOSSetFalse);
  t.Field("goAndroidSetTrue", &UISetActiveAndroidIphoneFilter::goAndroidSetTrue);
  t.Field("goAndroidSetFalse", &UISetActiveAndroidIphoneFilter::goAndroidSetFalse);
}
TAMAN_REGISTER_COMPONENT(UISetActiveAndroidIphoneFilter);

void UISetActiveAndroidIphoneFilter::Start() {
  // An entry destroyed since the scene loaded counts as absent and is passed over.
  for (const Ref<SceneObject>& o : goAndroidSetTrue)
    if (SceneObject* obj = o.get()) obj->SetActive(true);
  for (const Ref<SceneObject>& o : goAndroidSetFalse)
    if (SceneObject* obj = o.get()) obj->SetActive(false);
}

}  // namespace taman
