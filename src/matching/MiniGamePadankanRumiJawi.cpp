/*
 * Fills both halves of a pair from the word pool: the row gets the Jawi text, the card the
 * picture.
 */
#include "matching/MiniGamePadankanRumiJawi.hpp"

#include "platform/SceneObject.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"

namespace taman {

// The clip is not played here, yet it matters: WordMatchingBoard::ItemOfEntry passes it with the
// picture to ItemOfWord for the learning record.
void PadankanRumiJawiWord::Describe(FieldBuilder<PadankanRumiJawiWord>& t) {
  t.Field("jawiWord", &PadankanRumiJawiWord::jawiWord);
  t.Field("colorBg", &PadankanRumiJawiWord::colorBg);
  t.Field("audioAlphabet", &PadankanRumiJawiWord::audioAlphabet);
  t.Field("imgJawiWord", &PadankanRumiJawiWord::imgJawiWord);
  t.Field("svgArabWord", &PadankanRumiJawiWord::svgArabWord);
}

void MiniGamePadankanRumiJawi::Describe(TypeBuilder<MiniGamePadankanRumiJawi>& t) {
  DescribeWordBoard(t);
}
TAMAN_REGISTER_COMPONENT(MiniGamePadankanRumiJawi);

// The tint stays outside the null test, so a row without child 1 still gets its colour.
void MiniGamePadankanRumiJawi::FillRow(SceneObject& row, std::size_t index) {
  const SampleQuestion& q = sampleQuestions[index];
  if (SceneObject* content = row.child(1))
    if (auto* text = content->GetComponent<WorldText>()) text->text = q.jawiWord;
  TintRowBackground(row, q.colorBg);
}

void MiniGamePadankanRumiJawi::FillCardLabel(SceneObject& label, std::size_t index) {
  if (auto* picture = label.GetComponent<VectorRenderer>())
    picture->picture = sampleQuestions[index].svgArabWord;
}

}  // namespace taman
