// MiniGamePadankanPerkataan: the word-to-picture line-matching game. A row shows a word's picture
// (which says the word when tapped) on a tinted background; a card shows the word in Arabic
// script. Everything else is LineMatchingBoard.
#pragma once

#include <string>
#include <vector>

#include "matching/LineMatchingBoard.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class MiniGamePadankanPerkataan : public LineMatchingBoard {
 public:
  struct SampleQuestion {
    std::string arabWord;
    Color colorBg;
    AudioClipRef audioAlphabet;
    VectorPictureRef svgArabWord;
    static void Describe(FieldBuilder<SampleQuestion>& t);
  };

  static void Describe(TypeBuilder<MiniGamePadankanPerkataan>& t);

  std::vector<SampleQuestion> sampleQuestions;

 protected:
  [[nodiscard]] Look look() const override { return {2, 5, 1, 0}; }
  [[nodiscard]] std::size_t poolSize() const override { return sampleQuestions.size(); }
  void FillRow(SceneObject& row, std::size_t index) override;
  void FillCardLabel(SceneObject& label, std::size_t index) override;
  [[nodiscard]] std::string ItemOfEntry(std::size_t index) const override;
};

}  // namespace taman
