// MiniGamePadankanRumiJawi: the picture-to-Jawi-word line-matching game. A row shows a Jawi word
// on a tinted background; a card shows the word's picture. Everything else is WordMatchingBoard.
#pragma once

#include <string>

#include "matching/WordMatchingBoard.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

struct PadankanRumiJawiWord {
  std::string jawiWord;
  Color colorBg;
  AudioClipRef audioAlphabet;  // carried, not played by this game
  std::string imgJawiWord;     // path of a bitmap of the word; carried, not shown
  VectorPictureRef svgArabWord;
  static void Describe(FieldBuilder<PadankanRumiJawiWord>& t);
};

class MiniGamePadankanRumiJawi : public WordMatchingBoard<PadankanRumiJawiWord> {
 public:
  using SampleQuestion = PadankanRumiJawiWord;

  static void Describe(TypeBuilder<MiniGamePadankanRumiJawi>& t);

 protected:
  void FillRow(SceneObject& row, std::size_t index) override;
  void FillCardLabel(SceneObject& label, std::size_t index) override;
};

}  // namespace taman
