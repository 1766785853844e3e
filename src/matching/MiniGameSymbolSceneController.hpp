// MiniGameSymbolSceneController: the name-to-symbol line-matching game. A row shows a symbol as a
// UI text; a card shows its name. It bursts with its own particle kinds; everything else is
// LineMatchingBoard.
#pragma once

#include <string>
#include <vector>

#include "matching/LineMatchingBoard.hpp"

namespace taman {

class MiniGameSymbolSceneController : public LineMatchingBoard {
 public:
  struct SampleQuestion {
    std::string symbol;
    std::string name;
    Color colorBg;               // carried, not shown by this game
    AudioClipRef audioAlphabet;  // carried, not played by this game
    static void Describe(FieldBuilder<SampleQuestion>& t);
  };

  static void Describe(TypeBuilder<MiniGameSymbolSceneController>& t);

  std::vector<SampleQuestion> sampleQuestions;

 protected:
  [[nodiscard]] Look look() const override { return {3, 9, 0, 2}; }
  [[nodiscard]] std::size_t poolSize() const override { return sampleQuestions.size(); }
  void FillRow(SceneObject& row, std::size_t index) override;
  void FillCardLabel(SceneObject& label, std::size_t index) override;
  [[nodiscard]] std::string ItemOfEntry(std::size_t index) const override;
};

}  // namespace taman
