/*
 * Loads scenes from JSON text whose component fields name audio files, and checks the clips that
 * arrive in those fields or the error that refuses the scene. The fixture writes one good and one
 * broken WAV file under a temporary folder, which Options makes the world's assets root. Each test
 * then builds a World, writes and loads its scene through Load, and looks up the component or the
 * error text in that world.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "WavBytes.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {
namespace {

using test::WavBytes;

// A component holding a list of clips, as the app's players do.
class ClipListProbe : public Component {
 public:
  static void Describe(TypeBuilder<ClipListProbe>& t) { t.Field("clips", &ClipListProbe::clips); }
  std::vector<AudioClipRef> clips;
};
// The scenes below name this type in their JSON, so it has to be registered before they load.
TAMAN_REGISTER_COMPONENT(ClipListProbe);

class ClipFieldTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent runs apart. Tests within one process share the path, so
    // TearDown must clear it for the next.
    root_ =
        std::filesystem::temp_directory_path() / ("taman_clipfield_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "audio");
    std::filesystem::create_directories(root_ / "scenes");
    // One channel of 16-bit samples is 2 bytes a frame: 8000 bytes are 4000 frames, half a second
    // at 8000 Hz.
    const auto bytes = WavBytes()
                           .Chunk("fmt ", WavBytes::Fmt(1, 1, 8000, 16))
                           .Chunk("data", std::vector<std::uint8_t>(8000, 0))  // 0.5 s
                           .Bytes();
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a test can read it.
    std::ofstream(root_ / "audio/tune.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream(root_ / "audio/broken.wav") << "RIFF";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  bool Load(World& w, const std::string& json) {
    const auto file = root_ / "scenes/test.json";
    // Each call overwrites the same scene file, and the temporary stream closes it before LoadFile
    // opens it.
    std::ofstream(file) << json;
    return w.scenes().LoadFile(file, "test");
  }
  World::Options Options() {
    World::Options o;
    o.assetsRoot = root_.string();
    return o;
  }

  std::filesystem::path root_;
};

TEST_F(ClipFieldTest, SceneConfiguresASourceThatPlaysOnAwake) {
  World w(Options());
  ASSERT_TRUE(Load(w, R"({"objects": [{"name": "Music", "components": [
      {"type": "SoundSource", "clip": "audio/tune.wav", "volume": 0.25, "loop": true,
       "playOnAwake": true}]}]})"))
      << w.scenes().lastError();
  auto* s = w.FindObjectOfType<SoundSource>();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->clip);
  EXPECT_EQ(s->clip->name(), "tune");
  EXPECT_FLOAT_EQ(s->clip->length(), 0.5f);
  EXPECT_FLOAT_EQ(s->volume, 0.25f);
  EXPECT_TRUE(s->loop);
  EXPECT_TRUE(s->isPlaying());
  // 45 steps of 1/60 s are 0.75 s; less one lap of 0.5 s, the position is 0.25. No Play() is
  // called, so the start comes from playOnAwake.
  for (int i = 0; i < 45; ++i) w.Step(1.0f / 60);
  EXPECT_TRUE(s->isPlaying());  // looped past its length
  EXPECT_NEAR(s->time(), 0.25, 1e-5);
}

TEST_F(ClipFieldTest, ArraysOfClipsShareTheLoadedAsset) {
  World w(Options());
  ASSERT_TRUE(Load(w, R"({"objects": [{"name": "Player", "components": [
      {"type": "ClipListProbe", "clips": ["audio/tune.wav", null, "audio/tune.wav"]},
      {"type": "SoundSource", "clip": null}]}]})"))
      << w.scenes().lastError();
  auto* p = w.FindObjectOfType<ClipListProbe>();
  ASSERT_TRUE(p);
  // A null element keeps its place as an empty ref instead of being dropped, so the indices match
  // the JSON.
  ASSERT_EQ(p->clips.size(), 3u);
  EXPECT_TRUE(p->clips[0]);
  EXPECT_FALSE(p->clips[1]);
  EXPECT_EQ(p->clips[0], p->clips[2]);
  EXPECT_FALSE(w.FindObjectOfType<SoundSource>()->clip);
}

TEST_F(ClipFieldTest, BadClipFieldsRefuseTheSceneNamingThePath) {
  struct Case {
    // Raw JSON pasted into the scene text: paths bring their own quotes, while 5 stays a number.
    const char* value;
    std::vector<const char*> says;
  } cases[] = {
      {R"("audio/missing.wav")", {"audio/missing.wav", "no file"}},
      {R"("audio/broken.wav")", {"audio/broken.wav", "not a WAV file"}},
      {"5", {"expected an audio clip path or null"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    World w(Options());
    EXPECT_FALSE(Load(w, std::string(R"({"objects": [{"name": "M", "components": [)") +
                             R"({"type": "SoundSource", "clip": )" + c.value + "}]}]}"));
    const std::string& error = w.scenes().lastError();
    for (const char* part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_NE(error.find("clip"), std::string::npos) << error;  // the JSON path of the field
    // A refused scene must not leave a half-configured source registered with the audio system.
    EXPECT_EQ(w.audio().sourceCount(), 0u);
  }
}

}  // namespace
}  // namespace taman
