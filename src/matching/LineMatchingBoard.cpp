/*
 * Runs a game of several boards as a chain of timed routines. StartGenerator clears the old board
 * and starts IEGenerateSampleAnswer, which fills the rows, clones a destination and a card per
 * row, shuffles the slots, draws the lines and then opens the board for dragging. A completed
 * board arrives at CorrectAnswer, which either schedules the next StartGenerator or goes on to
 * CalculateScore and GameOver. The row number links it all: it is the id of both clones and the
 * index into listOfUsedQuestion. isLoaded keeps two builds from overlapping while rows are being
 * filled.
 */
#include "matching/LineMatchingBoard.hpp"

#include <string>

#include "audio/PlayAudio.hpp"
#include "flashcards/PlayParticleEffect.hpp"
#include "learning/LearningRecord.hpp"
#include "learning/Practice.hpp"
#include "matching/FollowTarget.hpp"
#include "matching/MatchingItem.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "rewards/StarAward.hpp"

namespace taman {

namespace {
constexpr Vector3 kBoardBurstAt{0, 4, 0};
constexpr Vector3 kMatchBurstRise{0, 1, 0};

std::string Count(std::size_t n) { return std::to_string(n); }

// A slot's first child: the clone a build put there.
SceneObject* SlotItem(const Ref<SceneObject>& parent, std::size_t slot) {
  // Shuffling moves the slots without reordering them, so slot i still holds row i's clone
  // afterwards.
  SceneObject* s = parent ? parent->child(slot) : nullptr;
  return s ? s->child(0) : nullptr;
}

void Spawn(Vector3 at, int kind) {
  if (Ref<PlayParticleEffect> bursts = PlayParticleEffect::Instance())
    bursts->SpawnParticleEffect(at, kind);
}

void Play(const AudioClipRef& clip) {
  if (Ref<PlayAudio> player = PlayAudio::Instance()) player->PlayAudioClip(clip);
}
}  // namespace

std::string LineMatchingBoard::CheckConfiguration() const {
  // The row count comes from the scene, not from kRows: a board with more than three rows passes,
  // and the pool, line and slot checks below are measured against the real number.
  const std::size_t rows = goQuestion.size();
  // Each row draws its own pair, so a pool smaller than the board could never fill it.
  if (poolSize() < rows)
    return "sampleQuestions holds " + Count(poolSize()) + " pairs but the board has " +
           Count(rows) + " rows in goQuestion; it needs at least one pair per row";
  if (rows < static_cast<std::size_t>(kRows))
    return "goQuestion needs " + Count(kRows) + " rows (it has " + Count(rows) + ")";
  // FillRow writes children 0 and 1, and DrawLine starts the row's line at child 2.
  for (std::size_t i = 0; i < rows; ++i)
    if (!goQuestion[i] || goQuestion[i]->childCount() < 3)
      return "goQuestion row " + Count(i) +
             " needs a background, a content and a line anchor "
             "as its children 0 to 2";
  // DrawLine indexes lineRenderer by row without a bounds test, so the list must be at least as
  // long as goQuestion.
  if (lineRenderer.size() < rows)
    return "lineRenderer needs one line per row (" + Count(rows) + "; it has " +
           Count(lineRenderer.size()) + ")";
  if (clipCompliment.size() < static_cast<std::size_t>(kPraiseClips))
    return "clipCompliment needs at least " + Count(kPraiseClips) + " clips";
  if (!goDestination || !goSources) return "goDestination and goSources must name templates";
  // A missing parent counts as having no slots and is therefore reported by the slot check below.
  const std::size_t destinations = parentDestination ? parentDestination->childCount() : 0;
  const std::size_t sources = parentSources ? parentSources->childCount() : 0;
  // The sign is tested before the cast, since a negative number would turn into a huge unsigned
  // one. With 3 slots, 0 to 3 are accepted, while -1 and 4 are refused.
  const auto covers = [](std::size_t slots, int wanted) {
    return wanted >= 0 && static_cast<std::size_t>(wanted) <= slots;
  };
  if (destinations < rows || sources < rows)
    return "parentDestination and parentSources need a slot per row (" + Count(rows) +
           "; they have " + Count(destinations) + " and " + Count(sources) + ")";
  // totalDestination is tested against both parents because ShuffleSlots uses it for the sources
  // too and dereferences each slot it picks.
  if (!covers(destinations, totalDestination) || !covers(sources, totalDestination))
    return "totalDestination " + std::to_string(totalDestination) +
           " is more than the slots of parentDestination or parentSources";
  if (!covers(sources, totalSources))
    return "totalSources " + std::to_string(totalSources) +
           " is more than the slots of "
           "parentSources";
  // Uses the same star clips that GameOver passes, so an incomplete award shows up here and not
  // after the last board.
  StarAward::Stage stage;
  stage.panel = panelGameOver;
  stage.stars = star;
  stage.starClips = clipStar;
  return StarAward::CheckStage(StarAward::LineMatching(look().starParticle), stage);
}

void LineMatchingBoard::Start() { StartGenerator(); }

void LineMatchingBoard::StartGenerator() {
  if (isLoaded) return;  // a board is still being built
  isLoaded = true;
  DestroyAllMatchingItem();
  StartRoutine(IEGenerateSampleAnswer());
  // Counts boards started, so a build that is abandoned later has still used up a number. The
  // first board reads "1 / 10" with the default total.
  ++totalCurrentQuestion;
  if (textCurrentQuestion)
    textCurrentQuestion->text =
        std::to_string(totalCurrentQuestion) + " / " + std::to_string(totalQuestion);
}

void LineMatchingBoard::DestroyAllMatchingItem() {
  for (SceneObject* item : world().FindAllWithTag(MatchingItem::kTag)) world().Destroy(*item);
}

TimedRoutine LineMatchingBoard::IEGenerateSampleAnswer() {
  TweenSystem& tweens = world().tweens();
  // Puts the previous board out of sight first: lines off, rows on their "hide" tween. The rows
  // come back one by one with "appear", the lines only after the shuffle.
  for (std::size_t i = 0; i < static_cast<std::size_t>(kRows); ++i) {
    if (i < lineRenderer.size() && lineRenderer[i]) lineRenderer[i]->object().SetActive(false);
    if (i < goQuestion.size() && goQuestion[i]) tweens.Restart(*goQuestion[i], "hide");
  }
  const std::size_t rows = goQuestion.size();
  listOfUsedQuestion.assign(rows, 0);
  if (poolSize() < rows) {
    // Refused at load; the pool can only have shrunk since. Build nothing rather than loop.
    world().log().Write(std::string(typeName()) + ": " + Count(poolSize()) + " pairs cannot fill " +
                        Count(rows) + " rows; no board built");
    // Without this reset every later StartGenerator would return at once.
    isLoaded = false;
    co_return;
  }
  // Following the child's progress, the record chooses the rows, all at once.
  std::vector<int> planned;
  if (Practice::On(world())) {
    std::vector<std::string> items;
    // Items are listed in pool order, so the positions Pick returns can be used directly as pool
    // indices.
    for (std::size_t k = 0; k < poolSize(); ++k) items.push_back(ItemOfEntry(k));
    planned = Practice(world(), world().scenes().activeSceneName())
                  .Pick(items, static_cast<int>(rows), world().random());
  }
  for (std::size_t i = 0; i < rows; ++i) {
    // A plan shorter than the board is topped up at random. With {4, 1} for three rows, row 2 is
    // drawn from the entries other than 4 and 1, because each pick is recorded before the next row
    // draws.
    const int pick = i < planned.size() ? planned[i] : DrawPoolIndex(i);
    listOfUsedQuestion[i] = pick;
    const auto entry = static_cast<std::size_t>(pick);
    // Abandoning leaves the board open to the next StartGenerator, so the game never sticks.
    const auto abandon = [&](const char* what) {
      world().log().Write(std::string(typeName()) + ": row " + Count(i) + " " + what +
                          "; board abandoned");
      isLoaded = false;
    };
    // Tested again for each row, since the waits in this loop let other code run and scene objects
    // can disappear in between.
    if (!goQuestion[i] || !parentDestination || !parentSources) {
      abandon("or its slots are gone");
      co_return;
    }
    SceneObject& row = *goQuestion[i];
    FillRow(row, entry);
    tweens.Restart(row, "appear");
    co_await Wait(timeAnimationOffset);

    SceneObject* destinationSlot = parentDestination->child(i);
    SceneObject* destination = goDestination.Instantiate(world(), destinationSlot);
    if (!destination) {
      abandon("could not be given its destination");
      co_return;
    }
    // Destination and card of a row get the same id, and that is what pairs them once the slots
    // have been shuffled.
    if (auto* item = destination->GetComponent<MatchingItem>()) item->id = static_cast<int>(i);
    tweens.Restart(*destination, "appear");

    SceneObject* sourceSlot = parentSources->child(i);
    SceneObject* card = goSources.Instantiate(world(), sourceSlot);
    if (!card) {
      abandon("could not be given its card");
      co_return;
    }
    if (auto* item = card->GetComponent<MatchingItem>()) item->id = static_cast<int>(i);
    // The label sits two levels down, as the first child of the card's child 1; a card built
    // differently keeps its template text.
    if (SceneObject* holder = card->child(1))
      if (SceneObject* label = holder->child(0)) FillCardLabel(*label, entry);
    // The card's home is its slot for now; ShuffleSlots rewrites it when the slot moves.
    if (auto* follower = card->GetComponent<FollowTarget>(); follower && sourceSlot)
      follower->target = sourceSlot->position();
    co_await Wait(timeAnimationOffset);
  }
  // The shuffle has to come before the lines, because DrawLine copies the anchors' positions once
  // and a slot moved later would leave its line behind.
  SortPosition();
  for (std::size_t i = 0; i < rows; ++i) {
    DrawLine(i);
    co_await Wait(kLineInterval);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(totalSources); ++i) {
    if (SceneObject* card = SlotItem(parentSources, i)) tweens.Restart(*card, "appear");
    co_await Wait(kCardInterval);
  }
  // The board opens for matching only here, after the lines and cards have appeared. The drag
  // state is cleared along with it, so that nothing carries over from the previous board.
  matchDone = false;
  shownAt_ = world().time().time;
  startDraging = false;
  clickedOnDest = false;
  currentMatchingItem.reset();
  co_await Wait(kLiveDelay);
}

int LineMatchingBoard::DrawPoolIndex(std::size_t row) {
  // Uniform over the entries no earlier row holds: what drawing again on a repeat gives, in one
  // draw, so it ends whatever the pool.
  std::vector<int> free;
  for (std::size_t k = 0; k < poolSize(); ++k) {
    bool used = false;
    // Only rows before this one are compared: later entries still hold the 0 from assign and would
    // wrongly rule out pool entry 0.
    for (std::size_t r = 0; r < row; ++r)
      used = used || listOfUsedQuestion[r] == static_cast<int>(k);
    if (!used) free.push_back(static_cast<int>(k));
  }
  // With a pool of 5 and earlier rows holding 3 and 0, free is {1, 2, 4} and the draw picks
  // position 0, 1 or 2. The list cannot be empty while the pool has an entry per row, which the
  // builder tests before its first draw.
  return free[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(free.size())))];
}

