#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "../../support/TempDir.hpp"
#include "WavBytes.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/ClipCache.hpp"
#include "platform/audio/SoundSource.hpp"

namespace taman {
namespace {

AudioClipRef Constant(float value, std::size_t frames, int rate = 8000, int channels = 1) {
  return AudioClip::FromSamples("dc", std::vector<float>(frames * channels, value), channels, rate);
}
// Sample i of the single channel is i / frames.
AudioClipRef Ramp(std::size_t frames, int rate) {
  std::vector<float> v(frames);
  for (std::size_t i = 0; i < frames; ++i) v[i] = static_cast<float>(i) / frames;
  return AudioClip::FromSamples("ramp", std::move(v), 1, rate);
}

SoundSource& Play(World& w, AudioClipRef clip, float volume = 1.0f, bool loop = false) {
  auto& s = w.CreateObject("Speaker").AddComponent<SoundSource>();
  s.clip = std::move(clip);
  s.volume = volume;
  s.loop = loop;
  s.Play();
  return s;
}

std::vector<float> Mix(World& w, std::size_t frames, int rate, int channels) {
  std::vector<float> out(frames * channels, 123.0f);  // must be overwritten, not added to
  w.audio().Mix(out.data(), frames, rate, channels);
  return out;
}

TEST(AudioMix, SourcesSumAtTheirVolumes) {
  World w;
  Play(w, Constant(0.4f, 8000), 0.5f);
  Play(w, Constant(-0.1f, 8000), 1.0f);
  Play(w, Constant(0.3f, 8000, 8000, 2), 2.0f);  // volume is heard clamped to 1
  Play(w, Constant(0.9f, 8000), 0.0f);
  w.Step(1.0f / 50);
  for (float v : Mix(w, 160, 8000, 2)) ASSERT_NEAR(v, 0.4f, 1e-6);
}

// The clamp applies to the finished sum: 0.8 + 0.8 - 0.7 - 0.7 is 0.2, not 1 - 1.4.
TEST(AudioMix, OnlyTheTotalIsClampedToFullScale) {
  World w;
  Play(w, Constant(0.8f, 800));
  Play(w, Constant(0.8f, 800));
  auto& neg = Play(w, Constant(-0.7f, 800, 8000, 2));
  neg.PlayOneShot(Constant(-0.7f, 800), 1.0f);
  w.Step(0.01f);
  for (float v : Mix(w, 80, 8000, 1)) ASSERT_NEAR(v, 0.2f, 1e-6);

  World up;
  Play(up, Constant(0.8f, 800));
  Play(up, Constant(0.8f, 800));
  up.Step(0.01f);
  for (float v : Mix(up, 80, 8000, 2)) ASSERT_EQ(v, 1.0f);

  World down;
  Play(down, Constant(-0.7f, 800)).PlayOneShot(Constant(-0.7f, 800), 1.0f);
  down.Step(0.01f);
  for (float v : Mix(down, 80, 8000, 2)) ASSERT_EQ(v, -1.0f);
}

// What is mixed after a frame starts where the source was when that frame began, and a frame's
// worth of mixing covers exactly what the frame advanced.
TEST(AudioMix, FollowsSceneTime) {
  World w;
  SoundSource& s = Play(w, Ramp(8000, 8000));
  w.Step(0.0125f);  // 100 samples
  auto first = Mix(w, 100, 8000, 1);
  w.Step(0.0125f);
  auto second = Mix(w, 100, 8000, 1);
  for (int i = 0; i < 100; ++i) {
    ASSERT_FLOAT_EQ(first[i], i / 8000.0f) << i;
    ASSERT_FLOAT_EQ(second[i], (100 + i) / 8000.0f) << i;
  }
  // Two pulls in one frame continue rather than repeat.
  w.Step(0.0125f);
  auto a = Mix(w, 50, 8000, 1);
  auto b = Mix(w, 50, 8000, 1);
  EXPECT_FLOAT_EQ(a[0], 200 / 8000.0f);
  EXPECT_FLOAT_EQ(b[0], 250 / 8000.0f);

  // Paused: the next frame is silent; played in the middle of a frame: heard from the next one.
  s.Pause();
  w.Step(0.0125f);
  for (float v : Mix(w, 100, 8000, 1)) ASSERT_EQ(v, 0.0f);
  s.UnPause();
  w.Step(0.0125f);
  EXPECT_FLOAT_EQ(Mix(w, 1, 8000, 1)[0], 300 / 8000.0f);
}

TEST(AudioMix, ResamplesLinearly) {
  World w;
  Play(w, Ramp(1000, 4000));  // sample i = i / 1000
  w.Step(0.01f);
  const auto up = Mix(w, 8, 8000, 1);  // twice the rate: midpoints between samples
  for (int i = 0; i < 8; ++i) ASSERT_NEAR(up[i], i * 0.5f / 1000, 1e-7) << i;

  World w2;
  Play(w2, Ramp(1000, 16000));
  w2.Step(0.01f);
  const auto down = Mix(w2, 8, 8000, 1);  // half the rate: every other sample
  for (int i = 0; i < 8; ++i) ASSERT_NEAR(down[i], i * 2.0f / 1000, 1e-7) << i;
}

TEST(AudioMix, MapsChannels) {
  World w;
  auto stereo = AudioClip::FromSamples("lr", {0.2f, 0.6f, 0.2f, 0.6f}, 2, 8000);
  Play(w, stereo, 1.0f, true);
  w.Step(0.01f);
  const auto asStereo = Mix(w, 2, 8000, 2);
  EXPECT_FLOAT_EQ(asStereo[0], 0.2f);
  EXPECT_FLOAT_EQ(asStereo[1], 0.6f);
  w.Step(0.01f);
  EXPECT_FLOAT_EQ(Mix(w, 1, 8000, 1)[0], 0.4f);  // a mono device hears the average
  w.Step(0.01f);
  const auto four = Mix(w, 1, 8000, 4);  // channels the clip lacks stay silent
  EXPECT_FLOAT_EQ(four[0], 0.2f);
  EXPECT_FLOAT_EQ(four[1], 0.6f);
  EXPECT_EQ(four[2], 0.0f);
  EXPECT_EQ(four[3], 0.0f);
}

TEST(AudioMix, ClipsEndOrWrapInsideTheBuffer) {
  World w;
  Play(w, Constant(0.2f, 10));         // 10 samples, then silence
  Play(w, Ramp(4, 8000), 1.0f, true);  // 0, .25, .5, .75, 0, ...
  w.Step(0.001f);
  const auto out = Mix(w, 16, 8000, 1);
  for (int i = 0; i < 16; ++i) {
    const float ramp = (i % 4) * 0.25f;
    ASSERT_FLOAT_EQ(out[i], ramp + (i < 10 ? 0.2f : 0.0f)) << i;
  }
}

// A tone as a WAV file of `bits`-bit PCM, and the floats its samples stand for (what a clip
// held before samples were kept 16-bit).
struct ToneFile {
  std::filesystem::path file;
  std::vector<float> floats;
};
ToneFile WriteTone(const std::filesystem::path& file, std::uint16_t bits, int channels, int rate,
                   std::size_t frames) {
  std::vector<double> v(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = 0.8 * std::sin(0.05 * static_cast<double>(i));
  const auto bytes = test::WavBytes()
                         .Chunk("fmt ", test::WavBytes::Fmt(1, static_cast<std::uint16_t>(channels),
                                                            static_cast<std::uint32_t>(rate), bits))
                         .Chunk("data", test::WavBytes::Encode(v, 1, bits))
                         .Bytes();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  ToneFile t{file, {}};
  const std::uint8_t* data = bytes.data() + 44;
  for (std::size_t i = 0; i < v.size(); ++i) {
    t.floats.push_back(bits == 8 ? (static_cast<int>(data[i]) - 128) / 128.0f
                                 : static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8)) /
                                       32768.0f);
  }
  return t;
}

// A clip read from a file and kept 16-bit sounds exactly as the same samples held as floats:
// through resampling, looping and every channel mapping.
TEST(AudioMix, SixteenBitClipsSoundExactlyAsTheirFloats) {
  testkit::TempDir dir("taman-mix");
  struct Case {
    const char* name;
    std::uint16_t bits;
    int channels, rate;
    bool loop;
    int outRate, outChannels;
  } cases[] = {
      {"16-bit mono to stereo, up-sampled", 16, 1, 22050, false, 48000, 2},
      {"16-bit stereo to mono, looping", 16, 2, 44100, true, 44100, 1},
      {"8-bit stereo to stereo, down-sampled", 8, 2, 16000, false, 8000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToneFile tone = WriteTone(dir / "tone.wav", c.bits, c.channels, c.rate, 3000);
    std::string error;
    AudioClipRef file = AudioClip::Load(tone.file, &error);
    ASSERT_TRUE(file) << error;
    World a, b;
    Play(a, file, 0.7f, c.loop);
    Play(b, AudioClip::FromSamples("f", tone.floats, c.channels, c.rate), 0.7f, c.loop);
    for (int frame = 0; frame < 12; ++frame) {  // 0.24 s: past the end of the 3000 frames
      a.Step(0.02f);
      b.Step(0.02f);
      const auto n = static_cast<std::size_t>(c.outRate / 50);
      ASSERT_EQ(Mix(a, n, c.outRate, c.outChannels), Mix(b, n, c.outRate, c.outChannels))
          << "frame " << frame;
    }
  }
}

// The cache never takes the samples of a clip that is sounding, even with no room at all; once
// it has ended they may go, and it is read again when played again.
TEST(AudioMix, APlayingClipIsNotEvicted) {
  testkit::TempDir dir("taman-mix");
  ClipCache& cache = ClipCache::Shared();
  const std::size_t limit = cache.limit();
  cache.SetLimit(0);
  const ToneFile one = WriteTone(dir / "one.wav", 16, 1, 8000, 800);
  const ToneFile two = WriteTone(dir / "two.wav", 16, 1, 8000, 800);
  AudioClipRef a = AudioClip::Load(one.file, nullptr);
  AudioClipRef b = AudioClip::Load(two.file, nullptr);
  ASSERT_TRUE(a && b);
  World w;
  SoundSource& s = Play(w, a);
  EXPECT_FALSE(a->resident());  // not read until the frame that plays it
  w.Step(0.01f);
  EXPECT_TRUE(a->resident());
  EXPECT_FALSE(b->samples().empty());  // reading another clip trims the cache
  EXPECT_TRUE(a->resident());
  const auto heard = Mix(w, 80, 8000, 1);
  for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], one.floats[i]) << i;
  s.Stop();
  w.Step(0.01f);
  EXPECT_FALSE(b->samples().empty());
  EXPECT_FALSE(a->resident());
  s.Play();
  w.Step(0.01f);
  EXPECT_EQ(Mix(w, 80, 8000, 1)[1], one.floats[1]);
  cache.SetLimit(limit);
}

TEST(AudioMix, SilentWithNothingPlaying) {
  World w;
  auto& s = w.CreateObject("Idle").AddComponent<SoundSource>();
  s.clip = Constant(0.5f, 800);
  w.Step(0.01f);
  for (float v : Mix(w, 80, 8000, 2)) ASSERT_EQ(v, 0.0f);
  s.Play();
  s.object().SetActive(false);
  w.Step(0.01f);
  for (float v : Mix(w, 80, 8000, 2)) ASSERT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace taman
