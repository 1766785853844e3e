/*
 * Runs a quiz as a loop: StartGenerator clears the old question, has BuildQuestion draw a card
 * into flashCardIndex and starts a routine that places the choices over time. A correct tap
 * arrives with its id, plays that game's feedback and reaches CorrectAnswer, which either starts
 * IECorrectAnswer, leading back to StartGenerator, or ends the game with score and fireworks.
 * isLoaded guards the loop: StartGenerator sets it and the end of the choice routine clears it.
 * What differs between games is delegated to QuestionBuilder and QuizFeedback, so the rest of the
 * path is shared.
 */
#include "quiz/GameManagerSiapaSaya.hpp"

#include <algorithm>
#include <string>

#include "audio/PlayAudio.hpp"
#include "flashcards/CardParts.hpp"
#include "flashcards/FireworksShow.hpp"
#include "flashcards/ParticleBurst.hpp"
#include "learning/Practice.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Text.hpp"
#include "quiz/FlashCardID.hpp"
#include "quiz/QuestionBuilder.hpp"
#include "quiz/QuizFeedback.hpp"
#include "rewards/StarAward.hpp"

namespace taman {

// The numbers repeat the enumerator values of GameType and have to change together with them.
TAMAN_REGISTER_ENUM(GameManagerSiapaSaya::GameType, {{"siapaSaya", 0},
                                                     {"colorMatching", 1},
                                                     {"smallAlphabet", 2},
                                                     {"bigAlphabet", 3}});

void GameManagerSiapaSaya::FlashCard::Describe(FieldBuilder<FlashCard>& b) {
  b.Field("name", &FlashCard::name);
  b.Field("color", &FlashCard::color);
  b.Field("picture", &FlashCard::picture);
  b.Field("audioAlphabet", &FlashCard::audioAlphabet);
  b.Field("audioPopup", &FlashCard::audioPopup);
  b.Field("svgName", &FlashCard::svgName);
}

void GameManagerSiapaSaya::Describe(TypeBuilder<GameManagerSiapaSaya>& t) {
  using G = GameManagerSiapaSaya;
  t.Field("gameType", &G::gameType);
  t.Field("flashCard", &G::flashCard);
  t.Field("totalSetOfAnswer", &G::totalSetOfAnswer);
  t.Field("totalQuestion", &G::totalQuestion);
  t.Field("parentPicture", &G::parentPicture);
  t.Field("parentSukuKata", &G::parentSukuKata);
  t.Field("pictureGo", &G::pictureGo);
  t.Field("sukuKataGo", &G::sukuKataGo);
  t.Field("color", &G::color);
  t.Field("textCurrentQuestion", &G::textCurrentQuestion);
  t.Field("teacher", &G::teacher);
  t.Field("clipConfettiBlast", &G::clipConfettiBlast);
  t.Field("clipFirework", &G::clipFirework);
  t.Field("clipCompliment", &G::clipCompliment);
  t.Field("panelGameOver", &G::panelGameOver);
  t.Field("star", &G::star);
  t.Field("ParticleEffectPrefabs", &G::ParticleEffectPrefabs);
  t.Field("ParticleEffectLifetimes", &G::ParticleEffectLifetimes);
  t.Field("spawnPosition", &G::spawnPosition);

  t.Operation("StartGenerator", &G::StartGenerator);
  t.Operation("DestroyAllChild", &G::DestroyAllChild);
  t.Operation("GenerateSiapaSayaPicture", &G::GenerateSiapaSayaPicture);
  t.Operation("GenerateColorMatchingPicture", &G::GenerateColorMatchingPicture);
  t.Operation("GenerateSmallAlphabetPicture", &G::GenerateSmallAlphabetPicture);
  t.Operation("GenerateSiapaSayaMatch", &G::GenerateSiapaSayaMatch);
  t.Operation("GenerateColorMatching", &G::GenerateColorMatching);
  t.Operation("GenerateSmallAlphabet", &G::GenerateSmallAlphabet);
  t.Operation("ChangeLayout", &G::ChangeLayout);
  // The casts pick one overload each; the bare member name would be ambiguous here.
  t.Operation("CorrectAnswerSiapaSaya", static_cast<void (G::*)(int)>(&G::CorrectAnswerSiapaSaya));
  t.Operation("CorrectAnswerSiapaSaya", static_cast<void (G::*)()>(&G::CorrectAnswerSiapaSaya));
  t.Operation("CorrectAnswerColorMatching", &G::CorrectAnswerColorMatching);
  t.Operation("CorrectAnswerAlphabetMatching", &G::CorrectAnswerAlphabetMatching);
  t.Operation("CalculateScore", &G::CalculateScore);
  t.Operation("SpawnParticleEffect", &G::SpawnParticleEffect);
}
TAMAN_REGISTER_COMPONENT(GameManagerSiapaSaya);

// Returns the message of the first check that fails. When all of them pass, the result is whatever
// StarAward reports about the stage.
std::string GameManagerSiapaSaya::CheckConfiguration() const {
  const int type = static_cast<int>(gameType);
  if (type < 0 || type > 3)
    return "gameType " + std::to_string(type) +
           " is not a quiz (0 siapaSaya, 1 colorMatching, 2 smallAlphabet, 3 bigAlphabet)";
  // Has to precede the deck check, where a negative count cast to std::size_t would become a huge
  // number.
  if (totalSetOfAnswer < 1)
    return "totalSetOfAnswer is " + std::to_string(totalSetOfAnswer) +
           "; a question needs at least 1 answer choice";
  // One card is the answer and the others must differ from it and from each other, so 4 choices
  // need a deck of at least 4.
  if (flashCard.size() < static_cast<std::size_t>(totalSetOfAnswer))
    return "the deck (flashCard) holds " + std::to_string(flashCard.size()) +
           " cards but totalSetOfAnswer is " + std::to_string(totalSetOfAnswer) +
           "; each question shows that many different cards";
  if (totalQuestion < 1)
    return "totalQuestion is " + std::to_string(totalQuestion) + "; a game needs at least 1";
  if (color.size() < 3)
    return "color holds " + std::to_string(color.size()) + " entries; the quiz tints with 3";
  return StarAward::CheckStage(StarAward::Quiz(), {.panel = panelGameOver,
                                                   .stars = star,
                                                   .compliments = clipCompliment,
                                                   .panelClip = {},
                                                   .starClips = {}});
}

void GameManagerSiapaSaya::Awake() { instance = Ref<GameManagerSiapaSaya>(this); }

void GameManagerSiapaSaya::Start() { StartGenerator(); }

void GameManagerSiapaSaya::Fault(const std::string& what) const {
  world().log().Write("GameManagerSiapaSaya: " + what);
}

// ---- questions ------------------------------------------------------------------------------

void GameManagerSiapaSaya::StartGenerator() {
  if (isLoaded) return;
  const int type = static_cast<int>(gameType);
  if (type < 0 || type > 3) {
    // The loader refuses such scenes; a game type changed later builds nothing and does not
    // lock the quiz.
    Fault("gameType " + std::to_string(type) + " builds no question");
    return;
  }
  // Stays true until IEGenerateChoices finishes, several frames later, so a call in between cannot
  // clear a half-built question.
  isLoaded = true;
  DestroyAllChild();
  // -1 marks a place with no card yet; it can never equal a deck index, so it does not block a
  // card in DrawOtherCard.
  collectionOfAnswerUsed.assign(static_cast<std::size_t>(std::max(totalSetOfAnswer, 0)), -1);
  switch (gameType) {
    case GameType::siapaSaya:
      GenerateSiapaSayaPicture();
      break;
    case GameType::colorMatching:
      GenerateColorMatchingPicture();
      break;
    case GameType::smallAlphabet:
    // Both letter games take this call and so the smallAlphabet builder. The builder is handed the
    // controller, whose gameType still holds the actual game.
    case GameType::bigAlphabet:
      GenerateSmallAlphabetPicture();
      break;
  }
  // Counts questions started, not answered, so the first question of ten reads "1 / 10" as soon as
  // it is set up.
  ++totalCurrentQuestion;
  if (textCurrentQuestion)
    textCurrentQuestion->SetText(std::to_string(totalCurrentQuestion) + " / " +
                                 std::to_string(totalQuestion));
}

void GameManagerSiapaSaya::DestroyAllChild() {
  for (const Ref<SceneObject>& container : {parentPicture, parentSukuKata}) {
    if (!container) continue;
    // The children are copied to a list first, so the walk by index is over before the first
    // Destroy can affect the container.
    std::vector<SceneObject*> children;
    for (std::size_t i = 0; i < container->childCount(); ++i)
      children.push_back(container->child(i));
    for (SceneObject* child : children) world().Destroy(*child);
  }
}

namespace {
// Dereferences without a check, so it may only be given a type that has a builder. The callers
// pass fixed game types; ItemOf, which works from the changeable gameType, tests the pointer
// itself.
const QuestionBuilder& BuilderOf(GameManagerSiapaSaya::GameType type) {
  return *QuestionBuilder::For(type);
}
}  // namespace

void GameManagerSiapaSaya::GenerateSiapaSayaPicture() {
  BuildQuestion(BuilderOf(GameType::siapaSaya));
  StartRoutine(IEGenerateSiapaSayaMatch());
}

void GameManagerSiapaSaya::GenerateColorMatchingPicture() {
  BuildQuestion(BuilderOf(GameType::colorMatching));
  StartRoutine(IEGenerateColorMatching());
}

void GameManagerSiapaSaya::GenerateSmallAlphabetPicture() {
  BuildQuestion(BuilderOf(GameType::smallAlphabet));
  StartRoutine(IEGenerateSmallAlphabet());
}

// Draws the card, then makes and fills the question object. With an empty deck flashCardIndex
// keeps its old value, and the choice routine that follows finds no valid card, places nothing and
// just clears isLoaded.
SceneObject* GameManagerSiapaSaya::BuildQuestion(const QuestionBuilder& builder) {
  if (flashCard.empty()) {
    Fault("the deck is empty; no question can be drawn");
    return nullptr;
  }
  CardParts parts(*this);
  SceneObject* question =
      parts.CloneAtParent(pictureGo, "pictureGo", parentPicture, "parentPicture");
  // Each question draws afresh: a card may come again, even twice in a row. Following the
  // child's progress, the record chooses instead.
  if (Practice::On(world())) {
    std::vector<std::string> items;
    // An item is pushed for each card, even an empty one, so that a position in items is also a
    // deck index and the pick can be used directly.
    for (int c = 0; c < static_cast<int>(flashCard.size()); ++c) items.push_back(ItemOf(c));
    // A negative pick falls back to card 0, which exists because the empty deck was turned away
    // above.
    flashCardIndex = std::max(
        0, Practice(world(), world().scenes().activeSceneName()).PickOne(items, world().random()));
  } else {
    flashCardIndex = world().random().Range(0, static_cast<int>(flashCard.size()));
  }
  // Snapshot for CorrectAnswer: if the total is still the same when the right card is tapped, no
  // wrong tap fell in this question.
  wrongAtQuestion_ = totalWrongAnswer;
  askedAt_ = world().time().time;
  // Checked only after the draw, so flashCardIndex is valid for the choices even when no question
  // object could be made.
  if (!question) return nullptr;
  builder.FillQuestion(*this, *question, flashCard[static_cast<std::size_t>(flashCardIndex)]);
  // The question object carries the card's index too, like the choices.
  if (auto* id = question->GetComponent<FlashCardID>())
    id->id = flashCardIndex;
  else
    Fault("pictureGo has no FlashCardID");
  return question;
}

void GameManagerSiapaSaya::GenerateSiapaSayaMatch() { StartRoutine(IEGenerateSiapaSayaMatch()); }
void GameManagerSiapaSaya::GenerateColorMatching() { StartRoutine(IEGenerateColorMatching()); }
void GameManagerSiapaSaya::GenerateSmallAlphabet() { StartRoutine(IEGenerateSmallAlphabet()); }

TimedRoutine GameManagerSiapaSaya::IEGenerateSiapaSayaMatch() {
  return IEGenerateChoices(BuilderOf(GameType::siapaSaya));
}
TimedRoutine GameManagerSiapaSaya::IEGenerateColorMatching() {
  return IEGenerateChoices(BuilderOf(GameType::colorMatching));
}
TimedRoutine GameManagerSiapaSaya::IEGenerateSmallAlphabet() {
  return IEGenerateChoices(BuilderOf(GameType::smallAlphabet));
}

void GameManagerSiapaSaya::ChangeLayout(float x, float y) {
  GridLayoutGroup* grid =
      parentSukuKata ? parentSukuKata->GetComponent<GridLayoutGroup>() : nullptr;
  if (grid)
    grid->SetCellSize(x, y);
  else
    Fault("parentSukuKata has no GridLayoutGroup");
}

// Looks only at the first `position` entries, the places already dealt with. With 5 cards,
// question card 2 and card 4 at place 0, the draw for place 1 is among 0, 1 and 3. Returns -1 when
// nothing is left.
int GameManagerSiapaSaya::DrawOtherCard(std::size_t position) {
  // A draw among the cards still free, which is what drawing again on every repeat amounts to,
  // but ends after one draw however small the deck.
  std::vector<int> free;
  for (int c = 0; c < static_cast<int>(flashCard.size()); ++c) {
    // Bounds the search to the places before this one, so an entry left at a later place by an
    // earlier layout does not rule its card out.
    const auto placedEnd = collectionOfAnswerUsed.begin() + static_cast<std::ptrdiff_t>(position);
    if (c != flashCardIndex && std::find(collectionOfAnswerUsed.begin(), placedEnd, c) == placedEnd)
      free.push_back(c);
  }
  if (free.empty()) return -1;
  return free[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(free.size())))];
}

