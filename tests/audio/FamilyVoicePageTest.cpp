// The family's recording page on a small page made here: a microphone that is fed samples, the
// take that ends by itself, nothing written until Keep, the counts of each deck, delete, a take
// dropped when another clip is picked, and the one line said when there is no microphone.
#include "audio/FamilyVoicePage.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {
namespace {

namespace fs = std::filesystem;
constexpr int kMicRate = 16000;

// Hands out 0.1 s a read: 0.3 s of silence, a 0.4 s tone, then silence; counts its openings.
class FakeMicrophone : public AudioInput {
 public:
  [[nodiscard]] int sampleRate() const override { return kMicRate; }
  void Read(std::vector<float>& out) override {
    for (int i = 0; i < kMicRate / 10; ++i, ++at_) {
      const bool tone = at_ >= kMicRate * 3 / 10 && at_ < kMicRate * 7 / 10;
      out.push_back(tone ? 0.3f * static_cast<float>(std::sin(at_ * 0.2)) : 0.0f);
    }
  }

 private:
  int at_ = 0;
};

class FamilyPage : public AudioWorld {
 protected:
  void SetUp() override {
    const fs::path narration = ClipRoot() / "audio" / "narration";
    fs::create_directories(narration / "Tamsa");
    std::ofstream(narration / "index.tsv")
        << "id\tlanguage\ttext\nhello_selamat_datang\tms\tSelamat datang\n"
           "huruf_rumi_a\tms\ta\nkata_bola\tms\tbola\nkata_buku\tms\tbuku\n"
           "kata_ikan\tms\tikan\nhuruf_jawi_ha_pedas\tms\tha\nhuruf_jawi_ha\tms\tha\n";
    WriteWav(narration / "Tamsa" / "kata_buku.wav", 0.25);
    family_ = fs::temp_directory_path() / ("taman-family-page-" + std::to_string(getpid()));
    fs::remove_all(family_);
    FamilyVoices::SetFolder(family_);
    w.platform().openMicrophone = [this](std::string& why) -> std::unique_ptr<AudioInput> {
      ++opened_;
      if (!microphone_) {
        why = "none here";
        return nullptr;
      }
      return std::make_unique<FakeMicrophone>();
    };
    // Two decks' buttons are enough to read counts; two slots a page.
    SceneObject& page = w.CreateObject("Page");
    for (int d = 0; d < 8; ++d) {
      SceneObject& deck = w.CreateObject("Deck" + std::to_string(d), &page);
      w.CreateObject("Title", &deck).AddComponent<Text>();
      w.CreateObject("Count", &deck).AddComponent<Text>();
      decks_.push_back(&deck);
    }
    for (int s = 0; s < 2; ++s) {
      SceneObject& slot = w.CreateObject("Slot" + std::to_string(s), &page);
      w.CreateObject("Label", &slot).AddComponent<Text>();
      slots_.push_back(&slot);
    }
    auto button = [&](const char* name) {
      SceneObject& b = w.CreateObject(name, &page);
      b.AddComponent<Button>();
      w.CreateObject("Label", &b).AddComponent<Text>();
      return Ref<SceneObject>(&b);
    };
    FamilyVoicePage& p = page.AddComponent<FamilyVoicePage>();
    for (SceneObject* d : decks_) p.deckButtons.emplace_back(d);
    for (SceneObject* s : slots_) p.clipButtons.emplace_back(s);
    p.textStatus = Ref<Text>(&w.CreateObject("Status", &page).AddComponent<Text>());
    p.textState = Ref<Text>(&w.CreateObject("State", &page).AddComponent<Text>());
    p.textPage = Ref<Text>(&w.CreateObject("PageNumber", &page).AddComponent<Text>());
    p.buttonRecord = button("Record");
    p.buttonPlayBack = button("PlayBack");
    p.buttonKeep = button("Keep");
    p.buttonDelete = button("Delete");
    page_ = &p;
    Steps(1);
  }
  void TearDown() override {
    FamilyVoices::SetFolder({});
    fs::remove_all(family_);
    fs::remove(ClipRoot() / "audio" / "narration" / "index.tsv");
  }
  std::string TextOf(SceneObject* o, int child) {
    return o->child(child)->GetComponent<Text>()->text;
  }
  std::string Status() { return page_->textStatus->text; }
  std::string State() { return page_->textState->text; }
  bool Enabled(const Ref<SceneObject>& b) { return b->GetComponent<Button>()->interactable; }
  const SoundSource& Player() { return *page_->object().GetComponent<SoundSource>(); }