void LineMatchingBoard::DrawLine(std::size_t row) {
  LineRenderer* line = lineRenderer[row].get();
  if (!line) return;
  line->object().SetActive(true);
  // The line runs from the row's child 2 to child 2 of the destination clone; if either anchor is
  // missing, that end keeps its previous point.
  SceneObject* from = goQuestion[row]->child(2);
  SceneObject* destination = SlotItem(parentDestination, row);
  SceneObject* to = destination ? destination->child(2) : nullptr;
  const auto place = [line](int index, const SceneObject* anchor) {
    if (!anchor) return;
    const Vector3 p = anchor->position();
    // A line that does not use world space takes its points relative to its own object, so the
    // anchor is converted first.
    line->SetPosition(index, line->useWorldSpace ? p : line->object().InverseTransformPoint(p));
  };
  place(0, from);
  place(1, to);
}

void LineMatchingBoard::SortPosition() {
  if (parentDestination) ShuffleSlots(*parentDestination, false);
  // Only the source pass re-aims followers, as the cards are what glides home.
  if (parentSources) ShuffleSlots(*parentSources, true);
  isLoaded = false;  // a new StartGenerator is accepted from here on
}

void LineMatchingBoard::ShuffleSlots(SceneObject& parent, bool sources) {
  // A card's follower stores a position, not the slot, so without this update a released card
  // would glide to where its slot used to be.
  const auto aim = [sources](SceneObject& slot, Vector3 home) {
    if (!sources) return;
    if (SceneObject* card = slot.child(0))
      if (auto* follower = card->GetComponent<FollowTarget>()) follower->target = home;
  };
  // The destination count bounds both passes.
  for (int k = 0; k < totalDestination; ++k) {
    // The partner comes from the whole range and may be slot k itself, in which case the slot
    // keeps its x and y.
    const int j = world().random().Range(0, totalDestination);
    SceneObject& a = *parent.child(static_cast<std::size_t>(k));
    SceneObject& b = *parent.child(static_cast<std::size_t>(j));
    // Both positions are read before either is written, or the swap would lose one. The slot moved
    // back gets z 0, while the other takes over its partner's z.
    const Vector3 remembered = a.position();
    const Vector3 there = b.position();
    a.SetPosition(there);
    aim(a, there);
    const Vector3 back{remembered.x, remembered.y, 0};
    b.SetPosition(back);
    aim(b, back);
  }
}

