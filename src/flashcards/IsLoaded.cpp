/*
 * Ends the lock that a card build placed on the deck controller, logging a line when no controller
 * exists.
 */
#include "flashcards/IsLoaded.hpp"

#include "flashcards/GameManager.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

void IsLoaded::Describe(TypeBuilder<IsLoaded>& t) {
  t.Operation("IsLoadedFinish", &IsLoaded::IsLoadedFinish);
}
TAMAN_REGISTER_COMPONENT(IsLoaded);

void IsLoaded::IsLoadedFinish() {
  const Ref<GameManager> deck = GameManager::Instance();
  if (!deck) {
    world().log().Write("IsLoaded: IsLoadedFinish: there is no GameManager");
    return;
  }
  // While this is true, NextFlashCard, PreviousFlashCard and StartGenerator all return at once.
  deck->isLoaded = false;
  if (deck->btnNext) deck->btnNext->SetActive(true);
  if (deck->btnPrevious) deck->btnPrevious->SetActive(true);
}

}  // namespace taman
