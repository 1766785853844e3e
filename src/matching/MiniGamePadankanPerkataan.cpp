#include "matching/MiniGamePadankanPerkataan.hpp"

#include "audio/PlayAudioOnMouseDown.hpp"
#include "platform/SceneObject.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"

namespace taman {

void MiniGamePadankanPerkataan::SampleQuestion::Describe(FieldBuilder<SampleQuestion>& t) {
  t.Field("arabWord", &SampleQuestion::arabWord);
  t.Field("colorBg", &SampleQuestion::colorBg);
  t.Field("audioAlphabet", &SampleQuestion::audioAlphabet);
  t.Field("svgArabWord", &SampleQuestion::svgArabWord);
}

void MiniGamePadankanPerkataan::Describe(TypeBuilder<MiniGamePadankanPerkataan>& t) {
  t.Field("sampleQuestions", &MiniGamePadankanPerkataan::sampleQuestions);
  DescribeBoard(t);
  DescribeOperations(t);
}
TAMAN_REGISTER_COMPONENT(MiniGamePadankanPerkataan);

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

std::string MiniGamePadankanPerkataan::ItemOfEntry(std::size_t index) const {
  const SampleQuestion& q = sampleQuestions[index];
  return ItemOfWord(q.audioAlphabet, q.svgArabWord);
}

}  // namespace taman