std::string LineMatchingBoard::ItemOfCard(const SceneObject& card) const {
  const auto* item = card.GetComponent<MatchingItem>();
  // The id leads to the row's pool entry: id 2 with {4, 0, 7} means entry 7. An id or entry
  // outside its range yields an empty name.
  if (!item || item->id < 0 || static_cast<std::size_t>(item->id) >= listOfUsedQuestion.size())
    return {};
  const int entry = listOfUsedQuestion[static_cast<std::size_t>(item->id)];
  return entry >= 0 && static_cast<std::size_t>(entry) < poolSize()
             ? ItemOfEntry(static_cast<std::size_t>(entry))
             : std::string();
}

std::string LineMatchingBoard::ItemOfWord(const AudioClipRef& voice,
                                          const VectorPictureRef& picture) {
  std::string item = voice ? ItemOfAsset(voice->file().generic_string()) : std::string();
  // The picture is consulted only when the voice clip is missing or gives no item.
  if (item.empty() && picture) item = ItemOfAsset(picture->path().generic_string());
  return item;
}

void LineMatchingBoard::TintRowBackground(SceneObject& row, Color color) {
  if (SceneObject* background = row.child(0))
    if (auto* tint = background->GetComponent<VectorRenderer>()) tint->color = color;
}

void LineMatchingBoard::RemoveDestination(SceneObject& destination) {
  world().Destroy(destination);  // gone at the end of this frame
}