// Places the choices one by one, suspending between them. The routine holds the builder by
// reference across those waits, so the builder must outlive it.
TimedRoutine GameManagerSiapaSaya::IEGenerateChoices(const QuestionBuilder& builder) {
  const int count = std::max(totalSetOfAnswer, 0);
  // Up to 3 choices get cells of 90, 4 or more get cells of 100, set before the first choice
  // appears.
  ChangeLayout(count <= 3 ? kSmallCell : kLargeCell, count <= 3 ? kSmallCell : kLargeCell);
  // The place of the correct card is fixed in advance. With 3 choices and answer 1, places 0 and 2
  // draw other cards and place 1 takes flashCardIndex.
  const int answer = world().random().Range(0, count);
  // The choices can also be started alone, without StartGenerator, or after totalSetOfAnswer
  // changed; the writes by index below need exactly count entries.
  if (collectionOfAnswerUsed.size() != static_cast<std::size_t>(count))
    collectionOfAnswerUsed.assign(static_cast<std::size_t>(count), -1);
  const bool haveCard =
      flashCardIndex >= 0 && static_cast<std::size_t>(flashCardIndex) < flashCard.size();
  for (int i = 0; i < count && haveCard; ++i) {
    const int card = i == answer ? flashCardIndex : DrawOtherCard(static_cast<std::size_t>(i));
    if (card < 0) {
      // Only a deck cut down after the load gets here. The place stays empty, and the answer
      // still comes, so the question can be answered.
      Fault("no card left for choice " + std::to_string(i) + ": the deck holds " +
            std::to_string(flashCard.size()) + " cards, totalSetOfAnswer is " +
            std::to_string(totalSetOfAnswer));
      continue;
    }
    CardParts parts(*this);
    if (SceneObject* choice =
            parts.CloneAtParent(sukuKataGo, "sukuKataGo", parentSukuKata, "parentSukuKata")) {
      builder.FillChoice(*this, *choice, flashCard[static_cast<std::size_t>(card)]);
      if (auto* id = choice->GetComponent<FlashCardID>())
        id->id = card;
      else
        Fault("sukuKataGo has no FlashCardID");
    }
    // Recorded even if the clone failed, and before the next pass, because DrawOtherCard reads it
    // to avoid dealing the same card twice.
    collectionOfAnswerUsed[static_cast<std::size_t>(i)] = card;
    co_await Wait(kChoiceInterval);
  }
  if (haveCard) builder.ChoicesPlaced(*this, flashCard[static_cast<std::size_t>(flashCardIndex)]);
  // Reached also when there was no card to show, so the quiz is not left locked.
  isLoaded = false;
}

