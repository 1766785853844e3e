/*
 * Judges finished strokes against the page's tracing guide and rewards the child when the last one
 * is traced. Update polls two counters of the canvas: a changed page count starts a visit through
 * NewVisit, a changed stroke count leads to Judge. next_ is the index of the stroke awaited and
 * also the number already traced, so strokes count in guide order alone. A hit moves next_ on and
 * redraws the done layer, a miss starts the pulsing ring, and the last hit calls Finish.
 */
#include "colouring/TracingLetterController.hpp"

#include <algorithm>
#include <cmath>

#include "audio/PlayAudio.hpp"
#include "flashcards/FireworksShow.hpp"
#include "flashcards/PlayParticleEffect.hpp"
#include "learning/Practice.hpp"
#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/PathFollow.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "rewards/StarManager.hpp"

namespace taman {

void TracingLetterController::Describe(TypeBuilder<TracingLetterController>& t) {
  t.Field("canvas", &TracingLetterController::canvas);
  t.Field("clipStrokeDone", &TracingLetterController::clipStrokeDone);
  t.Field("clipNotCounted", &TracingLetterController::clipNotCounted);
  t.Field("clipCompliment", &TracingLetterController::clipCompliment);
  t.Field("star", &TracingLetterController::star);
  t.Field("fireworkFirst", &TracingLetterController::fireworkFirst);
  t.Field("fireworkEnd", &TracingLetterController::fireworkEnd);
  t.Field("baseTolerance", &TracingLetterController::baseTolerance);
  t.Field("brushFactor", &TracingLetterController::brushFactor);
  t.Field("pulseSeconds", &TracingLetterController::pulseSeconds);
}
TAMAN_REGISTER_COMPONENT(TracingLetterController);

namespace {

// A ring round the start badge, drawn over the page.
const char* kRingSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
    "<circle cx='50' cy='50' r='40' fill='#FFC400' fill-opacity='0.35' stroke='#FF8F00'"
    " stroke-width='12'/></svg>";

}  // namespace

void TracingLetterController::Start() {
  if (!canvas) canvas = Ref<ColoringCanvas>(world().FindObjectOfType<ColoringCanvas>());
  SceneObject& ring = world().CreateObject("TracingPulse");
  auto& renderer = ring.AddComponent<VectorRenderer>();
  std::string error;
  renderer.picture = VectorPicture::Parse(kRingSvg, "tracing-pulse.svg", &error);
  renderer.orderInLayer = 10;
  ring.SetActive(false);
  ring_ = Ref<SceneObject>(&ring);
  SceneObject& done = world().CreateObject("TracingDone");
  done.AddComponent<VectorRenderer>().orderInLayer = 1;
  done.SetActive(false);
  doneLayer_ = Ref<SceneObject>(&done);
}

void TracingLetterController::ShowDone() {
  SceneObject* layer = doneLayer_.get();
  const ColoringCanvas* c = canvas.get();
  if (!layer || !c || !c->page()) return;
  // With no stroke traced the layer is hidden, which is how a new visit clears the marks of the
  // page before.
  const bool any = std::find(guide_.done.begin(), guide_.done.end(), true) != guide_.done.end();
  layer->SetActive(any);
  if (!any) return;
  auto* renderer = layer->GetComponent<VectorRenderer>();
  std::string error;
  renderer->picture = VectorPicture::Parse(guide_.DoneSvg(c->page()->width, c->page()->height),
                                           "tracing-done.svg", &error);
  const Vector3 scale = c->object().lossyScale();
  const Vector2 size = c->worldSize();
  // The layer is an object apart from the canvas, so the canvas's scale is multiplied in by hand.
  renderer->size = {size.x * scale.x, size.y * scale.y};
  layer->SetPosition(c->PageToWorld({c->page()->width * 0.5f, c->page()->height * 0.5f}) +
                     Vector3{0, 0, -0.05f});
}

void TracingLetterController::NewVisit() {
  const ColoringCanvas* c = canvas.get();
  guide_ = c && c->page() ? c->page()->guide : TracingGuide{};
  // One entry for each stroke keeps done[next_] in Judge within range.
  guide_.done.assign(guide_.strokes.size(), false);
  next_ = 0;
  finished_ = false;
  pulseLeft_ = 0;
  ShowDone();
  if (SceneObject* s = star.get()) s->SetActive(false);  // this visit has earned none yet
  pagesSeen_ = c ? c->pagesOpened() : 0;
  misses_ = 0;
  visitStart_ = world().time().time;
  // Strokes finished before the visit count as seen, so none of them is judged against the new
  // page; this is why Update checks pages before strokes.
  strokesSeen_ = c ? c->strokesFinished() : 0;
}

void TracingLetterController::Update() {
  ColoringCanvas* c = canvas.get();
  if (!c) return;
  if (c->pagesOpened() != pagesSeen_) NewVisit();
  if (c->strokesFinished() != strokesSeen_) {
    strokesSeen_ = c->strokesFinished();
    if (!finished_ && next_ < guide_.strokes.size()) Judge();
  }
  Pulse();
}

void TracingLetterController::Judge() {
  ColoringCanvas& c = *canvas.get();
  const ColoringCanvas::Stroke& drawn = c.lastStroke();
  PathFollowOptions options;
  // The allowance depends on the brush: a brushFactor of 0.5 and a radius of 10 would add 5 to
  // baseTolerance.
  options.tolerance = baseTolerance + brushFactor * drawn.radius;
  const PathFollowResult r = FollowPath(guide_.strokes[next_], drawn.points, options);
  const std::string which =
      "stroke " + std::to_string(next_ + 1) + " of " + std::to_string(guide_.strokes.size());
  // A miss leaves next_ as it is, so the same stroke is awaited again; a single miss in the visit
  // makes Finish pass false to Answer.
  if (!r.follows()) {
    world().log().Write("tracing: " + which + " not counted (" + std::string(r.faultName()) + ")");
    pulseLeft_ = pulseSeconds;
    pulseClock_ = 0;
    ++misses_;
    Play(clipNotCounted);
    return;
  }
  world().log().Write("tracing: " + which + " traced");
  // The stroke has to be marked before the guide goes to the canvas and before ShowDone looks for
  // traced strokes.
  guide_.done[next_] = true;
  ++next_;
  pulseLeft_ = 0;
  c.ShowGuide(guide_);
  ShowDone();
  Play(clipStrokeDone);
  if (next_ == guide_.strokes.size()) Finish();
}

void TracingLetterController::Finish() {
  // Stops further judging and the ring until NewVisit clears it, so one visit earns one star at
  // most.
  finished_ = true;
  world().log().Write("tracing: letter traced");
  // A letter page is named huruf_<id>; Jawi letters are the ones written right to left.
  const ColoringCanvas* c = canvas.get();
  // rfind from position 0 tests for the prefix; its six characters are then cut off, so huruf_ba
  // gives the id ba.
  if (c && c->page() && c->page()->name.rfind("huruf_", 0) == 0)
    Practice(world(), world().scenes().activeSceneName())
        .Answer(ItemId(guide_.rightToLeft ? "jawi" : "rumi", c->page()->name.substr(6)),
                misses_ == 0, world().time().time - visitStart_);
  if (!clipCompliment.empty())
    Play(clipCompliment[std::size_t(
        world().random().Range(0, static_cast<int>(clipCompliment.size())))]);
  StartRoutine(IEFireworks());
  if (Ref<StarManager> wallet = StarManager::Instance()) {
    wallet->IncreaseStar(1);
    world().log().Write("tracing: one star");
  } else {
    world().log().Write("tracing: no StarManager for the star");
  }
  if (SceneObject* s = star.get()) {
    s->SetActive(true);
    world().tweens().Restart(*s, "receive star");
  }
}

TimedRoutine TracingLetterController::IEFireworks() {
  return FireworksShow::Run(world(), [this](Vector3 at) {
    if (Ref<PlayParticleEffect> bursts = PlayParticleEffect::Instance())
      bursts->SpawnParticleEffect(at, world().random().Range(fireworkFirst, fireworkEnd));
  });
}

void TracingLetterController::Pulse() {
  SceneObject* ring = ring_.get();
  ColoringCanvas* c = canvas.get();
  if (!ring || !c) return;
  // The ring sits on the first point of the awaited stroke; an empty stroke is ruled out here
  // because front() below needs a point.
  const bool show = pulseLeft_ > 0 && !finished_ && next_ < guide_.strokes.size() &&
                    !guide_.strokes[next_].empty();
  if (ring->activeSelf() != show) ring->SetActive(show);
  if (!show) return;
  const float dt = world().time().deltaTime;
  pulseLeft_ -= dt;
  pulseClock_ += dt;
  ring->SetPosition(c->PageToWorld(guide_.strokes[next_].front()) + Vector3{0, 0, -0.1f});
  // Twice a second, from about twice the badge's size to three times it: plain to see.
  const float ppu = c->pixelsPerUnit > 0 ? c->pixelsPerUnit : 1;
  // wave runs from 0 to 1. With a badge radius of 20 and 100 pixels per unit, the width swings
  // from 40 x 1.8 / 100 = 0.72 to 40 x 3 / 100 = 1.2 units before the canvas scale; a clock of 0,
  // as after a miss, gives the middle, 0.96.
  const float wave = 0.5f + 0.5f * std::sin(float(pulseClock_) * 4 * 3.14159265f);
  const float across = guide_.badgeRadius() * 2 * (1.8f + 1.2f * wave) / ppu;
  const Vector3 scale = c->object().lossyScale();
  if (auto* r = ring->GetComponent<VectorRenderer>())
    r->size = {across * scale.x, across * scale.y};
}

void TracingLetterController::Play(const AudioClipRef& clip) {
  if (!clip) return;
  if (Ref<PlayAudio> player = PlayAudio::Instance()) player->PlayAudioClip(clip);
}

}  // namespace taman
