// The drag-and-drop board driven through the input layer: picking up, carrying, matching before
// the release, gliding home, presses that start nothing, completion and the award.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "MatchingTestKit.hpp"
#include "matching/DragDropMatchingItem.hpp"
#include "matching/FollowTarget.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/physics/Collider2D.hpp"
#include "rewards/StarManager.hpp"

namespace taman::matchtest {
namespace {

// Plays a board by queuing pointer events at pixels worked out from world positions, stepping the
// World, and reading the board's public state after the frame. A press on a free card makes it the
// current item and starts a drag, moves carry it, and touching its own destination connects the
// pair while the pointer is still down. The release clears the current item and sends an unmatched
// card home. Once the last pair is connected, the following frame completes the board. Open has to
// run before anything that reads board, and watch collects the clips and bursts that the tests
// count.
class DragDropTest : public MatchingWorld {
 protected:
  // Sets board for the helpers below. The test of the scene without items loads it directly and
  // finds the component itself, so board stays null there.
  void Open(std::string_view scene) { OpenBoard(scene, board); }
  SceneObject& Obj(std::string_view name) {
    SceneObject* o = Object(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Reads the pointer from the input state, so the result is where the last processed frame put
  // it, not an event that is still queued.
  [[nodiscard]] Vector3 PointerWorld() {
    return Camera::Main(w).ScreenToWorldPoint(Vector3(w.input().state().pointerPosition));
  }
  // Counts over the whole log of this World, so a board that completed twice would give 2.
  [[nodiscard]] int GameOverLines() {
    const auto& lines = w.log().lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), "Game Over"));
  }
  // Looks only at the board's own source. A missing source or clip counts as not playing, so the
  // name is read only when there is one.
  [[nodiscard]] bool Playing(std::string_view clip) const {
    return board->audioSource && board->audioSource->isPlaying() && board->audioSource->clip &&
           board->audioSource->clip->name() == clip;
  }
  // Both ends are worked out before the drag starts, from where the two objects stand at that
  // moment.
  void Match(int id) {
    Drag(ScreenOf(Obj("Source" + std::to_string(id))), ScreenOf(Obj("Dest" + std::to_string(id))));
  }

