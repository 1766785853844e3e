#include "matching/MiniGamePadankanRumiJawi.hpp"

#include "platform/SceneObject.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"

namespace taman {

void MiniGamePadankanRumiJawi::SampleQuestion::Describe(FieldBuilder<SampleQuestion>& t) {
  t.Field("jawiWord", &SampleQuestion::jawiWord);
  t.Field("colorBg", &SampleQuestion::colorBg);
  t.Field("audioAlphabet", &SampleQuestion::audioAlphabet);
  t.Field("imgJawiWord", &SampleQuestion::imgJawiWord);
  t.Field("svgArabWord", &SampleQuestion::svgArabWord);
}

void MiniGamePadankanRumiJawi::Describe(TypeBuilder<MiniGamePadankanRumiJawi>& t) {
  t.Field("sampleQuestions", &MiniGamePadankanRumiJawi::sampleQuestions);
  DescribeBoard(t);
  DescribeOperations(t);
}
TAMAN_REGISTER_COMPONENT(MiniGamePadankanRumiJawi);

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

std::string MiniGamePadankanRumiJawi::ItemOfEntry(std::size_t index) const {
  const SampleQuestion& q = sampleQuestions[index];
  return ItemOfWord(q.audioAlphabet, q.svgArabWord);
}

}  // namespace taman
