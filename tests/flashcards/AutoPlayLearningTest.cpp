// Auto-play following the child's progress: with the parents' switch on, the next card is one
// that is due, then a new one, and when neither is left the deck goes on in its order.
#include <gtest/gtest.h>

#include <filesystem>

#include "DeckTestKit.hpp"
#include "learning/LearningRecord.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {
namespace {

using namespace decktest;

class AutoPlayLearning : public DeckWorld {
 protected:
  AutoPlayLearning() {
    root_ = std::filesystem::temp_directory_path() /
            ("taman-autoplay-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "audio/narration/T");
    for (const char* l : {"a", "b", "c"})
      test::WriteTestWav(root_ / "audio/narration/T" / (std::string("huruf_rumi_") + l + ".wav"),
                         0.3);
    w.assets().AddRoot(root_);
  }
  ~AutoPlayLearning() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // The letters deck, its cards named by narration clips of rumi a, b and c.
  void Ready(bool followProgress) {
    auto owned = LearningRecord::InMemory([this] { return now_; });
    record_ = owned.get();
    LearningRecord::Attach(w, std::move(owned));
    if (followProgress) w.prefs().SetInt(kFollowProgressKey, 1);
    Load("letters");
    ASSERT_EQ(deck->flashCard.size(), 3u);
    const char* letters[] = {"a", "b", "c"};
    for (std::size_t i = 0; i < 3; ++i)
      deck->flashCard[i].audioAlphabet = {w.assets().Load<AudioClip>(
          std::string("audio/narration/T/huruf_rumi_") + letters[i] + ".wav", nullptr)};
    // c was answered an hour ago and is due again; b has never been seen.
    record_->Add({"1", "huruf besar", "rumi:c", true, 2, now_ - 3'600'000});
    StepTo(BuildFirstCard(), 2.1);
    ASSERT_FALSE(deck->isLoaded);
    Tap("Canvas/AutoPlay");
    ASSERT_TRUE(deck->flagAutoPlay);
  }
  // The card auto-play moves to after the scene's request.
  int Advance() {
    const double t = Tap("Canvas/Done");
    StepTo(t, 2.05);
    StepUntilReleased();
    return deck->flashCardIndex;
  }

  LearningRecord* record_ = nullptr;
  std::int64_t now_ = 1'800'000'000'000;
  std::filesystem::path root_;
};

TEST_F(AutoPlayLearning, SwitchOnShowsTheDueCardFirstThenTheNewOneThenGoesOnInOrder) {
  Ready(true);
  EXPECT_EQ(Advance(), 2) << "c is due";
  EXPECT_EQ(Advance(), 1) << "b is new";
  EXPECT_EQ(Advance(), 2) << "nothing due or new is left: the next in the deck";
}

TEST_F(AutoPlayLearning, SwitchOffGoesThroughTheDeckInOrder) {
  Ready(false);
  EXPECT_EQ(Advance(), 1);
  EXPECT_EQ(Advance(), 2);
}

}  // namespace
}  // namespace taman
