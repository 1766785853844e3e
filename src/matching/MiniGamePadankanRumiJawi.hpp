// MiniGamePadankanRumiJawi: the picture-to-Jawi-word line-matching game. A row shows a Jawi word
// on a tinted background; a card shows the word's picture. Everything else is LineMatchingBoard.
#pragma once

#include <string>
#include <vector>

#include "matching/LineMatchingBoard.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class MiniGamePadankanRumiJawi : public LineMatchingBoard {
 public:
  struct SampleQuestion {
    std::string jawiWord;
    Color colorBg;
    AudioClipRef audioAlphabet;  // carried, not played by this game
    std::string imgJawiWord;     // path of a bitmap of the word; carried, not shown
    VectorPictureRef svgArabWord;
    static void Describe(FieldBuilder<SampleQuestion>& t);
  };

  static void Describe(TypeBuilder<MiniGamePadankanRumiJawi>& t);

  std::vector<SampleQuestion> sampleQuestions;

 protected:
  [[nodiscard]] Look look() const override { return {2, 5, 1, 0}; }
  [[nodiscard]] std::size_t poolSize() const override { return sampleQuestions.size(); }
  void FillRow(SceneObject& row, std::size_t index) override;
  void FillCardLabel(SceneObject& label, std::size_t index) override;
  [[nodiscard]] std::string ItemOfEntry(std::size_t index) const override;
};

}  // namespace taman
