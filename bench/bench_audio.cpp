// Audio costs per frame: advancing sources, mixing a device buffer, decoding a clip; and what a
// deck's clips and pictures hold in memory before any is played or drawn.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/render/VectorPicture.hpp"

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

// A 16-bit PCM WAV image of `frames` frames.
std::vector<std::uint8_t> Wav16(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames) {
  std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0,   0,  0, 0, 'W', 'A', 'V',
                                 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,   1,   0};
  auto put = [&b](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const std::uint32_t align = 2u * channels;
  put(channels, 2);
  put(rate, 4);
  put(rate * align, 4);
  put(align, 2);
  put(16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  const std::uint32_t size = frames * align;
  put(size, 4);
  for (std::uint32_t i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(i * 7));
  return b;
}

// Decoding a 3 s 16-bit stereo 44.1 kHz WAV held in memory.
void BM_DecodeWav16Stereo(benchmark::State& state) {
  const std::vector<std::uint8_t> b = Wav16(44100, 2, 44100 * 3);
  const auto size = static_cast<std::int64_t>(b.size() - 44);
  for (auto _ : state) {
    auto clip = AudioClip::Decode(b, "bench.wav", nullptr);
    benchmark::DoNotOptimize(clip.get());
  }
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_DecodeWav16Stereo);

// A narration clip as the build makes them (22.05 kHz mono 16-bit, 1.5 s) in a file: loading
// reads its header only; the first play reads and decodes its samples, in the frame it starts.
class ClipFile {
 public:
  ClipFile() {
    const std::vector<std::uint8_t> b = Wav16(22050, 1, 22050 * 3 / 2);
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  ~ClipFile() { std::filesystem::remove(path_); }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("taman-bench-clip-" + std::to_string(::getpid()) + ".wav");
};

void BM_LoadClipHeader(benchmark::State& state) {
  const ClipFile file;
  for (auto _ : state) {
    auto clip = AudioClip::Load(file.path(), nullptr);
    benchmark::DoNotOptimize(clip.get());
  }
}
BENCHMARK(BM_LoadClipHeader);

void BM_FirstPlayDecode(benchmark::State& state) {
  const ClipFile file;
  for (auto _ : state) {
    state.PauseTiming();
    auto clip = AudioClip::Load(file.path(), nullptr);
    state.ResumeTiming();
    auto samples = clip->Decoded();
    benchmark::DoNotOptimize(samples.get());
    state.PauseTiming();
    samples.reset();
    clip.reset();  // leaves the cache, so the next round decodes again
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPlayDecode);

// A word deck's files laid out as the build lays them out: a narration clip (0.8 s, 22.05 kHz
// mono) and a picture of about a kilobyte per word.
class DeckFolder {
 public:
  explicit DeckFolder(int words) {
    namespace fs = std::filesystem;
    fs::create_directories(root_ / "audio/narration/Tamsa");
    fs::create_directories(root_ / "pictures/words");
    const std::vector<std::uint8_t> wav = Wav16(22050, 1, 22050 * 4 / 5);
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256">)";
    while (svg.size() < 1000) svg += R"(<circle cx="128" cy="128" r="96" fill="#ffcc00"/>)";
    svg += "</svg>";
    for (int i = 0; i < words; ++i) {
      std::ofstream(root_ / ClipOf(i), std::ios::binary)
          .write(reinterpret_cast<const char*>(wav.data()),
                 static_cast<std::streamsize>(wav.size()));
      std::ofstream(root_ / PictureOf(i)) << svg;
    }
  }
  ~DeckFolder() { std::filesystem::remove_all(root_); }
  DeckFolder(const DeckFolder&) = delete;
  DeckFolder& operator=(const DeckFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  static std::string ClipOf(int i) {
    return "audio/narration/Tamsa/kata_perkataan" + std::to_string(i) + ".wav";
  }
  static std::string PictureOf(int i) {
    return "pictures/words/perkataan" + std::to_string(i) + ".svg";
  }

 private:
  std::filesystem::path root_ =
      std::filesystem::temp_directory_path() / ("taman-bench-deck-" + std::to_string(::getpid()));
};

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Heap bytes a scene holds per clip and per picture it names, through the asset cache, before
// any is played or drawn (the counters; the time is the loading).
void BM_DeckAssetsHeld(benchmark::State& state) {
  const int words = static_cast<int>(state.range(0));
  const DeckFolder folder(words);
  double clipBytes = 0, pictureBytes = 0;
  for (auto _ : state) {
    Assets assets({folder.root()});
    std::vector<AudioClipRef> clips;
    std::vector<VectorPictureRef> pictures;
    clips.reserve(static_cast<std::size_t>(words));
    pictures.reserve(static_cast<std::size_t>(words));
    const std::size_t start = HeapInUse();
    for (int i = 0; i < words; ++i)
      clips.push_back(assets.Load<AudioClip>(DeckFolder::ClipOf(i), nullptr));
    const std::size_t withClips = HeapInUse();
    for (int i = 0; i < words; ++i)
      pictures.push_back(assets.Load<VectorPicture>(DeckFolder::PictureOf(i), nullptr));
    const std::size_t withPictures = HeapInUse();
    if (!clips.back() || !pictures.back()) state.SkipWithError("the deck's files did not load");
    clipBytes = static_cast<double>(withClips - start) / words;
    pictureBytes = static_cast<double>(withPictures - withClips) / words;
  }
  state.counters["clip_bytes"] = clipBytes;
  state.counters["picture_bytes"] = pictureBytes;
}
BENCHMARK(BM_DeckAssetsHeld)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
