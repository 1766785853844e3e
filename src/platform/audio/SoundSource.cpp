#include "platform/audio/SoundSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace taman {
namespace {

// Frame times are floats, so n steps of Δt can land a hair short of a length they should reach
// exactly (2 × 0.7f < 1.4). Within half a sample of the end counts as the end: nothing audible
// is left there.
double EndOf(const AudioClip& c) noexcept { return c.lengthSeconds() - 0.5 / c.sampleRate(); }

// Moves a non-looping voice on; false once it has played to the end.
bool AdvanceOnce(double& position, const AudioClip& c, double dt) noexcept {
  position += dt;
  return position < EndOf(c);
}

}  // namespace

void SoundSource::Describe(TypeBuilder<SoundSource>& t) {
  t.Field("clip", &SoundSource::clip);
  t.Field("volume", &SoundSource::volume);
  t.Field("loop", &SoundSource::loop);
  t.Field("playOnAwake", &SoundSource::playOnAwake);
  t.Operation("Play", &SoundSource::Play);
  t.Operation("Pause", &SoundSource::Pause);
  t.Operation("UnPause", &SoundSource::UnPause);
  t.Operation("Stop", &SoundSource::Stop);
  t.Operation("PlayOneShot", &SoundSource::PlayOneShot);
}
TAMAN_REGISTER_COMPONENT(SoundSource);

void SoundSource::Awake() { EnsureRegistered(); }

void SoundSource::OnEnable() {
  // A held channel resumes where it was; a silent one with playOnAwake starts over.
  if (playOnAwake && !mainActive_) Play();
}

void SoundSource::OnDestroy() {
  if (registered_) world().audio().Unregister(*this);
  registered_ = false;
}

void SoundSource::EnsureRegistered() {
  if (registered_) return;
  world().audio().Register(*this);
  registered_ = true;
}

void SoundSource::Play() {
  EnsureRegistered();
  current_ = clip;
  position_ = 0;
  mainActive_ = current_ != nullptr;
  paused_ = false;
  if (current_) world().audio().NoteStart(*this, *current_);
}

void SoundSource::Pause() { paused_ = true; }

void SoundSource::UnPause() { paused_ = false; }

void SoundSource::Stop() {
  current_ = nullptr;
  position_ = 0;
  mainActive_ = false;
  paused_ = false;
  oneShots_.clear();
}

void SoundSource::PlayOneShot(AudioClipRef oneShot, float volumeScale) {
  if (!oneShot) return;
  EnsureRegistered();
  world().audio().NoteStart(*this, *oneShot);
  oneShots_.push_back({std::move(oneShot), 0.0, std::max(volumeScale, 0.0f)});
}

bool SoundSource::Audible() const noexcept {
  return !paused_ && (mainActive_ || !oneShots_.empty()) && isActiveAndEnabled();
}

bool SoundSource::isPlaying() const noexcept { return Audible(); }

float SoundSource::Gain() const noexcept { return std::clamp(volume, 0.0f, 1.0f); }

void SoundSource::Advance(double dt) {
  if (!Audible() || dt <= 0) return;
  if (mainActive_ && clip != current_) {
    // The clip was swapped under a playing channel: what played has ended.
    current_ = nullptr;
    mainActive_ = false;
    position_ = 0;
  }
  if (mainActive_) {
    const AudioClip& c = *current_;
    if (!AdvanceOnce(position_, c, dt)) {
      const double length = c.lengthSeconds();
      if (loop && length > 0) {
        position_ = std::fmod(position_, length);
        if (position_ >= EndOf(c)) position_ = 0;
      } else {
        mainActive_ = false;
        position_ = 0;
        current_ = nullptr;
      }
    }
  }
  std::erase_if(oneShots_, [dt](OneShot& s) { return !AdvanceOnce(s.position, *s.clip, dt); });
}

}  // namespace taman