void LineMatchingBoard::OnMatched(SceneObject& card) {
  const int r = world().random().Range(0, kPraiseClips);
  Play(clipCompliment[static_cast<std::size_t>(r)]);
  Play(clipMatching);
  const Look l = look();
  Spawn(card.position() + kMatchBurstRise,
        world().random().Range(l.matchParticleFirst, l.matchParticleEnd));
}

void LineMatchingBoard::CorrectAnswer() {
  ++totalCorrectAnswer;
  // The finished board is already counted, so with 10 boards the ninth still leads to another one
  // and the tenth to the score.
  if (totalCorrectAnswer < totalQuestion)
    StartRoutine(PlayNextQuestion());
  else
    CalculateScore();
  Spawn(kBoardBurstAt, look().boardParticle);
}

TimedRoutine LineMatchingBoard::PlayNextQuestion() {
  // The solved board stays on view during this pause, since StartGenerator is what clears it.
  co_await Wait(kNextBoardDelay);
  StartGenerator();
}

void LineMatchingBoard::CalculateScore() {
  totalStar = kAwardStars;  // every finished line-matching game earns all three
  world().log().Write("total wrong = " + std::to_string(totalWrongAnswer) +
                      " , totalStar = " + std::to_string(totalStar) +
                      " , total correct = " + std::to_string(totalCorrectAnswer) +
                      " , total question solve " + std::to_string(totalCurrentQuestion));
  // totalStar must be set by now, because GameOver passes it on to the award.
  StartRoutine(GameOver());
}

TimedRoutine LineMatchingBoard::GameOver() {
  // Starts from the stage that Stage::Of derives from this board, then sets the panel's clap and
  // the star clips from this board's own fields.
  StarAward::Stage stage = StarAward::Stage::Of(*this);
  stage.panelClip = clipClap;
  stage.starClips = clipStar;
  // Not a coroutine itself: it hands back the award's routine for CalculateScore to start.
  return StarAward::IEStarAward(*this, StarAward::LineMatching(look().starParticle),
                                std::move(stage), totalStar);
}

}  // namespace taman
