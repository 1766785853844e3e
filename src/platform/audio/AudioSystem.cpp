/*
 * Turns what the live sources play into a list of voices once a frame, then sums that list into
 * the device's buffer. Advance() collects each source's clips, samples and start positions before
 * moving the source on, and swaps the finished list in under mixMutex_. Mix() takes the same lock
 * and moves the cursors in that list, never the sources' own positions. sources_ has no lock of
 * its own, so registering, counting and advancing must not overlap across threads.
 */
#include "platform/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundSource.hpp"

namespace taman {

AudioSystem::AudioSystem(World& world) : world_(world) {}
AudioSystem::~AudioSystem() = default;

// A source entered twice would be voiced and advanced twice a frame, so a repeat is ignored.
void AudioSystem::Register(SoundSource& source) {
  for (const auto& r : sources_)
    if (r.get() == &source) return;
  sources_.emplace_back(source);
}

void AudioSystem::Unregister(SoundSource& source) {
  std::erase_if(sources_, [&](const Ref<SoundSource>& r) {
    SoundSource* s = r.get();
    return s == nullptr || s == &source;
  });
}

std::size_t AudioSystem::sourceCount() const {
  return static_cast<std::size_t>(
      std::count_if(sources_.begin(), sources_.end(), [](const auto& r) { return bool(r); }));
}

std::size_t AudioSystem::playingCount() const {
  return static_cast<std::size_t>(std::count_if(sources_.begin(), sources_.end(),
                                                [](const auto& r) { return r && r->isPlaying(); }));
}

std::vector<AudioSystem::Sounding> AudioSystem::NowSounding() const {
  std::vector<Sounding> out;
  for (const auto& r : sources_) {
    const SoundSource* s = r.get();
    if (!s) continue;
    s->ForEachVoice([&](const AudioClipRef& clip, double, float gain, bool loop) {
      out.push_back({clip, s, gain, loop});
    });
  }
  return out;
}

void AudioSystem::Advance(float dt) {
  // Drops dead references first, because the loop below dereferences each one unchecked.
  std::erase_if(sources_, [](const Ref<SoundSource>& r) { return !r; });
  std::vector<Voice> next;
  for (const auto& r : sources_) {
    SoundSource& s = *r;
    s.ForEachVoice([&](const AudioClipRef& clip, double position, float gain, bool loop) {
      // Noted before the source moves, and turned from seconds into clip frames: 0.5 s at 22050 Hz
      // gives cursor 11025. Decoded() may read a file, so it runs before the lock is taken.
      next.push_back({clip, clip->Decoded(), position * clip->sampleRate(), gain, loop, false});
    });
    s.Advance(dt);
  }
  std::lock_guard lock(mixMutex_);
  // Replaces the old voices wherever Mix() had got to. They are freed with `next`, after the lock
  // is released.
  voices_.swap(next);
}

void AudioSystem::Mix(float* out, std::size_t frames, int sampleRate, int channels) {
  if (channels <= 0) return;
  const std::size_t n = frames * static_cast<std::size_t>(channels);
  std::fill(out, out + n, 0.0f);
  if (sampleRate <= 0) return;
  {
    std::lock_guard lock(mixMutex_);
    for (Voice& v : voices_) MixVoice(v, out, frames, sampleRate, channels);
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
  }
  // Several loud voices can sum past full scale; clamp rather than let the device wrap around.
  for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

namespace {

float ToFloat(float x) noexcept { return x; }
// Exactly the float the 16-bit sample stood for.
float ToFloat(std::int16_t x) noexcept { return x * ClipSamples::kScale16; }

}  // namespace

void AudioSystem::MixVoice(Voice& v, float* out, std::size_t frames, int sampleRate, int channels) {
  if (!v.samples) {  // a file that could not be read: silent
    v.done = true;
    return;
  }
  if (v.samples->is16Bit())
    MixFrom(v.samples->pcm16().data(), v, out, frames, sampleRate, channels);
  else
    MixFrom(v.samples->pcmFloat().data(), v, out, frames, sampleRate, channels);
}

template <class Sample>
void AudioSystem::MixFrom(const Sample* s, Voice& v, float* out, std::size_t frames, int sampleRate,
                          int channels) {
  const AudioClip& c = *v.clip;
  const std::size_t length = c.frames();
  if (length == 0 || v.gain <= 0) {
    // A muted loop stays listed without moving; an empty clip is dropped even when looping, which
    // keeps a zero length out of the fmod below.
    v.done = !v.loop || length == 0;
    return;
  }
  const auto len = static_cast<double>(length);
  const std::size_t cc = static_cast<std::size_t>(c.channels());
  const auto oc = static_cast<std::size_t>(channels);
  // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device steps by 0.5.
  const double step = static_cast<double>(c.sampleRate()) / sampleRate;
  const float gain = v.gain;

  for (std::size_t f = 0; f < frames; ++f) {
    if (v.cursor >= len) {
      if (!v.loop) break;
      // One step may pass a very short clip's end more than once: cursor 7.5 in 3 frames becomes
      // 1.5.
      v.cursor = std::fmod(v.cursor, len);
    }
    const auto i = static_cast<std::size_t>(v.cursor);
    const float t = static_cast<float>(v.cursor - static_cast<double>(i));
    // Past the last frame comes the start again (looping) or silence.
    const bool wraps = i + 1 == length;
    const Sample* a = s + i * cc;
    const Sample* b = wraps ? (v.loop ? s : nullptr) : a + cc;
    auto at = [&](std::size_t ch) {
      const float x = ToFloat(a[ch]);
      const float y = b ? ToFloat(b[ch]) : 0.0f;
      return x + (y - x) * t;
    };
    float* o = out + f * oc;
    if (cc == 1) {
      const float x = at(0) * gain;
      for (std::size_t ch = 0; ch < oc; ++ch) o[ch] += x;
    } else if (oc == 1) {
      float sum = 0;
      for (std::size_t ch = 0; ch < cc; ++ch) sum += at(ch);
      o[0] += sum * gain / static_cast<float>(cc);
    } else {
      // Output channels the clip lacks get nothing from it, and clip channels beyond the output's
      // are left out.
      for (std::size_t ch = 0; ch < std::min(cc, oc); ++ch) o[ch] += at(ch) * gain;
    }
    v.cursor += step;
  }
  if (!v.loop && v.cursor >= len) v.done = true;
}

}  // namespace taman
