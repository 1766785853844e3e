#include <gtest/gtest.h>

#include <cmath>

#include "platform/World.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundSource.hpp"

namespace taman {
namespace {

AudioClipRef Silence(double seconds, int rate = 8000) {
  const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
  return AudioClip::FromSamples("silence", std::vector<float>(frames, 0.0f), 1, rate);
}

SoundSource& MakeSource(World& w, AudioClipRef clip, const char* name = "Speaker") {
  auto& s = w.CreateObject(name).AddComponent<SoundSource>();
  s.clip = std::move(clip);
  return s;
}

// Float frame times add up a little over or under a length they should hit exactly
// (30 × 1/60f is over 0.5, 2 × 0.7f under 1.4); either way the clip ends on that frame.
TEST(SoundSource, StopsOnTheFrameThatReachesTheLength) {
  struct Case {
    double seconds;
    int rate;
    float dt;
    int frames;
  } cases[] = {
      {0.5, 8000, 1.0f / 60, 30},
      {1.4, 8000, 0.7f, 2},
      {0.25, 44100, 1.0f / 30, 8},  // 7.5 frames: the eighth goes past the end
      {1.0, 22050, 0.1f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at dt " << c.dt);
    World w;
    SoundSource& s = MakeSource(w, Silence(c.seconds, c.rate));
    s.Play();
    for (int i = 0; i < c.frames - 1; ++i) w.Step(c.dt);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), (c.frames - 1) * c.dt, 1e-5);
    w.Step(c.dt);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
  }
}

TEST(SoundSource, LoopingWrapsAndKeepsPlaying) {
  World w;
  SoundSource& s = MakeSource(w, Silence(0.5));
  s.loop = true;
  s.Play();
  for (int i = 0; i < 7; ++i) w.Step(0.1f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.2, 1e-5);
  for (int i = 0; i < 3; ++i) w.Step(0.1f);  // exactly two laps
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.0, 1e-5);
  w.Step(1.3f);  // a long frame spans whole laps
  EXPECT_NEAR(s.time(), 0.3, 1e-5);

  s.loop = false;  // read live: this lap is the last
  w.Step(0.1f);
  EXPECT_TRUE(s.isPlaying());
  w.Step(0.1f);
  EXPECT_FALSE(s.isPlaying());
}

TEST(SoundSource, PauseKeepsThePositionAndStopRewinds) {
  World w;
  SoundSource& s = MakeSource(w, Silence(0.5));
  s.Play();
  for (int i = 0; i < 10; ++i) w.Step(1.0f / 60);
  s.Pause();
  for (int i = 0; i < 50; ++i) w.Step(1.0f / 60);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  EXPECT_NEAR(s.time(), 10.0 / 60, 1e-5);

  s.UnPause();
  for (int i = 0; i < 19; ++i) w.Step(1.0f / 60);
  EXPECT_TRUE(s.isPlaying());  // 29 frames of playing in all
  w.Step(1.0f / 60);
  EXPECT_FALSE(s.isPlaying());

  s.Play();
  for (int i = 0; i < 5; ++i) w.Step(1.0f / 60);
  s.Play();  // from the start again
  EXPECT_EQ(s.time(), 0.0f);
  w.Step(0.1f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
  w.Step(0.1f);
  EXPECT_EQ(s.time(), 0.0f);
}

TEST(SoundSource, HeldWhileInactiveOrDisabled) {
  World w;
  SoundSource& s = MakeSource(w, Silence(0.5));
  s.Play();
  w.Step(0.1f);
  s.object().SetActive(false);
  for (int i = 0; i < 10; ++i) w.Step(0.1f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.1, 1e-6);
  EXPECT_EQ(w.audio().playingCount(), 0u);

  s.object().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  w.Step(0.1f);
  EXPECT_NEAR(s.time(), 0.2, 1e-6);

  s.SetEnabled(false);
  w.Step(0.1f);
  EXPECT_NEAR(s.time(), 0.2, 1e-6);
  s.SetEnabled(true);
  w.Step(0.1f);
  EXPECT_NEAR(s.time(), 0.3, 1e-6);
}

TEST(SoundSource, WithoutAClipNothingPlays) {
  World w;
  SoundSource& s = MakeSource(w, nullptr);
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  s.clip = Silence(0.5);
  w.Step(0.1f);
  EXPECT_FALSE(s.isPlaying());  // a clip set later waits for Play()
  s.Play();
  EXPECT_TRUE(s.isPlaying());
}

TEST(SoundSource, SwappingTheClipStopsTheChannel) {
  World w;
  SoundSource& s = MakeSource(w, Silence(0.5));
  s.Play();
  w.Step(0.1f);
  s.clip = Silence(2.0);
  w.Step(0.1f);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  for (int i = 0; i < 10; ++i) w.Step(0.1f);
  EXPECT_TRUE(s.isPlaying());  // the new, longer clip is the one playing
}

TEST(SoundSource, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
  World w;
  SoundSource& s = MakeSource(w, nullptr);
  s.PlayOneShot(Silence(0.3), 0.5f);
  s.PlayOneShot(nullptr, 1.0f);  // ignored
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);  // one-shots do not move the clip's position
  w.Step(0.2f);
  EXPECT_TRUE(s.isPlaying());
  w.Step(0.1f);
  EXPECT_FALSE(s.isPlaying());

  s.clip = Silence(1.0);
  s.Play();
  s.PlayOneShot(Silence(0.2), 1.0f);
  s.Stop();  // ends both
  EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSystem, DestroyedSourcesDropOut) {
  World w;
  SoundSource& a = MakeSource(w, Silence(1.0), "A");
  SoundSource& b = MakeSource(w, Silence(1.0), "B");
  a.Play();
  b.Play();
  EXPECT_EQ(w.audio().sourceCount(), 2u);
  EXPECT_EQ(w.audio().playingCount(), 2u);
  w.Destroy(a.object());
  w.Step(0.1f);  // the destroy lands at the end of the frame
  EXPECT_EQ(w.audio().sourceCount(), 1u);
  EXPECT_EQ(w.audio().playingCount(), 1u);
  EXPECT_TRUE(b.isPlaying());
  w.Destroy(b);  // the component alone
  w.Step(0.1f);
  EXPECT_EQ(w.audio().sourceCount(), 0u);
}

}  // namespace
}  // namespace taman
