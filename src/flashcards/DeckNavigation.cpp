/*
 * Moves the deck's index one card at a time and has the deck rebuild, with the deck's isLoaded
 * flag as the lock that both directions check. BeginBuild sets that lock; nothing here clears it.
 */
#include "flashcards/DeckNavigation.hpp"

#include "flashcards/GameManager.hpp"
#include "platform/SceneObject.hpp"

namespace taman {

void DeckNavigation::Next() {
  // The size becomes an int before the subtraction, so an empty deck gives -1 and index 0 is
  // refused; with 5 cards, index 4 stops.
  if (deck_.isLoaded || deck_.flashCardIndex >= static_cast<int>(deck_.flashCard.size()) - 1)
    return;
  // The index moves first because StartGenerator builds whichever card it points at.
  ++deck_.flashCardIndex;
  deck_.StartGenerator();
}

void DeckNavigation::Previous() {
  if (deck_.isLoaded || deck_.flashCardIndex <= 0) return;
  --deck_.flashCardIndex;
  deck_.StartGenerator();
}

void DeckNavigation::BeginBuild() {
  deck_.isLoaded = true;
  if (deck_.btnNext) deck_.btnNext->SetActive(false);
  if (deck_.btnPrevious) deck_.btnPrevious->SetActive(false);
}

void DeckNavigation::CheckAutoPlay() {
  if (deck_.flagAutoPlay) Next();
}

void DeckNavigation::ApplyButtonRules() {
  if (deck_.btnAutoPlay) {
    if (SceneObject* indicator = deck_.btnAutoPlay->child(2)) {
      indicator->SetActive(!deck_.flagAutoPlay);
    } else if (!indicatorFaultLogged_) {
      indicatorFaultLogged_ = true;
      deck_.records().Fault("btnAutoPlay has no child 2 to show while auto-play is off");
    }
  }
  // With a single card, last is 0 and both buttons hide.
  const int last = static_cast<int>(deck_.flashCard.size()) - 1;
  if (deck_.btnNext && deck_.flashCardIndex >= last) deck_.btnNext->SetActive(false);
  if (deck_.btnPrevious && deck_.flashCardIndex <= 0) deck_.btnPrevious->SetActive(false);
}

}  // namespace taman
