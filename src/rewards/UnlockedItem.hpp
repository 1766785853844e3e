// UnlockedItem: the lock over a star-priced item. It sits on an overlay object that covers the
// item; buying pays the price from the star wallet, remembers the item as unlocked under its own
// name in the preference store, plays the unlock sound and removes the overlay for good. Every
// overlay with the same name shares one unlock, in any scene.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class Text;

class UnlockedItem : public Component {
 public:
  enum class UnlockableType : int {
    nothing = 0,   // free: the overlay removes itself
    star = 1,      // bought with stars; at a price of 0 open from the start, as free
    watchAds = 2,  // nothing acts on it: the overlay stays and buying is ignored
  };

  static void Describe(TypeBuilder<UnlockedItem>& t);

  std::string name;     // the item's identity and its key in the store
  int price = 0;        // in stars
  Ref<Text> textPrice;  // shows the price; optional
  AudioClipRef clipUnlock;
  UnlockableType unlockType = UnlockableType::star;

  [[nodiscard]] static Ref<UnlockedItem> Instance() { return instance; }

  void Awake() override;
  void Start() override;
  // A star item needs a name to be remembered by and a price that cannot pay the child.
  [[nodiscard]] std::string CheckConfiguration() const override;

  // The buy button: pays from StarManager::Instance(), unlocks and hides the overlay; with too
  // few stars it only logs "not enough star".
  void BuyItem();
  // Stores the unlock, plays clipUnlock and logs "unlock <name>"; it neither charges nor hides.
  void UnlockItem();

 private:
  static inline Ref<UnlockedItem> instance;
};

}  // namespace taman