// ---- answers and score ------------------------------------------------------------------------

SceneObject* GameManagerSiapaSaya::QuestionObject() const {
  if (!parentPicture) return nullptr;
  // Destroyed children stay in the container until the end of the frame, so just after a change of
  // question the old object may still come before the new one.
  for (std::size_t i = 0; i < parentPicture->childCount(); ++i)
    if (SceneObject* c = parentPicture->child(i); !c->destroyed()) return c;
  return nullptr;
}

// The three games differ only in the feedback object. Feedback gets the tapped id, while
// CorrectAnswer works from flashCardIndex; FlashCardID calls in only when the two are equal.
void GameManagerSiapaSaya::Answered(const QuizFeedback& feedback, int id) {
  feedback.Play(*this, id);
  CorrectAnswer();
}

void GameManagerSiapaSaya::CorrectAnswerSiapaSaya(int id) {
  Answered(QuizFeedback::SiapaSaya(), id);
}
void GameManagerSiapaSaya::CorrectAnswerColorMatching(int id) {
  Answered(QuizFeedback::ColorMatching(), id);
}
void GameManagerSiapaSaya::CorrectAnswerAlphabetMatching(int id) {
  Answered(QuizFeedback::AlphabetMatching(), id);
}
void GameManagerSiapaSaya::CorrectAnswerSiapaSaya() { StartRoutine(IECorrectAnswer()); }

