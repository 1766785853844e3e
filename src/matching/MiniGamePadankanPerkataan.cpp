/*
 * Fills both halves of a word pair from the word pool: the row gets the picture and its voice, the
 * card the written word.
 */
#include "matching/MiniGamePadankanPerkataan.hpp"

#include "audio/PlayAudioOnMouseDown.hpp"
#include "platform/SceneObject.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"

namespace taman {

// The members audioAlphabet and svgArabWord are also read by WordMatchingBoard::ItemOfEntry, so
// renaming either breaks that template.
void PadankanPerkataanWord::Describe(FieldBuilder<PadankanPerkataanWord>& t) {
  t.Field("arabWord", &PadankanPerkataanWord::arabWord);
  t.Field("colorBg", &PadankanPerkataanWord::colorBg);
  t.Field("audioAlphabet", &PadankanPerkataanWord::audioAlphabet);
  t.Field("svgArabWord", &PadankanPerkataanWord::svgArabWord);
}

void MiniGamePadankanPerkataan::Describe(TypeBuilder<MiniGamePadankanPerkataan>& t) {
  DescribeWordBoard(t);
}
TAMAN_REGISTER_COMPONENT(MiniGamePadankanPerkataan);

// The index is not checked here and must lie below poolSize(). A row without child 1 is still
// tinted.
void MiniGamePadankanPerkataan::FillRow(SceneObject& row, std::size_t index) {
  const SampleQuestion& q = sampleQuestions[index];
  if (SceneObject* content = row.child(1)) {
    if (auto* picture = content->GetComponent<VectorRenderer>()) picture->picture = q.svgArabWord;
    if (auto* say = content->GetComponent<PlayAudioOnMouseDown>()) say->clip = q.audioAlphabet;
  }
  TintRowBackground(row, q.colorBg);
}

void MiniGamePadankanPerkataan::FillCardLabel(SceneObject& label, std::size_t index) {
  if (auto* text = label.GetComponent<WorldText>()) text->text = sampleQuestions[index].arabWord;
}

}  // namespace taman
