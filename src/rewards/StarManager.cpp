/*
 * Keeps the star total in memory and in the preference store. Every increase or decrease first
 * makes sure the stored total is loaded, then clamps the result and saves at once. Update only
 * mirrors the total on the label, so changes need not touch the text themselves.
 */
#include "rewards/StarManager.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/ui/Text.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {
namespace {

// Sums stay inside int: a wallet does not wrap round to a negative count.
int ClampedSum(int a, std::int64_t b) {
  // The addition is done in 64 bits, since an int overflow would be undefined behaviour before it
  // could be tested.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

void StarManager::Describe(TypeBuilder<StarManager>& t) {
  t.Field("totalStar", &StarManager::totalStar);
  t.Field("textStar", &StarManager::textStar);
  t.Operation("IncreaseStar", &StarManager::IncreaseStar);
  t.Operation("DecreaseStar", &StarManager::DecreaseStar);
  // SaveStar is overloaded, so the casts choose which of the two each registration means.
  t.Operation("SaveStar", static_cast<void (StarManager::*)()>(&StarManager::SaveStar));
  t.Operation("SaveStar", static_cast<void (StarManager::*)(int)>(&StarManager::SaveStar));
}
TAMAN_REGISTER_COMPONENT(StarManager);

// A later wallet replaces an earlier one here.
void StarManager::Awake() { instance = Ref<StarManager>(this); }

void StarManager::Start() { totalStar = Get(world().prefs(), kTotalStarCollected); }

void StarManager::LoadIfNotStarted() {
  // A change that comes before the first frame must add to the stored total, not replace it.
  if (!started()) totalStar = Get(world().prefs(), kTotalStarCollected);
}

void StarManager::Update() {
  if (!textStar) return;
  std::string shown = std::to_string(totalStar);
  // Comparing first means the label is set only when the number has changed.
  if (textStar->text != shown) textStar->SetText(std::move(shown));
}

void StarManager::IncreaseStar(int num) {
  LoadIfNotStarted();
  totalStar = ClampedSum(totalStar, num);
  SaveStar();
}

void StarManager::DecreaseStar(int num) {
  LoadIfNotStarted();
  // Widened before negating, because the lowest int has no positive counterpart in int. Taking 8
  // from 5 gives -3, which the next line turns into 0.
  const int left = ClampedSum(totalStar, -static_cast<std::int64_t>(num));
  totalStar = left < 0 ? 0 : left;
  SaveStar();
}

void StarManager::SaveStar() { SaveStar(totalStar); }

void StarManager::SaveStar(int num) {
  PreferenceStore& store = world().prefs();
  Set(store, kTotalStarCollected, num);
  store.Save();
}

}  // namespace taman
