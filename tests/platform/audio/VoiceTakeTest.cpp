// A recorded take before it is kept: cut to the speech by level with a few milliseconds kept,
// levelled to one peak, written as a 16-bit WAV that reads back; and the recorder that stops by
// itself at five seconds and keeps nothing unless asked.
#include "platform/audio/VoiceTake.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/TakeRecorder.hpp"

namespace taman {
namespace {

namespace fs = std::filesystem;
constexpr int kRate = 16000;

// `before` s of noise at `noise`, a 440 Hz tone of `tone` s at `level`, then `after` s of noise.
std::vector<float> ToneInNoise(double before, double tone, double after, float level, float noise) {
  std::vector<float> out;
  unsigned seed = 12345;
  auto hiss = [&] {
    seed = seed * 1103515245u + 12345u;
    return noise * (static_cast<float>((seed >> 16) & 0x7fff) / 16383.5f - 1.0f);
  };
  for (int i = 0; i < static_cast<int>(before * kRate); ++i) out.push_back(hiss());
  for (int i = 0; i < static_cast<int>(tone * kRate); ++i)
    out.push_back(level * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / kRate)) +
                  hiss());
  for (int i = 0; i < static_cast<int>(after * kRate); ++i) out.push_back(hiss());
  return out;
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(VoiceTake, TheSpeechIsKeptWithItsMarginsAndLevelledToThePeak) {
  const TakeShaping shaping;
  const struct {
    const char* what;
    double before, tone, after;
    float level, noise;
  } cases[] = {
      {"near the microphone", 0.5, 0.8, 1.2, 0.6f, 0.003f},
      {"far from it, quiet", 1.0, 0.5, 0.3, 0.05f, 0.002f},
      {"speech from the first sample", 0.0, 0.4, 0.5, 0.3f, 0.0f},
      {"speech to the last sample", 0.7, 0.4, 0.0, 0.3f, 0.001f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> take =
        ShapeTake(ToneInNoise(c.before, c.tone, c.after, c.level, c.noise), kRate, shaping);
    // The tone, plus up to keepSeconds on each side where there was room for it.
    const double want =
        c.tone + std::min(c.before, shaping.keepSeconds) + std::min(c.after, shaping.keepSeconds);
    EXPECT_NEAR(static_cast<double>(take.size()) / kRate, want, 0.002);
    EXPECT_NEAR(Peak(take), shaping.targetPeak, 1e-4);
  }
}

TEST(VoiceTake, RoomNoiseAloneIsNoTakeAndAWhisperIsNotRaisedWithoutBound) {
  EXPECT_TRUE(ShapeTake(ToneInNoise(1, 0, 1, 0, 0.004f), kRate).empty());
  EXPECT_TRUE(ShapeTake({}, kRate).empty());
  // Just over the floor: raised as far as the largest gain allows, not to the target.
  TakeShaping shaping;
  shaping.largestGain = 10;
  const std::vector<float> take = ShapeTake(ToneInNoise(0.2, 0.3, 0.2, 0.012f, 0), kRate, shaping);
  ASSERT_FALSE(take.empty());
  EXPECT_NEAR(Peak(take), 0.12f, 1e-3);
}

TEST(VoiceTake, TheWavReadsBackAsTheSamplesAndReplacesAnOldOneWhole) {
  const fs::path dir = fs::temp_directory_path() / ("taman-take-" + std::to_string(getpid()));
  const fs::path file = dir / "kata" / "bola.wav";  // its folder does not exist yet
  const std::vector<float> samples = ToneInNoise(0, 0.1, 0, 0.7f, 0);
  std::string error;
  ASSERT_TRUE(WriteWav16(file, samples, kRate, &error)) << error;
  ASSERT_TRUE(
      WriteWav16(file, std::vector<float>(samples.begin(), samples.begin() + 100), kRate, &error))
      << error;
  ASSERT_TRUE(WriteWav16(file, samples, kRate, &error)) << error;
  const auto clip = AudioClip::Load(file, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->sampleRate(), kRate);
  ASSERT_EQ(clip->frames(), samples.size());
  const std::vector<float> read = clip->samples();
  ASSERT_EQ(read.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    ASSERT_NEAR(read[i], samples[i], 1.0f / 32767) << i;
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "kata")) ++files;
  EXPECT_EQ(files, 1) << "no temporary is left beside the recording";
  // Over full scale is clipped, not wrapped round.
  ASSERT_TRUE(WriteWav16(file, {1.5f, -1.5f}, kRate, &error));
  const auto loud = AudioClip::Load(file, &error);
  ASSERT_TRUE(loud) << error;
  const std::vector<float> clipped = loud->samples();
  ASSERT_EQ(clipped.size(), 2u);
  EXPECT_GT(clipped[0], 0.99f);
  EXPECT_LT(clipped[1], -0.99f);
  fs::remove_all(dir);
}

// A microphone that hands out `chunk` samples of `source` per read, then silence.
class FedInput : public AudioInput {
 public:
  FedInput(std::vector<float> source, std::size_t chunk, int* closed)
      : source_(std::move(source)), chunk_(chunk), closed_(closed) {}
  ~FedInput() override { ++*closed_; }
  [[nodiscard]] int sampleRate() const override { return kRate; }
  void Read(std::vector<float>& out) override {
    for (std::size_t i = 0; i < chunk_; ++i, ++at_)
      out.push_back(at_ < source_.size() ? source_[at_] : 0.0f);
  }

 private:
  std::vector<float> source_;
  std::size_t chunk_;
  std::size_t at_ = 0;
  int* closed_;
};

TEST(TakeRecorder, StopsByItselfAtFiveSecondsAndKeepsOnlyWhenAsked) {
  int closed = 0;
  TakeRecorder recorder;
  // Speech runs past the limit: what came after five seconds is not in the take.
  recorder.Start(std::make_unique<FedInput>(ToneInNoise(4.5, 2.0, 0, 0.5f, 0), 1000, &closed));
  int pumps = 0;
  while (recorder.Pump()) ++pumps;
  EXPECT_EQ(pumps, 79) << "80 reads of 1000 samples reach 5 s at 16 kHz";
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(closed, 1) << "the microphone is closed when the take ends";
  ASSERT_TRUE(recorder.hasTake());
  EXPECT_NEAR(static_cast<double>(recorder.take().size()) / kRate, 0.5 + 0.015, 0.002);

  // Ended early by the parent, the take holds what was heard so far.
  recorder.Start(std::make_unique<FedInput>(ToneInNoise(0.2, 0.3, 2, 0.5f, 0), 1600, &closed));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(recorder.Pump());
  recorder.Stop();
  EXPECT_EQ(closed, 2);
  EXPECT_NEAR(static_cast<double>(recorder.take().size()) / kRate, 0.3 + 0.03, 0.002);

  // Silence is no take, and there is nothing to keep.
  recorder.Start(std::make_unique<FedInput>(std::vector<float>{}, 1600, &closed));
  recorder.Stop();
  EXPECT_FALSE(recorder.hasTake());
  std::string error;
  const fs::path file = fs::temp_directory_path() / ("taman-nokeep-" + std::to_string(getpid()));
  EXPECT_FALSE(recorder.Keep(file / "x.wav", &error));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace taman
