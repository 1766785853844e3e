#include "flashcards/AutoPlay.hpp"

#include "flashcards/GameManager.hpp"

namespace taman {

void AutoPlay::Describe(TypeBuilder<AutoPlay>& t) {
  t.Operation("CheckAutoPlay", &AutoPlay::CheckAutoPlay);
}
TAMAN_REGISTER_COMPONENT(AutoPlay);

void AutoPlay::CheckAutoPlay() { StartRoutine(IECheckAutoPlay()); }

TimedRoutine AutoPlay::IECheckAutoPlay() {
  {
    const Ref<GameManager> deck = GameManager::Instance();
    if (!deck || !deck->flagAutoPlay) co_return;
  }
  co_await Wait(kAdvanceDelay);
  // Read again: the deck controller of the moment decides.
  if (const Ref<GameManager> deck = GameManager::Instance()) deck->CheckAutoPlay();
}

}  // namespace taman
