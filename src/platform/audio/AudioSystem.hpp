// AudioSystem: keeps the scene's sound sources, advances them in scene time once a frame, and
// mixes what they play for the audio device. The mix of a frame starts at the positions the
// sources had when the frame began, so the device hears exactly the scene-time interval that
// Advance() just covered. Headless runs never call Mix() and stay silent. A file clip's samples
// are decoded in the first Advance() that finds it playing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Ref.hpp"

namespace taman {

class World;
class AudioClip;
class ClipSamples;
class SoundSource;

class AudioSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Frame step 1, after time advances: notes what every source plays, then moves them on by dt.
  void Advance(float dt);

  // Called by SoundSource (Awake, first Play, OnDestroy).
  void Register(SoundSource& source);
  void Unregister(SoundSource& source);

  // Live sources known to the system, and those of them that sound now.
  [[nodiscard]] std::size_t sourceCount() const;
  [[nodiscard]] std::size_t playingCount() const;

  // What sounds now, source by source: each playing clip (a channel's own or a one-shot) with
  // its gain. Main thread only; for tools that check what would be heard.
  struct Sounding {
    std::shared_ptr<const AudioClip> clip;
    const SoundSource* source = nullptr;
    float gain = 1;
    bool loop = false;
  };
  [[nodiscard]] std::vector<Sounding> NowSounding() const;
  // Told of every clip a source starts (Play, PlayOneShot), as it starts. Main thread only.
  using StartListener = std::function<void(const SoundSource&, const AudioClip&)>;
  void SetStartListener(StartListener listener) { startListener_ = std::move(listener); }
  void NoteStart(const SoundSource& source, const AudioClip& clip) const {
    if (startListener_) startListener_(source, clip);
  }

  // Fills `out` (frames × channels interleaved floats) with every voice that sounded at the start
  // of the last frame, each at its volume, resampled linearly to `sampleRate` and clamped to
  // -1..1. Mono clips go to every output channel; a mono output averages a clip's channels.
  // Consecutive calls within one frame continue where the previous one stopped; the front end
  // asks for about Δt × rate frames per frame. Safe to call from the audio device's thread.
  void Mix(float* out, std::size_t frames, int sampleRate, int channels);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    // Held while the voice sounds, so the clip cache cannot drop them under the mixer.
    std::shared_ptr<const ClipSamples> samples;
    double cursor = 0;  // in frames of the clip
    float gain = 1;
    bool loop = false;
    bool done = false;
  };
  static void MixVoice(Voice& v, float* out, std::size_t frames, int sampleRate, int channels);
  template <class Sample>
  static void MixFrom(const Sample* s, Voice& v, float* out, std::size_t frames, int sampleRate,
                      int channels);

  World& world_;
  std::vector<Ref<SoundSource>> sources_;
  std::mutex mixMutex_;  // guards voices_, which Mix() may read on another thread
  std::vector<Voice> voices_;
  StartListener startListener_;
};

}  // namespace taman
