// The family's recordings as the fourth narrator: chosen like the other three and kept in the
// store; a line the family recorded plays their file, any other line the generated voice chosen
// last, and a recording that cannot be read is skipped with one log line.
#include "audio/FamilyVoices.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.hpp"
#include "audio/PlayAudio.hpp"
#include "audio/VoiceActorManager.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/audio/VoiceTake.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {
namespace {

namespace fs = std::filesystem;

TEST(FamilyVoicesLines, ALineNamesItsDeckAndTheTablesId) {
  const struct {
    const char* line;
    const char* deck;  // null: no deck of the family's
    const char* id;
  } cases[] = {
      {"huruf_rumi_a", "rumi", "a"},
      {"huruf_jawi_ta_marbutah", "jawi", "ta_marbutah"},
      {"huruf_hijaiyah_alif", "hijaiyah", "alif"},
      {"nombor_10", "nombor", "10"},
      {"warna_merah", "warna", "merah"},
      {"kata_bola", "kata", "bola"},
      {"suku_ku", "suku", "ku"},
      {"ucapan_bagus", "ucapan", "bagus"},
      {"kata_", nullptr, nullptr},
      {"hello_selamat_datang", nullptr, nullptr},
      {"huruf_a", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto clip = FamilyVoices::FromLine(c.line);
    ASSERT_EQ(clip.has_value(), c.deck != nullptr);
    if (!clip) continue;
    EXPECT_EQ(FamilyVoices::kDecks[static_cast<std::size_t>(clip->deck)].folder, c.deck);
    EXPECT_EQ(clip->id, c.id);
  }
}

class FamilyNarration : public AudioWorld {
 protected:
  void SetUp() override {
    narration_ = ClipRoot() / "audio" / "narration";
    for (const char* voice : VoiceActorManager::kVoiceFolders) {
      fs::create_directories(narration_ / voice);
      for (const char* line : {"kata_bola", "kata_buku", "kata_ikan", "kata_mata", "suku_bo"})
        WriteWav(narration_ / voice / (std::string(line) + ".wav"), 0.25);
    }
    family_ = fs::temp_directory_path() / ("taman-family-" + std::to_string(getpid()));
    fs::remove_all(family_);
    FamilyVoices::SetFolder(family_);
    std::string error;
    ASSERT_TRUE(
        WriteWav16(family_ / "kata" / "bola.wav", std::vector<float>(4000, 0.5f), 8000, &error))
        << error;
    ASSERT_TRUE(
        WriteWav16(family_ / "suku" / "bo.wav", std::vector<float>(800, 0.5f), 8000, &error));
    std::ofstream(family_ / "kata" / "ikan.wav") << "not a recording";         // damaged
    ASSERT_TRUE(WriteWav16(family_ / "kata" / "mata.wav", {}, 8000, &error));  // no sound in it
    Set(w.prefs(), kSfxVolume, 1.0f);
    Load("player");
    Steps(1);
  }
  void TearDown() override {
    FamilyVoices::SetFolder({});
    fs::remove_all(family_);
  }
  VoiceActorManager& Voices() { return Comp<VoiceActorManager>("_SCRIPTS_"); }
  // The file heard when a scene plays `line` named in Tamsa's folder.
  fs::path Heard(const std::string& line) {
    Steps(Frames(1.0));
    std::string error;
    AudioClipRef named =
        w.assets().Load<AudioClip>("audio/narration/Tamsa/" + line + ".wav", &error);
    EXPECT_TRUE(named) << error;
    Comp<PlayAudio>("_SCRIPTS_").PlayAudioClip(named);
    const auto playing = TempAudios();
    EXPECT_EQ(playing.size(), 1u);
    if (playing.size() != 1) return {};
    const SoundSource* source = playing[0]->GetComponent<SoundSource>();
    return source && source->clip ? source->clip->file() : fs::path();
  }
  fs::path narration_, family_;
};

TEST_F(FamilyNarration, RecordedLinesPlayTheFamilyAndTheRestTheLastGeneratedVoice) {
  Voices().SetVoiceActor(1);
  Voices().ChooseFamilyVoice();
  EXPECT_EQ(Get(w.prefs(), kFamilyVoice), 1);
  EXPECT_EQ(Get(w.prefs(), kVoiceActor), 1) << "Dorvi stays the voice for the rest";
  EXPECT_EQ(Voices().voiceActorId, 1) << "card name clips are still indexed by a generated voice";
  const struct {
    const char* line;
    fs::path heard;
    std::vector<std::string> log;
  } cases[] = {
      {"kata_bola", family_ / "kata" / "bola.wav", {"narration: kata/bola in the family's voice"}},
      {"suku_bo", family_ / "suku" / "bo.wav", {"narration: suku/bo in the family's voice"}},
      {"kata_buku", narration_ / "Dorvi" / "kata_buku.wav", {}},
      {"kata_ikan", narration_ / "Dorvi" / "kata_ikan.wav", {"damaged"}},
      {"kata_mata", narration_ / "Dorvi" / "kata_mata.wav", {"empty"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    NewLog();
    EXPECT_EQ(Heard(c.line), c.heard);
    const std::vector<std::string> log = NewLog();
    if (c.log.empty() || c.log[0].starts_with("narration:")) {
      EXPECT_EQ(log, c.log);
    } else {
      // One line that names the recording and says the generated voice plays instead.
      ASSERT_EQ(log.size(), 1u);
      EXPECT_TRUE(log[0].starts_with("narration: the family's recording " + std::string("kata/") +
                                     (c.log[0] == "damaged" ? "ikan" : "mata") + " is skipped ("))
          << log[0];
      EXPECT_TRUE(log[0].ends_with("); the generated voice plays")) << log[0];
    }
  }
}

TEST_F(FamilyNarration, TheChoiceIsKeptAndAGeneratedVoiceEndsIt) {
  Voices().SetVoiceActor(2);
  Voices().ChooseFamilyVoice();
  // A later scene's manager starts with the family chosen, Vessa behind it.
  LoadLater("quiet");
  LoadLater("player");
  Steps(1);
  EXPECT_TRUE(Voices().familyVoice);
  EXPECT_EQ(Voices().voiceActorId, 2);
  EXPECT_EQ(Heard("kata_bola"), family_ / "kata" / "bola.wav");

  // Picking a generated voice leaves the family's recordings unheard, though they stay on disk.
  Voices().SetVoiceActor(0);
  EXPECT_FALSE(Voices().familyVoice);
  EXPECT_EQ(Get(w.prefs(), kFamilyVoice), 0);
  EXPECT_EQ(Heard("kata_bola"), narration_ / "Tamsa" / "kata_bola.wav");
  EXPECT_TRUE(fs::exists(family_ / "kata" / "bola.wav"));
  // An id that names no voice changes nothing, the family's choice included.
  Voices().ChooseFamilyVoice();
  Voices().SetVoiceActor(3);
  EXPECT_TRUE(Voices().familyVoice);
  EXPECT_EQ(Get(w.prefs(), kFamilyVoice), 1);
}

}  // namespace
}  // namespace taman::audiotest
