/*
 * Locks an item behind an overlay until it is paid for with stars. Start hides the overlay when
 * the item is free or its unlock is already stored; otherwise BuyItem checks the wallet, takes the
 * price, and calls UnlockItem to record the unlock. The item's name forms the store key, so
 * renaming an item loses its earlier unlock.
 */
#include "rewards/UnlockedItem.hpp"

#include "audio/PlayAudio.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/StarManager.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(UnlockedItem::UnlockableType, {{"nothing", 0}, {"star", 1}, {"watchAds", 2}});

void UnlockedItem::Describe(TypeBuilder<UnlockedItem>& t) {
  t.Field("name", &UnlockedItem::name);
  t.Field("price", &UnlockedItem::price);
  t.Field("textPrice", &UnlockedItem::textPrice);
  t.Field("clipUnlock", &UnlockedItem::clipUnlock);
  t.Field("unlockType", &UnlockedItem::unlockType);
  t.Operation("BuyItem", &UnlockedItem::BuyItem);
  t.Operation("UnlockItem", &UnlockedItem::UnlockItem);
}
TAMAN_REGISTER_COMPONENT(UnlockedItem);

void UnlockedItem::Awake() { instance = Ref<UnlockedItem>(this); }

std::string UnlockedItem::CheckConfiguration() const {
  // Only star items are checked, as the other types can never be bought.
  if (unlockType != UnlockableType::star) return {};
  if (name.empty()) return "an item sold for stars needs a name: its unlock is stored under it";
  if (price < 0)
    return "price is " + std::to_string(price) + ": buying would add stars instead of taking them";
  return {};
}

void UnlockedItem::Start() {
  // Nothing to pay for 0 stars: such an item is open from the start, never bought.
  const bool costsNothing = unlockType == UnlockableType::star && price == 0;
  // Presence of the key is enough; its value is not read.
  if (Has(world().prefs(), UnlockedItemKey(name)) || unlockType == UnlockableType::nothing ||
      costsNothing)
    object().SetActive(false);
  // A price label is filled in even if the overlay has just been hidden.
  if (textPrice) textPrice->SetText(std::to_string(price));
}

void UnlockedItem::BuyItem() {
  if (unlockType != UnlockableType::star) return;
  Ref<StarManager> wallet = StarManager::Instance();
  if (!wallet) {
    world().log().Write("UnlockedItem " + name + ": no StarManager in the scene to pay with");
    return;
  }
  // DecreaseStar stops at 0, so without this test a poor wallet would still buy the item for
  // whatever it held.
  if (wallet->totalStar < price) {
    world().log().Write("not enough star");
    return;
  }
  // Payment comes first and is saved inside DecreaseStar; UnlockItem then saves the unlock itself.
  wallet->DecreaseStar(price);
  UnlockItem();
  object().SetActive(false);
}

void UnlockedItem::UnlockItem() {
  PreferenceStore& store = world().prefs();
  Set(store, UnlockedItemKey(name), kUnlockedValue);
  // The stars paid for it are saved at once; the unlock must last as long as the payment.
  store.Save();
  if (Ref<PlayAudio> audio = PlayAudio::Instance())
    audio->PlayAudioClip(clipUnlock);
  else
    world().log().Write("UnlockedItem " + name + ": no PlayAudio to play the unlock sound");
  world().log().Write("unlock " + name);
}

}  // namespace taman
