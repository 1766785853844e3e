// The sounds the build generates: every narration clip the content implies, in all three
// narrators, and the effects and music, each decoding to a clip with sound in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ContentNarration.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman::testing {
namespace {

const std::filesystem::path kContent = TAMAN_SOURCE_DIR "/assets/content";
const std::filesystem::path kAudio = TAMAN_GENERATED_DIR "/audio";

// Loads `file`; on failure adds a line naming the file and why to `problems`.
std::shared_ptr<AudioClip> LoadOrNote(const std::filesystem::path& file, const std::string& what,
                                      std::vector<std::string>& problems) {
  if (!std::filesystem::exists(file)) {
    problems.push_back(file.string() + ": missing (" + what + ")");
    return nullptr;
  }
  std::string error;
  auto clip = AudioClip::Load(file, &error);
  if (!clip) {
    problems.push_back(error + " (" + what + ")");
  } else if (clip->frames() == 0) {
    problems.push_back(file.string() + ": empty (" + what + ")");
    clip = nullptr;
  }
  return clip;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(GeneratedAudio, EveryContentClipIsSpokenByAllThreeNarrators) {
  const std::vector<NarrationClip> clips = ContentNarration(kContent);
  ASSERT_FALSE(clips.empty());
  std::vector<std::string> problems;
  for (const std::string& voice : kVoices) {
    for (const NarrationClip& clip : clips) {
      LoadOrNote(kAudio / "narration" / voice / (clip.id + ".wav"), clip.source, problems);
    }
  }
  EXPECT_TRUE(problems.empty()) << problems.size() << " narration clips are missing or bad:\n"
                                << Lines(problems);
}

// The narrators are told apart by ear: the same word must not come out the same in two voices.
TEST(GeneratedAudio, TheThreeNarratorsSoundDifferent) {
  std::vector<std::string> problems;
  std::vector<std::shared_ptr<AudioClip>> takes;
  for (const std::string& voice : kVoices) {
    takes.push_back(LoadOrNote(kAudio / "narration" / voice / "kata_kucing.wav", voice, problems));
  }
  ASSERT_TRUE(problems.empty()) << Lines(problems);
  for (std::size_t a = 0; a < takes.size(); ++a) {
    for (std::size_t b = a + 1; b < takes.size(); ++b) {
      EXPECT_NE(takes[a]->samples(), takes[b]->samples()) << kVoices[a] << " and " << kVoices[b];
    }
  }
}

TEST(GeneratedAudio, EffectsAreShortAndMusicLoopsWithoutAClick) {
  std::vector<std::string> problems;
  for (const char* name :
       {"jingle", "pop", "confetti", "firework", "clap", "collect", "unlock", "drag", "drop"}) {
    const auto clip = LoadOrNote(kAudio / "sfx" / (std::string(name) + ".wav"), name, problems);
    if (!clip) continue;
    EXPECT_LE(clip->lengthSeconds(), 2.0) << name << " should be a short effect";
    const auto& s = clip->samples();
    const float peak = std::abs(*std::max_element(
        s.begin(), s.end(), [](float x, float y) { return std::abs(x) < std::abs(y); }));
    EXPECT_GT(peak, 0.1f) << name << " is (nearly) silent";
    EXPECT_LE(peak, 1.0f) << name << " clips";
  }
  const auto music = LoadOrNote(kAudio / "music" / "taman_loop.wav", "music", problems);
  ASSERT_TRUE(problems.empty()) << Lines(problems);
  EXPECT_GE(music->lengthSeconds(), 3.0);
  // Looping jumps from the last sample to the first: both must be near silence, or it clicks.
  const auto& s = music->samples();
  EXPECT_LT(std::abs(s.back()), 0.02f);
  EXPECT_LT(std::abs(s.front()), 0.02f);
}

}  // namespace
}  // namespace taman::testing