  FamilyVoicePage* page_ = nullptr;
  std::vector<SceneObject*> decks_, slots_;
  fs::path family_;
  bool microphone_ = true;
  int opened_ = 0;
};

TEST_F(FamilyPage, ATakeEndsByItselfIsKeptOnlyWhenAskedAndCounts) {
  EXPECT_EQ(TextOf(decks_[0], 0), "Huruf Rumi");
  EXPECT_EQ(TextOf(decks_[0], 1), "0 / 1");
  EXPECT_EQ(TextOf(decks_[5], 1), "0 / 3") << "the words of the index; greetings are no deck's";
  // A Rumi letter shows itself beside its name; two Jawi letters said alike show their ids.
  EXPECT_EQ(TextOf(slots_[0], 0), "A (a)");
  page_->ShowDeck(1);
  EXPECT_EQ(TextOf(slots_[0], 0), "ha pedas");
  EXPECT_EQ(TextOf(slots_[1], 0), "ha");
  page_->ShowDeck(5);
  EXPECT_EQ(TextOf(slots_[0], 0), "bola");
  EXPECT_EQ(page_->textPage->text, "1 / 2");
  page_->SelectSlot(1);
  ASSERT_EQ(page_->selected()->id, "buku");
  EXPECT_EQ(opened_, 0) << "nothing listens before Record is pressed";
  EXPECT_FALSE(Enabled(page_->buttonKeep));

  page_->Record();
  EXPECT_EQ(opened_, 1);
  EXPECT_EQ(State(), "Sedang merakam");
  Steps(48);  // 49 reads of 0.1 s with the one at Record: just short of five seconds
  EXPECT_TRUE(page_->recorder().recording());
  Steps(1);
  EXPECT_FALSE(page_->recorder().recording()) << "stopped by itself at five seconds";
  EXPECT_EQ(State(), "Rakaman baru, belum disimpan");
  EXPECT_TRUE(Enabled(page_->buttonKeep));
  EXPECT_NEAR(page_->recorder().take().size() / double(kMicRate), 0.4 + 0.03, 0.002);
  EXPECT_FALSE(fs::exists(family_ / "kata" / "buku.wav")) << "not kept until Keep";

  page_->PlayBack();
  ASSERT_TRUE(Player().clip);
  EXPECT_EQ(Player().clip->frames(), page_->recorder().take().size()) << "the take is heard";

  page_->Keep();
  ASSERT_TRUE(fs::exists(family_ / "kata" / "buku.wav"));
  EXPECT_EQ(TextOf(decks_[5], 1), "1 / 3");
  EXPECT_EQ(State(), "Sudah dirakam");
  EXPECT_EQ(page_->buttonRecord->child(0)->GetComponent<Text>()->text, "Rakam lagi");
  page_->PlayBack();
  EXPECT_EQ(Player().clip->file(), family_ / "kata" / "buku.wav") << "the kept file is heard";

  // A take of another clip, left when a third is picked, is dropped and never written.
  page_->SelectSlot(0);
  page_->Record();
  Steps(60);
  page_->NextPage();
  EXPECT_EQ(page_->selected()->id, "ikan");
  EXPECT_FALSE(page_->recorder().hasTake());
  EXPECT_FALSE(fs::exists(family_ / "kata" / "bola.wav"));

  // Delete removes the kept file and the count follows.
  page_->PreviousPage();
  page_->SelectSlot(1);
  EXPECT_TRUE(Enabled(page_->buttonDelete));
  page_->Delete();
  EXPECT_FALSE(fs::exists(family_ / "kata" / "buku.wav"));
  EXPECT_EQ(TextOf(decks_[5], 1), "0 / 3");
  EXPECT_EQ(State(), "Belum dirakam");
}

TEST_F(FamilyPage, PressedAgainWhileRecordingTheTakeEndsThere) {
  page_->ShowDeck(5);
  page_->Record();
  Steps(9);  // one second heard: the tone and some silence after it
  page_->Record();
  EXPECT_FALSE(page_->recorder().recording());
  EXPECT_TRUE(page_->recorder().hasTake());
  EXPECT_EQ(opened_, 1);
}

TEST_F(FamilyPage, WithoutAMicrophoneTheStatusSaysSoAndTheRestWorks) {
  microphone_ = false;
  page_->ShowDeck(5);
  page_->SelectSlot(1);
  NewLog();
  page_->Record();
  EXPECT_EQ(Status(), "Tiada mikrofon: rakaman tidak dapat dibuat.");
  EXPECT_EQ(NewLog(), std::vector<std::string>{"keluarga: cannot record: none here"});
  EXPECT_FALSE(page_->recorder().recording());
  EXPECT_EQ(State(), "Belum dirakam");
  page_->PlayGenerated();
  ASSERT_TRUE(Player().clip);
  EXPECT_EQ(Player().clip->name(), "kata_buku");
  EXPECT_TRUE(Player().isPlaying());
  page_->NextPage();
  EXPECT_EQ(page_->selected()->id, "ikan");
}

}  // namespace
}  // namespace taman::audiotest
