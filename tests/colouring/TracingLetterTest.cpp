// The writing book answers the child: strokes drawn with the pointer on the shipped "buku
// menulis", held against the page's guide. A stroke the wrong way is ink that does not count and
// makes the start badge pulse; the strokes in order turn green, and the letter done pays one star
// with praise and fireworks, once per visit of the page; the tolerance grows with the brush.
#include <gtest/gtest.h>

#include <algorithm>

#include "ColouringTestSupport.hpp"
#include "colouring/TracingLetterController.hpp"
#include "learning/LearningRecord.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/LineSettings.hpp"
#include "platform/ui/Camera.hpp"
#include "rewards/StarManager.hpp"

namespace taman::colouringtest {
namespace {

using Stroke = std::vector<Vector2>;

class TracingLetter : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    page = PageDescription::Load(TAMAN_SOURCE_DIR "/assets/pages/huruf_ba.json", &error);
    ASSERT_NE(page, nullptr) << error;
    PageDescription::Select(page);
    ASSERT_TRUE(w->scenes().LoadNow("buku menulis")) << w->scenes().lastError();
    Steps(2);
    canvas = w->FindObjectOfType<ColoringCanvas>();
    coach = w->FindObjectOfType<TracingLetterController>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(coach, nullptr);
    ASSERT_EQ(canvas->page()->name, "huruf_ba");
    body = page->guide.strokes.at(0);
    dot = page->guide.strokes.at(1);
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w->Step(kDt);
  }
  Vector2 Screen(Vector2 pagePoint) const {
    const Vector3 s = canvas->inputCamera().WorldToScreenPoint(canvas->PageToWorld(pagePoint));
    return {s.x, s.y};
  }
  // Pressed at the first point, moved through the others a frame each, released.
  void Draw(const Stroke& points) {
    w->input().QueuePointerDown(Screen(points.front()), -1);
    Steps(1);
    for (std::size_t i = 1; i < points.size(); ++i) {
      w->input().QueuePointerMove(Screen(points[i]));
      Steps(1);
    }
    w->input().QueuePointerUp();
    Steps(2);
  }
  int Wallet() const { return w->prefs().GetInt("Total Star Collected"); }
  bool Logged(const std::string& line) const {
    const auto& lines = w->log().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int Playing(const std::vector<AudioClipRef>& clips) const {
    int n = 0;
    for (const SoundSource* s : w->FindObjectsOfType<SoundSource>())
      if (s->isPlaying() && std::find(clips.begin(), clips.end(), s->clip) != clips.end()) ++n;
    return n;
  }
  int Bursts() const {
    int n = 0;
    for (const auto& o : w->roots())
      if (o->name().rfind("PE_", 0) == 0) ++n;
    return n;
  }

  ShippedScenes app;
  std::unique_ptr<World>& w = app.w;
  PageRef page;
  ColoringCanvas* canvas = nullptr;
  TracingLetterController* coach = nullptr;
  Stroke body, dot;
};

TEST_F(TracingLetter, AStrokeTheWrongWayIsInkThatDoesNotCountAndTheStartBadgePulses) {
  const int before = Wallet();
  const std::uint64_t version = canvas->canvas().version();
  EXPECT_FALSE(coach->pulsing());
  Draw({body.rbegin(), body.rend()});
  EXPECT_TRUE(Logged("tracing: stroke 1 of 2 not counted (start)"));
  EXPECT_EQ(coach->strokesTraced(), 0u);
  EXPECT_TRUE(coach->pulsing());
  EXPECT_TRUE(canvas->HasUndo()) << "the stroke stays on the page";
  EXPECT_NE(canvas->canvas().version(), version);
  SceneObject* ring = w->Find("TracingPulse");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeSelf());
  const Vector3 start = canvas->PageToWorld(body.front());
  EXPECT_NEAR(ring->position().x, start.x, 1e-3);
  EXPECT_NEAR(ring->position().y, start.y, 1e-3);
  // The dot is not the stroke to trace yet.
  Draw({dot});
  EXPECT_TRUE(Logged("tracing: stroke 1 of 2 not counted (start)"));
  EXPECT_EQ(coach->strokesTraced(), 0u);
  Steps(int(coach->pulseSeconds / kDt) + 2);
  EXPECT_FALSE(coach->pulsing()) << "the pulse ends";
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_EQ(Wallet(), before);
}

