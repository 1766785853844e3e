// Star-priced items on a shop scene loaded from JSON, bought by tapping their buy buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "RewardsTestSupport.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/StarManager.hpp"
#include "rewards/UnlockedItem.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::rewardstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Screen points of the buy buttons (canvas 1280 x 720 on a 1280 x 720 screen).
constexpr Vector2 kBuy{640, 360};
constexpr Vector2 kBuyAd{1040, 360};

class UnlockedItemTest : public RewardsWorld {
 protected:
  // The total is stored before the load because the wallet reads it on its first frame, which the
  // single step runs. The log is cleared last, so later checks see only what the test itself
  // causes.
  void OpenShop(int stars) {
    Set(w.prefs(), kTotalStarCollected, stars);
    Load("shop");
    Steps(1);
    w.log().Clear();
  }
  std::string Shown(std::string_view label) { return Comp<Text>(label).text; }
};

struct BuyCase {
  const char* name;
  int wallet;
  bool bought;
  int walletAfter;
};
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class UnlockedItemBuy : public UnlockedItemTest, public ::testing::WithParamInterface<BuyCase> {};

// Taps the buy button once and checks the overlay, store, wallet, label, sound and log together,
// then opens a second scene to see that the result lasts.
TEST_P(UnlockedItemBuy, PaysUnlocksAndHidesOnlyWhenTheWalletCoversThePrice) {
  const BuyCase& c = GetParam();
  OpenShop(c.wallet);
  // Without these two checks, an overlay hidden from the start or a different price would make the
  // results below meaningless.
  ASSERT_TRUE(Obj("Canvas/Lock").activeSelf());
  ASSERT_EQ(Shown("Canvas/Lock/Price"), "5");

  // The tap takes two frames, press and release, so the purchase and the label are already up to
  // date when it returns.
  TapScreen(kBuy);

  EXPECT_EQ(Obj("Canvas/Lock").activeSelf(), !c.bought);
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), c.walletAfter);
  EXPECT_EQ(Comp<StarManager>("_SCRIPTS_").totalStar, c.walletAfter);
  EXPECT_EQ(Shown("Canvas/Stars"), std::to_string(c.walletAfter));
  // A refused purchase must leave no key behind, not even an empty one.
  EXPECT_EQ(Has(w.prefs(), UnlockedItemKey("kuda")), c.bought);
  if (c.bought) {
    EXPECT_EQ(Get(w.prefs(), UnlockedItemKey("kuda")), "unlock");
    // The quarter-second clip lasts 15 frames, so it is still playing here.
    EXPECT_THAT(Playing(), ElementsAre("unlock"));
    EXPECT_THAT(w.log().lines(), ElementsAre("unlock kuda"));
  } else {
    EXPECT_THAT(Playing(), IsEmpty());
    EXPECT_THAT(w.log().lines(), ElementsAre("not enough star"));
  }

  // Another scene with an overlay of the same name shows it as bought from its first frame on.
  Load("shop_again");
  Steps(1);
  EXPECT_EQ(Obj("Canvas/Lock").activeSelf(), !c.bought);
  // The second scene prices the same item at 9. The price belongs to the overlay, while the bought
  // state is stored under the item's name.
  EXPECT_EQ(Shown("Canvas/Lock/Price"), "9");
}

// The price is 5: a wallet of 5 pays and ends at 0, 4 is refused and stays 4, and 8 leaves 3.
INSTANTIATE_TEST_SUITE_P(Wallets, UnlockedItemBuy,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 5, true, 0},
                                           BuyCase{"OneShort", 4, false, 4},
                                           BuyCase{"MoreThanThePrice", 8, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The empty log shows that the tap did not even reach the "not enough star" answer.
TEST_F(UnlockedItemTest, AWatchAdsOverlayStaysAndItsBuyButtonDoesNothing) {
  OpenShop(50);
  TapScreen(kBuyAd);
  Steps(1);
  EXPECT_TRUE(Obj("Canvas/AdLock").activeSelf());
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 50);
  EXPECT_FALSE(Has(w.prefs(), UnlockedItemKey("ikan")));
  EXPECT_THAT(w.log().lines(), IsEmpty());
  EXPECT_THAT(Playing(), IsEmpty());
}

// The missing key shows that the overlay is hidden because the item is free, not because a
// purchase was recorded. Its label is filled in although the overlay is inactive.
TEST_F(UnlockedItemTest, AFreeItemsOverlayRemovesItselfButStillShowsItsPrice) {
  OpenShop(0);
  EXPECT_FALSE(Obj("Canvas/FreeLock").activeSelf());
  EXPECT_EQ(Shown("Canvas/FreeLock/Price"), "3");
  EXPECT_FALSE(Has(w.prefs(), UnlockedItemKey("burung")));
}

// An item sold for 0 stars is as good as free: it shows unlocked from the first frame, with an
// empty wallet, and nothing is bought, stored or sounded for it.
TEST_F(UnlockedItemTest, AnItemPricedAtNoStarsShowsUnlockedWithoutBeingBought) {
  OpenShop(0);
  EXPECT_FALSE(Obj("Canvas/ZeroLock").activeSelf());
  EXPECT_TRUE(Obj("Canvas/Lock").activeSelf());  // the one priced 5 is still locked
  EXPECT_FALSE(Has(w.prefs(), UnlockedItemKey("kucing")));
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 0);
  EXPECT_THAT(w.log().lines(), IsEmpty());
  EXPECT_THAT(Playing(), IsEmpty());
}

TEST_F(UnlockedItemTest, AlreadyBoughtItemsAreHiddenOnTheFirstFrameAndCannotBeBoughtTwice) {
  // The purchase is stored before the shop loads, as if made in an earlier session.
  Set(w.prefs(), UnlockedItemKey("kuda"), "unlock");
  OpenShop(20);
  EXPECT_FALSE(Obj("Canvas/Lock").activeSelf());
  // The 20 stars would cover the price of 5, so an unchanged wallet shows that hiding the overlay
  // charged nothing.
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 20);
}

struct RefusedShop {
  const char* file;
  const char* expected;
};
void PrintTo(const RefusedShop& c, std::ostream* os) { *os << c.file; }

class UnlockedItemRefused : public RewardsWorld,
                            public ::testing::WithParamInterface<RefusedShop> {};

// A faulty item must make the whole scene load fail, with an error that names the problem.
TEST_P(UnlockedItemRefused, AtLoad) {
  const RefusedShop& c = GetParam();
  EXPECT_FALSE(w.scenes().LoadFile(std::string(TAMAN_TEST_DIR "/rewards/scenes/") + c.file, "bad"));
  EXPECT_THAT(w.scenes().lastError(), ::testing::HasSubstr(c.expected)) << w.scenes().lastError();
}

// A negative price is refused, whereas a price of 0 loads and shows the item unlocked.
INSTANTIATE_TEST_SUITE_P(Shops, UnlockedItemRefused,
                         ::testing::Values(RefusedShop{"shop_negative_price.json", "price is -2"},
                                           RefusedShop{"shop_nameless.json", "needs a name"}));

}  // namespace
}  // namespace taman::rewardstest