  DragDropMatchingItem* board = nullptr;
};

TEST_F(DragDropTest, ACardSnapsOntoItsDestinationBeforeTheRelease) {
  Open("dragdrop");
  SceneObject& card = Obj("Source0");
  SceneObject& wrong = Obj("Dest1");
  SceneObject& right = Obj("Dest0");
  ASSERT_EQ(board->audioSource.get(), Obj("Main Camera").GetComponent<SoundSource>())
      << "an empty audioSource falls back on the camera's";

  // Grab the card off-centre: it keeps that offset while carried.
  Press(ScreenOf(card) + Vector2(12, -9));
  ASSERT_TRUE(board->startDraging);
  EXPECT_EQ(board->currentMatchingItem.get(), &card);
  EXPECT_FALSE(card.GetComponent<Collider2D>()->enabled());
  // A running follower would pull the card back home against the pointer.
  EXPECT_FALSE(card.GetComponent<FollowTarget>()->isRunning);
  EXPECT_TRUE(Playing("drag"));
  // Taken before the pointer moves on. The card's expected place is from then on the pointer's
  // world position minus this offset.
  const Vector3 grab = PointerWorld() - card.position();

  // Across another pair's destination and a source's home: nothing happens.
  MoveTo(ScreenOf(wrong), 8);
  EXPECT_NEAR(card.position().x, (PointerWorld() - grab).x, 1e-4);
  EXPECT_NEAR(card.position().y, (PointerWorld() - grab).y, 1e-4);
  EXPECT_TRUE(board->startDraging);
  EXPECT_TRUE(wrong.activeSelf());
  EXPECT_FALSE(wrong.GetComponent<MatchingItem>()->connected);
  MoveTo(ScreenOf(Obj("Dest2")), 4);
  EXPECT_TRUE(board->startDraging);
  EXPECT_FALSE(card.GetComponent<MatchingItem>()->connected);

  // Onto its own destination, the pointer still down.
  MoveTo(ScreenOf(right), 4);
  EXPECT_TRUE(card.GetComponent<MatchingItem>()->connected);
  EXPECT_TRUE(right.GetComponent<MatchingItem>()->connected);
  EXPECT_FALSE(board->startDraging);
  EXPECT_TRUE(board->clickedOnDest);
  // Exact equality, because the card is put on the destination and not left where the pointer had
  // carried it.
  EXPECT_EQ(card.position(), right.position());
  EXPECT_EQ(card.localScale(), Vector3(1.5f, 1.5f, 1));
  EXPECT_FALSE(right.activeSelf());
  EXPECT_TRUE(Playing("drop"));
  // The drop clip plays on the board's own source and is not in this list, so the praise is the
  // single entry.
  ASSERT_EQ(watch->clips.size(), 1u);
  EXPECT_TRUE(watch->clips[0].name.starts_with("praise")) << watch->clips[0].name;

  // Moving on does not move it; the release only clears the drag.
  const Vector3 placed = card.position();
  MoveTo(ScreenOf(Vector3(0, 0, 0)), 4);
  EXPECT_EQ(card.position(), placed);
  Release();
  EXPECT_FALSE(board->clickedOnDest);
  EXPECT_FALSE(board->currentMatchingItem);
  EXPECT_EQ(card.position(), placed);
  // After a miss the release turns the collider back on; after a match it stays off.
  EXPECT_FALSE(card.GetComponent<Collider2D>()->enabled());

  // A matched card cannot be taken again.
  Press(ScreenOf(card));
  EXPECT_FALSE(board->startDraging);
  Release();
}

TEST_F(DragDropTest, ACardLetGoElsewhereGlidesHomeAndCanBeTakenAgainOnTheWay) {
  Open("dragdrop");
  SceneObject& card = Obj("Source1");
  const Vector3 home = card.position();
  // The drop point is away from all destinations, so the release ends the drag without a match.
  Drag(ScreenOf(card), ScreenOf(Vector3(1, 3.5f, 0)), 6);
  EXPECT_FALSE(board->startDraging);
  EXPECT_FALSE(board->currentMatchingItem);
  EXPECT_TRUE(card.GetComponent<Collider2D>()->enabled());
  EXPECT_TRUE(card.GetComponent<FollowTarget>()->isRunning);

  // Taken again in the very next frame, then let go once more.
  Press(ScreenOf(card));
  ASSERT_TRUE(board->startDraging) << "picked up at once";
  EXPECT_EQ(board->currentMatchingItem.get(), &card);
  Release();

  // Gliding: closer every frame. Taken again half way, it stops gliding and stays with the finger.
  float gap = Vector3::Distance(card.position(), home);
  for (int i = 0; i < 3; ++i) {
    w.Step(kDt);
    const float now = Vector3::Distance(card.position(), home);
    EXPECT_LT(now, gap);
    gap = now;
  }
  Press(ScreenOf(card));
  ASSERT_TRUE(board->startDraging) << "picked up while gliding";
  EXPECT_EQ(board->currentMatchingItem.get(), &card);
  // The pointer rests during the next five frames, so any movement would come from a follower that
  // was not stopped.
  const Vector3 held = card.position();
  Steps(5);
  EXPECT_NEAR(Vector3::Distance(card.position(), held), 0, 1e-5);
  Release();
  Steps(120);
  // Equal and not merely near: the glide has to finish exactly on the starting position.
  EXPECT_EQ(card.position(), home);
  EXPECT_FALSE(card.GetComponent<MatchingItem>()->connected);
}

TEST_F(DragDropTest, APressAndAReleaseInOneFrameCountAsAPress) {
  Open("dragdrop");
  SceneObject& card = Obj("Source2");
  const Vector3 home = card.position();
  w.input().QueuePointerDown(ScreenOf(card));
  // Both events are queued before the single step, so one frame handles them together. The press
  // wins and the card stays held although the pointer is already up.
  w.input().QueuePointerUp();
  w.Step(kDt);
  ASSERT_TRUE(board->startDraging);
  EXPECT_EQ(board->currentMatchingItem.get(), &card);

  // The card follows the pointer until the next release.
  w.input().QueuePointerMove(ScreenOf(Vector3(0, 2, 0)));
  Steps(2);
  // The press was on the card's centre, so there is no offset and the card's position equals the
  // pointer's.
  EXPECT_NEAR(card.position().x, 0, 1e-4);
  EXPECT_NEAR(card.position().y, 2, 1e-4);
  Press(ScreenOf(Vector3(0, 2, 0)));
  // A second press while a card is carried neither drops it nor picks up another; only the release
  // after it does.
  EXPECT_TRUE(board->startDraging);
  Release();
  EXPECT_FALSE(board->startDraging);
  Steps(120);
  EXPECT_EQ(card.position(), home);
}

TEST_F(DragDropTest, PressesOnAnythingButAFreeCardStartNothing) {
  struct Case {
    const char* name;
    Vector3 at;
    const char* becomesCurrent;  // what the press leaves in currentMatchingItem
  };
  const Case cases[] = {{"destination", {4, 2, 0}, "Dest1"},
                        {"untagged object", {0, -4, 0}, nullptr},
                        {"empty space", {0, 4, 0}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened again for each case, so nothing that one press left behind can reach the next.
    Open("dragdrop");
    Press(ScreenOf(c.at));
    EXPECT_FALSE(board->startDraging);
    // A destination becomes the current item without starting a drag, so a current item alone does
    // not mean that something is being carried.
    EXPECT_EQ(board->currentMatchingItem.get(),
              c.becomesCurrent ? &Obj(c.becomesCurrent) : nullptr);
    MoveTo(ScreenOf(Vector3(-4, 0, 0)), 4);  // over a card, still nothing to carry
    EXPECT_FALSE(board->startDraging);
    Release();
    EXPECT_FALSE(board->currentMatchingItem);
    EXPECT_TRUE(Obj("Dest1").GetComponent<Collider2D>()->enabled());
    EXPECT_EQ(Obj("Source1").position(), Vector3(-4, 0, 0));
    EXPECT_FALSE(board->audioSource->isPlaying());
  }
}

TEST_F(DragDropTest, TheLastMatchCompletesTheBoardOnTheNextFrame) {
  Open("dragdrop");
  Match(1);
  Match(2);
  // The last pair is played by hand because Match would also release, and the release takes the
  // board one frame past the match.
  Press(ScreenOf(Obj("Source0")));
  // The match has to fall in the last of these six frames: one frame earlier and the board would
  // already be complete at the check of matchDone.
  MoveTo(ScreenOf(Obj("Dest0")), 6);
  ASSERT_TRUE(Obj("Source0").GetComponent<MatchingItem>()->connected);
  EXPECT_FALSE(board->matchDone) << "the match frame only makes the match";
  EXPECT_TRUE(Playing("drop"));
  EXPECT_EQ(GameOverLines(), 0);
  ASSERT_FALSE(watch->clips.empty());
  // Kept from before the completion, to show that the object playing the praise outlives it.
  SceneObject* praise = Object("TempAudio");
  ASSERT_NE(praise, nullptr);

  w.Step(kDt);
  EXPECT_TRUE(board->matchDone);
  EXPECT_FALSE(board->audioSource->isPlaying()) << "the drop clip stops with the completion";
  EXPECT_EQ(GameOverLines(), 1);
  EXPECT_TRUE(praise->life().Alive());
  EXPECT_TRUE(praise->GetComponent<SoundSource>()->isPlaying()) << "the praise goes on";

  Release();
  // More input and more frames on a finished board must not log the completion a second time.
  Drag(ScreenOf(Vector3(-4, 2, 0)), ScreenOf(Vector3(0, 0, 0)));
  Steps(30);
  EXPECT_EQ(GameOverLines(), 1);
  EXPECT_EQ(Object("Panel"), nullptr) << "this board has no award";
}

TEST_F(DragDropTest, ASceneWithoutItemsIsCompleteOnItsFirstFrame) {
  Load("empty_board");
  w.Step(kDt);
  auto* empty = w.FindObjectOfType<DragDropMatchingItem>();
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->matchDone);
  EXPECT_EQ(GameOverLines(), 1);
  Steps(10);
  EXPECT_EQ(GameOverLines(), 1);
}

TEST_F(DragDropTest, ACompleteBoardWithAPanelAwardsThreeStarsAtOnce) {
  Open("dragdrop_award");
  Match(0);
  Match(1);
  Press(ScreenOf(Obj("Source2")));
  const Vector2 to = ScreenOf(Obj("Dest2"));
  // Moves one frame at a time so that the loop stops in the very frame of completion, from which
  // the star times are measured. The limit of 20 keeps a failed match from looping for ever.
  for (int i = 0; i < 20 && !board->matchDone; ++i) MoveTo(to, 1);
  ASSERT_TRUE(board->matchDone);
  const double done = Now();  // the frame of the completion
  EXPECT_EQ(GameOverLines(), 1);
  EXPECT_EQ(board->totalStar, 3);
  EXPECT_EQ(StarManager::Instance()->totalStar, 3) << "credited when the board completes";
  EXPECT_EQ(w.prefs().GetInt("Total Star Collected"), 3);
  EXPECT_TRUE(Obj("Panel").activeSelf());

  const double starTimes[] = {0.5, 1.5, 2.5};
  for (int i = 0; i < 3; ++i) {
    SceneObject& star = Obj("Panel/Holder" + std::to_string(i) + "/Star");
    // Checking one frame before and then at the time pins the star to its exact frame, for example
    // 0.5 s for the first.
    StepTo(done, starTimes[i] - kDt);  // the frame before
    EXPECT_FALSE(star.activeSelf()) << i;
    StepTo(done, starTimes[i]);
    EXPECT_TRUE(star.activeSelf()) << i;
  }
  StepTo(done, 4);
  int fireworks = 0, starBursts = 0;
  for (const Watch::Event& b : watch->bursts) {
    // The kind is the digit after the prefix, so a name starting with PE_Burst3 gives 3. A name
    // that ends at the prefix makes at() throw.
    const int kind = b.name.at(std::string("PE_Burst").size()) - '0';
    if (kind == 0) ++starBursts;
    if (kind >= 3 && kind <= 7) ++fireworks;
    EXPECT_TRUE(kind == 0 || (kind >= 3 && kind <= 7)) << b.name;
  }
  EXPECT_EQ(starBursts, 3);
  EXPECT_EQ(fireworks, 5);
  EXPECT_EQ(StarManager::Instance()->totalStar, 3) << "credited once";
}

}  // namespace
}  // namespace taman::matchtest
