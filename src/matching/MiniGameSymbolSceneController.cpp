#include "matching/MiniGameSymbolSceneController.hpp"

#include "learning/LearningRecord.hpp"
#include "platform/SceneObject.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

namespace {
// The board's rows and cards live in the world (lines, colliders and drags are in world space),
// where a UI text under no canvas is not drawn; so a world-space text there takes the words too.
void ShowText(SceneObject& o, const std::string& words) {
  if (auto* text = o.GetComponent<Text>()) text->text = words;
  if (auto* text = o.GetComponent<WorldText>()) text->text = words;
}
}  // namespace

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
  if (SceneObject* content = row.child(1)) ShowText(*content, sampleQuestions[index].symbol);
}

void MiniGameSymbolSceneController::FillCardLabel(SceneObject& label, std::size_t index) {
  ShowText(label, sampleQuestions[index].name);
}

std::string MiniGameSymbolSceneController::ItemOfEntry(std::size_t index) const {
  const SampleQuestion& q = sampleQuestions[index];
  return q.audioAlphabet ? ItemOfAsset(q.audioAlphabet->file().generic_string()) : std::string();
}

}  // namespace taman
