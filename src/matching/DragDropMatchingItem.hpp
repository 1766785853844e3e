// DragDropMatchingItem: the controller of a fixed drag-and-drop board laid out on the scene.
// The child drags each source item onto the destination with the same id; a match deactivates
// the destination and plays the drop clip and a spoken compliment. When every item is connected
// the board logs "Game Over" and, where the scene gives it a game-over panel, runs the star
// award with 3 stars (wallet credited at once) and a fireworks show, as the letter game does:
// a child who finishes a board is praised like in every other game.
#pragma once

#include <string>
#include <vector>

#include "matching/MatchingBoard.hpp"

namespace taman {

class DragDropMatchingItem : public MatchingBoard {
 public:
  static constexpr int kAwardStars = 3;
  static constexpr int kFireworkFirst = 3;  // fireworks templates 3 to 7
  static constexpr int kFireworkEnd = 8;

  static void Describe(TypeBuilder<DragDropMatchingItem>& t);

  std::vector<AudioClipRef> clipCompliment;  // 0 to 2 praise a match; 3 is the award's cheer
  Ref<SceneObject> panelGameOver;            // optional: with it a complete board is awarded
  std::vector<Ref<SceneObject>> star;        // the award's stars
  int totalStar = 0;                         // stars of the award, set when it starts

  void Start() override;
  [[nodiscard]] std::string CheckConfiguration() const override;

  // Logs "Game Over"; starts the award when the scene has a panel for it.
  void GameOver();

 protected:
  void OnBoardComplete() override { GameOver(); }
  void RemoveDestination(SceneObject& destination) override;
  void OnMatched(SceneObject& card) override;
  // The word or colour whose picture the card shows.
  [[nodiscard]] std::string ItemOfCard(const SceneObject& card) const override;
};

}  // namespace taman
