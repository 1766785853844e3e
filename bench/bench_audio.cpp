// Audio costs per frame: advancing sources, mixing a device buffer, decoding a clip.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/World.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundSource.hpp"

namespace {

using namespace taman;

AudioClipRef Tone(int rate, int channels, double seconds) {
  const auto frames = static_cast<std::size_t>(rate * seconds);
  std::vector<float> v(frames * channels);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>((i % 200) / 100.0 - 1.0);
  return AudioClip::FromSamples("tone", std::move(v), channels, rate);
}

// A frame at 60 Hz with `voices` looping sources: Advance plus mixing 735 stereo frames at
// 44.1 kHz; half the clips are at 22.05 kHz so the resampling path is in the figure.
void BM_AdvanceAndMixFrame(benchmark::State& state) {
  World w;
  const int voices = static_cast<int>(state.range(0));
  for (int i = 0; i < voices; ++i) {
    auto& s = w.CreateObject("S").AddComponent<SoundSource>();
    s.clip = Tone(i % 2 ? 22050 : 44100, i % 3 ? 2 : 1, 2.0);
    s.loop = true;
    s.volume = 0.1f;
    s.Play();
  }
  std::vector<float> out(735 * 2);
  for (auto _ : state) {
    w.audio().Advance(1.0f / 60);
    w.audio().Mix(out.data(), 735, 44100, 2);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 735 * voices);
}
BENCHMARK(BM_AdvanceAndMixFrame)->Arg(1)->Arg(8)->Arg(32);

// Decoding a 3 s 16-bit stereo 44.1 kHz WAV held in memory (a typical narration clip).
void BM_DecodeWav16Stereo(benchmark::State& state) {
  const std::uint32_t frames = 44100 * 3;
  std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0,
                                 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0,
                                 'd', 'a', 't', 'a'};
  const std::uint32_t size = frames * 4;
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  for (std::uint32_t i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(i * 7));
  for (auto _ : state) {
    auto clip = AudioClip::Decode(b, "bench.wav", nullptr);
    benchmark::DoNotOptimize(clip.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_DecodeWav16Stereo);

}  // namespace
