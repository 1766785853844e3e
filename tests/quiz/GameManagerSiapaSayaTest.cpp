// Building questions: the question object and the choices of each game, the 0.2 s rhythm of the
// choices, the counter, the grid, the draw of distinct cards, and the guards that keep a
// changed deck or game type from locking the quiz.
#include <algorithm>
#include <set>

#include "QuizTestKit.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace taman::quiztest {
namespace {

using GameType = GameManagerSiapaSaya::GameType;

Color ImageColor(SceneObject* o) { return o->GetComponent<Image>()->color; }
VectorPictureRef ImagePicture(SceneObject* o) { return o->GetComponent<Image>()->picture; }
std::string TextOf(SceneObject* o) { return o->GetComponent<Text>()->text; }

struct GameCase {
  const char* scene;
  GameType type;
  int choices;
  float cell;
  const char* firstCounter;
};
const GameCase kGames[] = {
    {"siapa_saya", GameType::siapaSaya, 4, 100, "1 / 10"},
    {"color_matching", GameType::colorMatching, 3, 90, "1 / 10"},
    {"small_alphabet", GameType::smallAlphabet, 3, 90, "1 / 1"},
    {"big_alphabet", GameType::bigAlphabet, 3, 90, "1 / 3"},
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.scene; }

class QuestionTest : public QuizWorld, public ::testing::WithParamInterface<GameCase> {};

// The question comes in the first frame with the first choice; every further choice 0.2 s (12
// frames) after the one before; the question is complete 0.2 s after the last.
TEST_P(QuestionTest, ChoicesAppearOneEveryFifthOfASecond) {
  const GameCase& g = GetParam();
  Load(g.scene);
  std::vector<std::uint64_t> appeared;
  std::uint64_t finished = 0;
  std::size_t seen = 0;
  for (int i = 0; i < 120; ++i) {
    w.Step(kDt);
    for (; seen < Choices().size(); ++seen) appeared.push_back(Frame());
    if (!quiz->isLoaded && finished == 0) finished = Frame();
  }
  std::vector<std::uint64_t> expected;
  for (int k = 0; k < g.choices; ++k) expected.push_back(1 + 12 * static_cast<std::uint64_t>(k));
  EXPECT_EQ(appeared, expected);
  EXPECT_EQ(finished, 1 + 12 * static_cast<std::uint64_t>(g.choices));
  EXPECT_EQ(Live(quiz->parentPicture).size(), 1u);

  EXPECT_EQ(quiz->textCurrentQuestion->text, g.firstCounter);
  EXPECT_EQ(quiz->parentSukuKata->GetComponent<GridLayoutGroup>()->cellSize,
            (Vector2{g.cell, g.cell}));
}

// What the question object and each choice show, for the game's look.
TEST_P(QuestionTest, QuestionAndChoicesShowTheirCards) {
  const GameCase& g = GetParam();
  Load(g.scene);
  WaitForChoices();
  const auto& deck = quiz->flashCard;
  const auto& card = deck[static_cast<std::size_t>(quiz->flashCardIndex)];
  SceneObject* question = quiz->QuestionObject();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(CardOf(question), quiz->flashCardIndex);
  SceneObject* face = question->child(1);
  switch (g.type) {
    case GameType::siapaSaya:
      EXPECT_EQ(ImageColor(question), quiz->color[1]);
      EXPECT_EQ(ImagePicture(face), card.picture);
      EXPECT_EQ(ImageColor(face), quiz->color[0]);
      break;
    case GameType::colorMatching:
      EXPECT_EQ(ImageColor(question), card.color);
      EXPECT_EQ(ImagePicture(face), card.picture);
      EXPECT_EQ(ImageColor(face), card.color);
      EXPECT_EQ(question->GetComponent<FlashCardID>()->clip, card.audioAlphabet);
      break;
    case GameType::smallAlphabet:
      EXPECT_EQ(ImageColor(question), quiz->color[1]);
      EXPECT_EQ(TextOf(face), std::string(1, static_cast<char>(std::toupper(card.name[0]))));
      break;
    case GameType::bigAlphabet:
      EXPECT_EQ(ImageColor(question), quiz->color[1]);
      EXPECT_EQ(TextOf(face), std::string(1, static_cast<char>(std::tolower(card.name[0]))));
      break;
  }

  const std::vector<SceneObject*> choices = Choices();
  ASSERT_EQ(choices.size(), static_cast<std::size_t>(g.choices));
  std::vector<int> ids;
  for (SceneObject* choice : choices) {
    const int id = CardOf(choice);
    ids.push_back(id);
    const auto& shown = deck[static_cast<std::size_t>(id)];
    EXPECT_EQ(ImageColor(choice), shown.color);
    SceneObject* front = choice->child(1);
    switch (g.type) {
      case GameType::siapaSaya:
      case GameType::colorMatching: {
        EXPECT_EQ(ImagePicture(front), shown.picture);
        // Who-am-I pictures keep their own colours; colour matching tints them.
        EXPECT_EQ(ImageColor(front),
                  g.type == GameType::colorMatching ? shown.color : Color::White());
        SceneObject* label = choice->child(2);
        EXPECT_EQ(ImageColor(label->child(0)), shown.color);
        EXPECT_EQ(TextOf(label->child(1)), shown.name);
        if (g.type == GameType::colorMatching) {
          EXPECT_EQ(ImagePicture(label->child(2)), shown.svgName);
        }
        break;
      }
      case GameType::smallAlphabet:
        EXPECT_EQ(TextOf(front), std::string(1, static_cast<char>(std::tolower(shown.name[0]))));
        break;
      case GameType::bigAlphabet:
        EXPECT_EQ(TextOf(front), std::string(1, static_cast<char>(std::toupper(shown.name[0]))));
        break;
    }
  }
  EXPECT_EQ(ids, quiz->collectionOfAnswerUsed);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), quiz->flashCardIndex), 1);
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "cards repeat";
}

