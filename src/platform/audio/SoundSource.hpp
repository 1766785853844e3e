// SoundSource: a playback channel on a scene object. It plays its clip at a volume, once or
// looping, and can lay one-shot clips over it. Playback advances in scene time (AudioSystem
// calls Advance in frame step 1), so what a test observes is what a child would hear.
//
// A source on an inactive object, or a disabled source, is held like a muted, paused channel:
// its position does not move, nothing of it is mixed and isPlaying() is false; once active and
// enabled again it goes on from where it was. (Nothing plays in an object the child cannot see,
// and hiding a panel for a moment does not lose its sound.)
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SoundSource : public Component {
 public:
  static void Describe(TypeBuilder<SoundSource>& t);

  // Configured fields. Assigning another clip while playing stops the channel at the next
  // frame; Play() again to hear the new one.
  AudioClipRef clip;
  float volume = 1.0f;  // heard clamped to 0..1
  bool loop = false;
  bool playOnAwake = false;

  // Plays `clip` from the start (also when paused or already playing).
  void Play();
  // Holds the channel and its one-shots where they are.
  void Pause();
  void UnPause();
  // Ends the channel and its one-shots; the position goes back to 0.
  void Stop();
  // Plays `oneShot` once over whatever plays, at volume × volumeScale; it never loops.
  void PlayOneShot(AudioClipRef oneShot, float volumeScale);

  // True while the clip or a one-shot sounds (not paused, not held).
  [[nodiscard]] bool isPlaying() const noexcept;
  [[nodiscard]] bool isPaused() const noexcept { return paused_; }
  // Playback position of the clip in seconds (0 when stopped or finished).
  [[nodiscard]] float time() const noexcept { return static_cast<float>(position_); }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // For AudioSystem: moves playback on by dt seconds of scene time.
  void Advance(double dt);
  // For AudioSystem: calls f(clip, positionSeconds, gain, loops) for each voice that sounds now.
  template <class F>
  void ForEachVoice(F&& f) const {
    if (!Audible()) return;
    const float gain = Gain();
    if (mainActive_) f(current_, position_, gain, loop);
    for (const OneShot& s : oneShots_) f(s.clip, s.position, gain * s.scale, false);
  }

 private:
  struct OneShot {
    AudioClipRef clip;
    double position = 0;
    float scale = 1;
  };
  [[nodiscard]] bool Audible() const noexcept;
  [[nodiscard]] float Gain() const noexcept;
  void EnsureRegistered();

  AudioClipRef current_;  // the clip Play() started
  double position_ = 0;   // seconds into current_
  bool mainActive_ = false;
  bool paused_ = false;
  bool registered_ = false;
  std::vector<OneShot> oneShots_;
};

}  // namespace taman