// Prefers the item derived from the spoken card's file and falls back to the name, as the builder
// of the current game words it. The result is empty for an index outside the deck, or when neither
// source gives an item.
std::string GameManagerSiapaSaya::ItemOf(int card) const {
  if (card < 0 || static_cast<std::size_t>(card) >= flashCard.size()) return {};
  const FlashCard& c = flashCard[static_cast<std::size_t>(card)];
  if (c.audioAlphabet)
    if (std::string item = ItemOfAsset(c.audioAlphabet->file().generic_string()); !item.empty())
      return item;
  if (c.name.empty()) return {};
  // A game type changed to no game is named as the letter games name theirs.
  const QuestionBuilder* builder = QuestionBuilder::For(gameType);
  return (builder ? *builder : BuilderOf(GameType::smallAlphabet)).ItemOfName(c.name);
}

// Records the answer first, while flashCardIndex, wrongAtQuestion_ and askedAt_ still describe
// this question; the next BuildQuestion overwrites them.
void GameManagerSiapaSaya::CorrectAnswer() {
  Practice(world(), world().scenes().activeSceneName())
      .Answer(ItemOf(flashCardIndex), totalWrongAnswer == wrongAtQuestion_,
              world().time().time - askedAt_);
  SpawnParticleEffect(kCorrectBurstAt, kCorrectBurst);
  if (Ref<PlayAudio> player = PlayAudio::Instance()) player->PlayAudioClip(clipConfettiBlast);
  ++totalCorrectAnswer;
  // The count was raised just above, so with totalQuestion 10 the ninth correct answer leads to
  // another question and the tenth ends the game.
  if (totalCorrectAnswer < totalQuestion) {
    StartRoutine(IECorrectAnswer());
  } else {
    CalculateScore();
    StartRoutine(IESpawnParticleEffect());
  }
}

