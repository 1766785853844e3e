// Scenes the quiz could never finish are refused at load, with the file, the component and the
// numbers at fault, and the scene on show stays.
#include "QuizTestKit.hpp"

namespace taman::quiztest {
namespace {

struct RefusedCase {
  const char* file;
  std::vector<std::string> said;  // parts of the error
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.file; }

class RefusedSceneTest : public QuizWorld, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSceneTest, IsRefusedAndTheQuizOnShowStays) {
  const RefusedCase& c = GetParam();
  Load("siapa_saya");
  w.Step(kDt);
  const Ref<GameManagerSiapaSaya> before = GameManagerSiapaSaya::Instance();

  const std::string path = std::string(TAMAN_TEST_DIR "/quiz/scenes/") + c.file + ".json";
  EXPECT_FALSE(w.scenes().LoadFile(path, c.file));
  const std::string& error = w.scenes().lastError();
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("GameManagerSiapaSaya on '_SCRIPTS_'"), std::string::npos) << error;
  for (const std::string& part : c.said) EXPECT_NE(error.find(part), std::string::npos) << error;

  EXPECT_EQ(w.scenes().activeSceneName(), "siapa_saya");
  EXPECT_TRUE(before);
  EXPECT_EQ(GameManagerSiapaSaya::Instance(), before);
  w.Step(kDt);
  EXPECT_EQ(quiz->totalCurrentQuestion, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RefusedSceneTest,
    ::testing::Values(RefusedCase{"bad_game_type", {"gameType 7"}},
                      RefusedCase{"small_deck", {"holds 2 cards", "totalSetOfAnswer is 3"}},
                      RefusedCase{"empty_deck", {"holds 0 cards", "totalSetOfAnswer is 3"}}),
    [](const auto& info) { return std::string(info.param.file); });

}  // namespace
}  // namespace taman::quiztest
