#include "flashcards/AutoPlay.hpp"

#include "flashcards/GameManager.hpp"
#include "learning/Practice.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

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
  const Ref<GameManager> deck = GameManager::Instance();
  if (!deck) co_return;
  // Following the child's progress, the next card is one that is due or new, while there is one.
  if (deck->flagAutoPlay && !deck->isLoaded && Practice::On(world())) {
    std::vector<std::string> items;
    for (const GameManager::FlashCard& card : deck->flashCard)
      items.push_back(card.audioAlphabet.empty() || !card.audioAlphabet.front()
                          ? std::string()
                          : ItemOfAsset(card.audioAlphabet.front()->file().generic_string()));
    const int next = Practice(world(), world().scenes().activeSceneName())
                         .NextToShow(items, world().random(), deck->flashCardIndex);
    if (next >= 0) {
      deck->flashCardIndex = next - 1;  // NextFlashCard steps onto it
      deck->NextFlashCard();
      co_return;
    }
  }
  deck->CheckAutoPlay();
}

}  // namespace taman