TEST_F(TracingLetter, TheStrokesInOrderTurnGreenAndTheLetterPaysOneStarOncePerVisit) {
  const int before = Wallet();
  SceneObject* star = coach->star.get();
  ASSERT_NE(star, nullptr);
  EXPECT_FALSE(star->activeSelf());
  const auto guideBefore = canvas->canvas().guide();
  Draw(body);
  EXPECT_TRUE(Logged("tracing: stroke 1 of 2 traced"));
  EXPECT_EQ(coach->strokesTraced(), 1u);
  EXPECT_NE(canvas->canvas().guide(), guideBefore) << "the guide is drawn again, stroke 1 green";
  SceneObject* done = w->Find("TracingDone");
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(done->activeSelf()) << "the traced stroke shows over the ink";
  EXPECT_EQ(Playing({coach->clipStrokeDone}), 1);
  EXPECT_EQ(Wallet(), before);

  Draw({dot.front() + Vector2{6, -4}});
  EXPECT_TRUE(Logged("tracing: letter traced"));
  EXPECT_TRUE(coach->letterTraced());
  EXPECT_EQ(Wallet(), before + 1);
  EXPECT_EQ(StarManager::Instance()->totalStar, before + 1);
  EXPECT_TRUE(star->activeSelf());
  EXPECT_EQ(Playing(coach->clipCompliment), 1) << "one praise clip";
  Steps(int(2.6 / kDt));
  EXPECT_GE(Bursts(), 1) << "fireworks";

  // Drawing goes on freely; the same visit pays no second star.
  const std::uint64_t version = canvas->canvas().version();
  Draw(body);
  Draw({dot});
  EXPECT_NE(canvas->canvas().version(), version);
  EXPECT_EQ(Wallet(), before + 1);

  // Opening the page again is a new visit.
  canvas->ShowPage(page);
  Steps(1);
  EXPECT_EQ(coach->strokesTraced(), 0u);
  EXPECT_FALSE(done->activeSelf());
  EXPECT_FALSE(star->activeSelf());
  Draw(body);
  Draw({dot});
  EXPECT_EQ(Wallet(), before + 2);
}

TEST_F(TracingLetter, TheToleranceGrowsWithTheBrush) {
  auto* settings = w->FindObjectOfType<LineSettings>();
  ASSERT_NE(settings, nullptr);
  Stroke beside = body;
  for (Vector2& p : beside) p.y += 55;
  settings->SetScale(3);
  Draw(beside);
  EXPECT_EQ(coach->strokesTraced(), 0u) << "55 pixels off is too far for a thin line";
  settings->SetScale(8);
  Draw(beside);
  EXPECT_EQ(coach->strokesTraced(), 1u) << "and near enough for a thick one";
}

// A traced letter is an answer in the learning record: right at the first try only when no
// stroke went uncounted on the way.
TEST_F(TracingLetter, ATracedLetterIsAnAnswerOfTheLearningRecord) {
  auto owned = LearningRecord::InMemory();
  LearningRecord& record = *owned;
  LearningRecord::Attach(*w, std::move(owned));
  Draw({body.rbegin(), body.rend()});
  Draw(body);
  EXPECT_TRUE(record.Answers("1").empty()) << "half a letter is no answer yet";
  Draw({dot.front() + Vector2{6, -4}});
  ASSERT_TRUE(coach->letterTraced());
  const std::vector<Answer> answers = record.Answers("1");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].item, "jawi:ba");
  EXPECT_EQ(answers[0].activity, "buku menulis");
  EXPECT_FALSE(answers[0].firstTry);
  EXPECT_GT(answers[0].seconds, 0);
  EXPECT_EQ(record.Box("1", "jawi:ba").box, 1);
}

}  // namespace
}  // namespace taman::colouringtest
