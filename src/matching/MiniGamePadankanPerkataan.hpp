// MiniGamePadankanPerkataan: the word-to-picture line-matching game. A row shows a word's picture
// (which says the word when tapped) on a tinted background; a card shows the word in Arabic
// script. Everything else is WordMatchingBoard.
#pragma once

#include <string>

#include "matching/WordMatchingBoard.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

struct PadankanPerkataanWord {
  std::string arabWord;
  Color colorBg;
  AudioClipRef audioAlphabet;
  VectorPictureRef svgArabWord;
  static void Describe(FieldBuilder<PadankanPerkataanWord>& t);
};

class MiniGamePadankanPerkataan : public WordMatchingBoard<PadankanPerkataanWord> {
 public:
  using SampleQuestion = PadankanPerkataanWord;

  static void Describe(TypeBuilder<MiniGamePadankanPerkataan>& t);

 protected:
  void FillRow(SceneObject& row, std::size_t index) override;
  void FillCardLabel(SceneObject& label, std::size_t index) override;
};

}  // namespace taman
