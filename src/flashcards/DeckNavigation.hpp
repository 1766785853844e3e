// DeckNavigation: stepping through the flash-card deck, the auto-play switch, and the button
// rules (the navigation buttons hide at either end of the deck and while a card builds; the
// auto-play button's indicator shows while auto-play is off).
#pragma once

namespace taman {

class GameManager;

class DeckNavigation {
 public:
  explicit DeckNavigation(GameManager& deck) : deck_(deck) {}
  DeckNavigation(const DeckNavigation&) = delete;
  DeckNavigation& operator=(const DeckNavigation&) = delete;

  // Refused while building and at either end of the deck.
  void Next();
  void Previous();
  // Locks navigation and hides its buttons while the card on show builds.
  void BeginBuild();
  // Advances when auto-play is on.
  void CheckAutoPlay();
  // Only hides buttons; IsLoadedFinish shows them again.
  void ApplyButtonRules();

 private:
  GameManager& deck_;
  bool indicatorFaultLogged_ = false;
};

}  // namespace taman