// A correct choice can be tapped while later ones are still being laid out. The wait covers that:
// 3 choices take about 0.6 s, well under 2.5 s, so isLoaded is false again when StartGenerator
// tests it.
TimedRoutine GameManagerSiapaSaya::IECorrectAnswer() {
  co_await Wait(kNextQuestionDelay);
  // The string is the key the tween is looked up by, so its spelling must match the tween set up
  // on the teacher.
  if (teacher) world().tweens().Restart(*teacher, "dissapear");
  StartGenerator();
}

// Each finished game earns at least one star: 3 wrong taps still give 2, and from the fourth on it
// is 1.
int GameManagerSiapaSaya::StarsFor(int wrongAnswers) noexcept {
  if (wrongAnswers <= 0) return 3;
  if (wrongAnswers <= 3) return 2;
  return 1;
}

void GameManagerSiapaSaya::CalculateScore() {
  // Must be set before StartStarAward, which passes totalStar on.
  totalStar = StarsFor(totalWrongAnswer);
  world().log().Write("total wrong = " + std::to_string(totalWrongAnswer) +
                      " , totalStar = " + std::to_string(totalStar) +
                      " , total correct = " + std::to_string(totalCorrectAnswer) +
                      " , total question solve " + std::to_string(totalCurrentQuestion));
  StartStarAward();
}

void GameManagerSiapaSaya::StartStarAward() {
  // Names the same stage parts as CheckConfiguration; a part added here belongs there too, or it
  // goes unchecked at load.
  StarAward::Start(*this, StarAward::Quiz(),
                   {.panel = panelGameOver,
                    .stars = star,
                    .compliments = clipCompliment,
                    .panelClip = {},
                    .starClips = {}},
                   totalStar);
}

void GameManagerSiapaSaya::SpawnParticleEffect(Vector3 positionInWorldToSpawn, int particleIndex) {
  ParticleBurst::Spawn(*this, {ParticleEffectPrefabs, ParticleEffectLifetimes}, spawnPosition,
                       positionInWorldToSpawn, particleIndex);
}

TimedRoutine GameManagerSiapaSaya::IESpawnParticleEffect() {
  // The callback captures this controller and is used while the show runs, so the controller must
  // live as long as the show.
  return FireworksShow::Run(world(), [this](Vector3 at) {
    // Template 0 is the correct-answer burst; the fireworks use the others.
    const int index = world().random().Range(1, static_cast<int>(ParticleEffectPrefabs.size()));
    SpawnParticleEffect(at, index);
    if (Ref<PlayAudio> player = PlayAudio::Instance()) player->PlayAudioClip(clipFirework);
  });
}

}  // namespace taman
