#include "matching/MiniGameSymbolSceneController.hpp"

#include "platform/SceneObject.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

void MiniGameSymbolSceneController::SampleQuestion::Describe(FieldBuilder<SampleQuestion>& t) {
  t.Field("symbol", &SampleQuestion::symbol);
  t.Field("name", &SampleQuestion::name);
  t.Field("colorBg", &SampleQuestion::colorBg);
  t.Field("audioAlphabet", &SampleQuestion::audioAlphabet);
}

void MiniGameSymbolSceneController::Describe(TypeBuilder<MiniGameSymbolSceneController>& t) {
  t.Field("sampleQuestions", &MiniGameSymbolSceneController::sampleQuestions);
  DescribeBoard(t);
  DescribeOperations(t);
}
TAMAN_REGISTER_COMPONENT(MiniGameSymbolSceneController);

void MiniGameSymbolSceneController::FillRow(SceneObject& row, std::size_t index) {
  if (SceneObject* content = row.child(1))
    if (auto* text = content->GetComponent<Text>()) text->text = sampleQuestions[index].symbol;
}

void MiniGameSymbolSceneController::FillCardLabel(SceneObject& label, std::size_t index) {
  if (auto* text = label.GetComponent<Text>()) text->text = sampleQuestions[index].name;
}

}  // namespace taman
