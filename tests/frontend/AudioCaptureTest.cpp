// The microphone through SDL's capture, fed by SDL's disk driver from a raw file (the driver reads
// SDL_DISKAUDIOFILEIN as samples in the format the device was opened with: mono float here): a
// tone with room noise around it, recorded until the take stops by itself, kept, and read back.
// A file the driver cannot open is a machine with no microphone.
#include "frontend/AudioCapture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/TakeRecorder.hpp"

namespace taman {
namespace {

namespace fs = std::filesystem;
constexpr int kRate = AudioCapture::kRate;
constexpr double kBefore = 0.6, kTone = 0.9, kAfter = 1.0;
constexpr float kLevel = 0.2f, kNoise = 0.003f;

class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("taman-capture-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    QuitAudio();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as the file can be read
    setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
  }
  void TearDown() override {
    QuitAudio();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILEIN");
    fs::remove_all(dir_);
  }
  static void QuitAudio() {
    while (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Silence with a little hiss, the tone, hiss again: what a parent saying one word gives.
  fs::path WriteFixture() {
    const fs::path file = dir_ / "microphone.raw";
    std::ofstream out(file, std::ios::binary);
    unsigned seed = 7;
    auto put = [&](float tone) {
      seed = seed * 1103515245u + 12345u;
      const float v = tone + kNoise * (static_cast<float>((seed >> 16) & 0x7fff) / 16383.5f - 1);
      out.write(reinterpret_cast<const char*>(&v), sizeof v);
    };
    for (int i = 0; i < static_cast<int>(kBefore * kRate); ++i) put(0);
    for (int i = 0; i < static_cast<int>(kTone * kRate); ++i)
      put(kLevel * static_cast<float>(std::sin(2 * std::numbers::pi * 330 * i / kRate)));
    for (int i = 0; i < static_cast<int>(kAfter * kRate); ++i) put(0);
    return file;
  }
  fs::path dir_;
};

TEST_F(Capture, AToneInSilenceIsKeptFromItsStartToItsEndAtTheTargetPeak) {
  setenv("SDL_DISKAUDIOFILEIN", WriteFixture().c_str(), 1);
  std::string why;
  std::unique_ptr<AudioInput> microphone = AudioCapture::Open(why);
  ASSERT_TRUE(microphone) << why;
  EXPECT_EQ(microphone->sampleRate(), kRate);
  TakeRecorder recorder;
  recorder.Start(std::move(microphone));
  // The driver reads the file on its own thread; past its end it gives silence.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (recorder.Pump() && std::chrono::steady_clock::now() < giveUp) SDL_Delay(2);
  ASSERT_FALSE(recorder.recording()) << "the take stops by itself after five seconds";
  ASSERT_TRUE(recorder.hasTake());

  const fs::path kept = dir_ / "voices" / "kata" / "bola.wav";
  std::string error;
  ASSERT_TRUE(recorder.Keep(kept, &error)) << error;
  const auto clip = AudioClip::Load(kept, &error);
  ASSERT_TRUE(clip) << error;
  const std::vector<float>& s = clip->samples();
  float peak = 0;
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::fabs(s[i]));
    // The tone, wherever its level is more than the hiss could make.
    if (std::fabs(s[i]) > 0.05f) {
      first = std::min(first, i);
      last = i;
    }
  }
  const double head = static_cast<double>(first) / kRate;
  const double tail = static_cast<double>(s.size() - 1 - last) / kRate;
  EXPECT_LE(head, 0.030) << "the kept clip starts within 30 ms of the tone";
  EXPECT_LE(tail, 0.030) << "and ends within 30 ms of it";
  EXPECT_NEAR(clip->lengthSeconds(), kTone, 0.065) << "nothing of the tone is cut";
  EXPECT_NEAR(peak, recorder.shaping.targetPeak, 0.002);
}

TEST_F(Capture, NoMicrophoneIsSaidAndNothingOpens) {
  setenv("SDL_DISKAUDIOFILEIN", (dir_ / "no-such-device.raw").c_str(), 1);
  std::string why;
  EXPECT_EQ(AudioCapture::Open(why), nullptr);
  EXPECT_NE(why.find("no microphone"), std::string::npos) << why;
}

}  // namespace
}  // namespace taman