INSTANTIATE_TEST_SUITE_P(Games, QuestionTest, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.scene); });

using GenerationTest = QuizWorld;

// Colour matching speaks the question's card once the last choice is in.
TEST_F(GenerationTest, ColourMatchingSpeaksTheCardWhenTheChoicesAreIn) {
  Load("color_matching");
  WaitForChoices();
  const std::string clip =
      quiz->flashCard[static_cast<std::size_t>(quiz->flashCardIndex)].audioAlphabet->name();
  const auto spoken = watch->ClipsNamed(clip);
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_NEAR(spoken[0].time, (1 + 12 * 3) * static_cast<double>(kDt), kEps);
}

// With as many cards as choices, every question shows the whole deck once.
TEST_F(GenerationTest, DeckOfExactlyTotalSetOfAnswerShowsEveryCardOnce) {
  Load("big_alphabet");
  ASSERT_EQ(quiz->flashCard.size(), static_cast<std::size_t>(quiz->totalSetOfAnswer));
  for (int q = 0; q < quiz->totalQuestion; ++q) {
    WaitForChoices();
    std::vector<int> ids;
    for (SceneObject* c : Choices()) ids.push_back(CardOf(c));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2})) << "question " << q + 1;
    const double t = Tap(CorrectChoice());
    if (q + 1 < quiz->totalQuestion) NextQuestion(t);
  }
  EXPECT_EQ(quiz->totalCorrectAnswer, quiz->totalQuestion);
}

// A second StartGenerator while the choices are coming changes nothing, and the choices still
// arrive on time.
TEST_F(GenerationTest, StartGeneratorWhileChoicesAppearChangesNothing) {
  Load("siapa_saya");
  Steps(13);  // two of four choices are in
  ASSERT_TRUE(quiz->isLoaded);
  ASSERT_EQ(Choices().size(), 2u);
  const int card = quiz->flashCardIndex;
  const Ref<SceneObject> question(quiz->QuestionObject());
  const std::vector<int> placed = quiz->collectionOfAnswerUsed;

  quiz->StartGenerator();
  w.Step(kDt);

  EXPECT_EQ(quiz->flashCardIndex, card);
  EXPECT_EQ(quiz->totalCurrentQuestion, 1);
  EXPECT_EQ(quiz->textCurrentQuestion->text, "1 / 10");
  EXPECT_TRUE(question);
  EXPECT_EQ(quiz->QuestionObject(), question.get());
  EXPECT_EQ(Choices().size(), 2u);
  EXPECT_EQ(quiz->collectionOfAnswerUsed, placed);
  // Frames 25 and 37 bring the last two; the question is complete at frame 49.
  StepTo(0, 24 * static_cast<double>(kDt));
  EXPECT_EQ(Choices().size(), 2u);
  w.Step(kDt);
  EXPECT_EQ(Choices().size(), 3u);
  Steps(12);
  EXPECT_EQ(Choices().size(), 4u);
  EXPECT_TRUE(quiz->isLoaded);
  Steps(12);
  EXPECT_FALSE(quiz->isLoaded);
}

// A deck cut short or a game type changed after the load: the question is laid out with what
// there is, a log line says why, and the quiz takes the next StartGenerator.
struct GuardCase {
  const char* name;
  std::function<void(GameManagerSiapaSaya&)> change;
  std::size_t choices;  // laid out after the change
  bool questionCounts;
  const char* logged;
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class RuntimeGuardTest : public QuizWorld, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(RuntimeGuardTest, NeverLocksTheQuiz) {
  const GuardCase& g = GetParam();
  Load("siapa_saya");
  WaitForChoices();
  g.change(*quiz);
  w.log().Clear();
  quiz->StartGenerator();
  Steps(60);
  EXPECT_FALSE(quiz->isLoaded);
  EXPECT_EQ(Choices().size(), g.choices);
  EXPECT_EQ(quiz->totalCurrentQuestion, g.questionCounts ? 2 : 1);
  bool logged = false;
  for (const std::string& line : w.log().lines())
    logged = logged || line.find(g.logged) != std::string::npos;
  EXPECT_TRUE(logged) << "no log line with: " << g.logged;

  // Put right again, the next question is whole.
  quiz->gameType = GameType::siapaSaya;
  quiz->flashCard.resize(
      5, quiz->flashCard.empty() ? GameManagerSiapaSaya::FlashCard{} : quiz->flashCard.front());
  quiz->StartGenerator();
  WaitForChoices();
  EXPECT_EQ(Choices().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RuntimeGuardTest,
    ::testing::Values(
        GuardCase{"DeckOfTwoForFourChoices", [](GameManagerSiapaSaya& q) { q.flashCard.resize(2); },
                  2, true, ": the deck holds 2 cards, totalSetOfAnswer is 4"},
        GuardCase{"EmptyDeck", [](GameManagerSiapaSaya& q) { q.flashCard.clear(); }, 0, true,
                  "the deck is empty"},
        GuardCase{"UnknownGameType",
                  [](GameManagerSiapaSaya& q) { q.gameType = static_cast<GameType>(9); }, 4, false,
                  "gameType 9 builds no question"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace taman::quiztest
