// TracingLetterController: answers the child who traces the letter of a writing page. Each
// finished stroke on the canvas is held against the guide's next stroke: one that starts at its
// numbered badge, goes the taught way and covers most of it turns that stroke green with a sound;
// any other stays on the page as ink but does not count, and the badge of the stroke still to
// trace pulses. Once every stroke is traced in order, a praise clip, fireworks and one star for
// the wallet, once per visit of the page. Drawing goes on freely afterwards.
//
// The tolerance grows with the brush: baseTolerance + brushFactor * the stroke's radius (page
// pixels). Depends on PlayAudio, PlayParticleEffect (its templates from fireworkFirst up to, not
// including, fireworkEnd) and StarManager in the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/canvas/TracingGuide.hpp"

namespace taman {

class ColoringCanvas;
class SceneObject;

class TracingLetterController : public Component {
 public:
  static void Describe(TypeBuilder<TracingLetterController>& t);

  Ref<ColoringCanvas> canvas;
  AudioClipRef clipStrokeDone;
  AudioClipRef clipNotCounted;               // soft; may be none
  std::vector<AudioClipRef> clipCompliment;  // one picked at random when the letter is done
  Ref<SceneObject> star;                     // shown with its "receive star" tween; optional
  int fireworkFirst = 3;
  int fireworkEnd = 8;
  float baseTolerance = 30;
  float brushFactor = 1.5f;
  float pulseSeconds = 3;

  void Start() override;
  void Update() override;

  // Where the tracing stands on the page shown.
  [[nodiscard]] std::size_t strokesTraced() const noexcept { return next_; }
  [[nodiscard]] bool letterTraced() const noexcept { return finished_; }
  [[nodiscard]] bool pulsing() const noexcept { return pulseLeft_ > 0; }

 private:
  void NewVisit();
  void Judge();
  void Finish();
  void Pulse();
  void ShowDone();
  void Play(const AudioClipRef& clip);
  TimedRoutine IEFireworks();

  TracingGuide guide_;
  std::size_t next_ = 0;
  bool finished_ = false;
  std::uint64_t pagesSeen_ = 0, strokesSeen_ = 0;
  float pulseLeft_ = 0;
  int misses_ = 0;         // strokes not counted on this visit
  double visitStart_ = 0;  // scene time the page was opened
  double pulseClock_ = 0;
  Ref<SceneObject> ring_;
  Ref<SceneObject> doneLayer_;  // the traced strokes, over the ink
};

}  // namespace taman
