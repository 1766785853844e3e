// The rasters of the last start: the first frame drawn from them is the frame drawn afresh, and a
// cache file that is damaged, foreign or stale is thrown away whole (then written anew).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "Headless.hpp"
#include "frontend/StartRasters.hpp"
#include "platform/canvas/RsvgLibrary.hpp"

namespace taman {
namespace {

namespace fs = std::filesystem;

struct Scratch {
  explicit Scratch(const std::string& name) : dir(testing::OutputDir() / ("start-" + name)) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(source) << "the binary";
  }
  ~Scratch() { fs::remove_all(dir); }
  fs::path dir;
  fs::path file = dir / "cache" / "start-rasters";
  fs::path source = dir / "source";
};

std::vector<Uint32> Frame(StartRasters* store, std::size_t* missed = nullptr) {
  StartRasters::SetActive(store);
  testing::Headless h(7, 640, 360);
  EXPECT_TRUE(h.loaded);
  EXPECT_TRUE(h.backend.Present(h.world));
  StartRasters::SetActive(nullptr);
  if (missed && store) *missed = store->missed();
  SDL_Surface* s = h.backend.surface();
  std::vector<Uint32> pixels;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) pixels.push_back(testing::PixelAt(s, x, y));
  return pixels;
}

TEST(StartRasters, TheFirstFrameFromKeptRastersIsTheFrameDrawnAfresh) {
  Scratch scratch("same");
  const std::vector<Uint32> fresh = Frame(nullptr);
  std::size_t missed = 0;
  {
    StartRasters cold(scratch.file, {scratch.source});
    EXPECT_FALSE(cold.loaded());
    EXPECT_EQ(Frame(&cold, &missed), fresh) << "a start with no cache draws as before";
    EXPECT_GT(missed, 1u) << "the gallery's pictures and texts were made";
  }  // waits for the file to be written
  ASSERT_TRUE(fs::exists(scratch.file));
  const auto written = fs::last_write_time(scratch.file);
  // Open for no time: it lets go after the first frame.
  StartRasters warm(scratch.file, {scratch.source}, std::chrono::milliseconds(0));
  ASSERT_TRUE(warm.loaded()) << warm.rejected();
  EXPECT_EQ(warm.loadedCount(), missed);
  EXPECT_EQ(Frame(&warm, &missed), fresh) << "drawn from the kept rasters";
  EXPECT_EQ(missed, 0u) << "nothing was rasterised or shaped";
  EXPECT_FALSE(warm.open());
  EXPECT_FALSE(warm.Find(1, *std::make_unique<StartRasters::Raster>())) << "let go after a frame";
  EXPECT_EQ(fs::last_write_time(scratch.file), written)
      << "a start that missed nothing writes nothing";
}

// Keeps a w x h raster of one ARGB colour under `key`, as the front end keeps what it made.
void KeepFilled(StartRasters& store, std::uint64_t key, int w, int h, std::uint32_t argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  store.Keep(key, s);
  SDL_FreeSurface(s);
}

// A file of two rasters, as a run writes it.
std::vector<std::uint64_t> GoodFile(const Scratch& scratch) {
  {
    StartRasters store(scratch.file, {scratch.source});
    for (int i = 0; i < 2; ++i) {
      KeepFilled(store, 10 + i, 3 + i, 2, 0x80402010u + i);
    }
    store.Finish();
  }
  std::ifstream in(scratch.file, std::ios::binary);
  std::vector<std::uint64_t> words(fs::file_size(scratch.file) / 8);
  in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(words.size() * 8));
  return words;
}

void Rehash(std::vector<std::uint64_t>& w) {
  w.back() = StartRasters::Hash(w.data(), (w.size() - 1) * 8);
}

TEST(StartRasters, ABrokenFileIsThrownAwayWholeAndWrittenAnew) {
  // The width of the first raster (key 10, 3 x 2 pixels), after the sources the file names.
  const auto firstWidth = [](const std::vector<std::uint64_t>& w) {
    for (std::size_t i = 3; i + 2 < w.size(); ++i)
      if (w[i] == 10 && w[i + 1] == 3 && w[i + 2] == 2) return i + 1;
    ADD_FAILURE() << "no first raster";
    return std::size_t{0};
  };
  struct Case {
    const char* name;
    const char* why;  // the reason the store gives; "" for no file of ours at all
    std::function<void(std::vector<std::uint64_t>&, Scratch&)> spoil;
    std::vector<fs::path> extraSources = {};
    bool rawBytes = false;  // spoil writes the file itself
  };
  const std::vector<Case> cases = {
      {"empty", "wrong size", [](auto& w, auto&) { w.clear(); }},
      {"cut inside a word",
       "wrong size",
       [](auto&, Scratch& s) { fs::resize_file(s.file, fs::file_size(s.file) - 3); },
       {},
       true},
      {"cut at a word", "damaged", [](auto& w, auto&) { w.resize(w.size() - 2); }},
      {"a pixel changed", "damaged", [](auto& w, auto&) { w[w.size() - 2] ^= 0x100; }},
      {"another layout", "foreign",
       [](auto& w, auto&) {
         ++w[0];
         Rehash(w);
       }},
      {"more rasters than it holds", "truncated",
       [](auto& w, auto&) {
         w[2] = 3;
         Rehash(w);
       }},
      {"fewer rasters than it holds", "foreign",
       [](auto& w, auto&) {
         w[2] = 1;
         Rehash(w);
       }},
      {"an absurd width", "foreign",
       [&](auto& w, auto&) {
         w[firstWidth(w)] = 1u << 20;
         Rehash(w);
       }},
      {"a width past the end", "truncated",
       [&](auto& w, auto&) {
         w[firstWidth(w)] = 4000;
         Rehash(w);
       }},
      {"an absurd source count", "foreign",
       [](auto& w, auto&) {
         w[1] = ~0ull;
         Rehash(w);
       }},
      {"a source changed since", "stale",
       [](auto&, Scratch& s) { std::ofstream(s.source, std::ios::app) << "!"; }},
      {"a source gone", "stale", [](auto&, Scratch& s) { fs::remove(s.source); }},
      {"made by another binary", "stale", [](auto&, auto&) {}, {"/proc/self/exe"}},
      {"a folder in its place",
       "",
       [](auto&, Scratch& s) {
         fs::remove(s.file);
         fs::create_directories(s.file / "x");
       },
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch("broken");
    std::vector<std::uint64_t> words = GoodFile(scratch);
    ASSERT_GT(words.size(), 8u);
    c.spoil(words, scratch);
    if (!c.rawBytes) {
      std::ofstream out(scratch.file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(words.data()),
                static_cast<std::streamsize>(words.size() * 8));
    }
    std::ofstream(scratch.source, std::ios::app);  // a gone source comes back, changed
    std::vector<fs::path> sources{scratch.source};
    sources.insert(sources.end(), c.extraSources.begin(), c.extraSources.end());
    {
      StartRasters store(scratch.file, sources);
      EXPECT_FALSE(store.loaded());
      EXPECT_EQ(store.rejected(), c.why);
      EXPECT_EQ(store.loadedCount(), 0u);
      StartRasters::Raster r;
      EXPECT_FALSE(store.Find(10, r));
      KeepFilled(store, 10, 5, 4, 0xff00ff00u);
      store.Finish();
    }
    if (fs::is_directory(scratch.file)) continue;  // nothing can be written there; no harm done
    StartRasters again(scratch.file, sources);
    ASSERT_TRUE(again.loaded()) << again.rejected();
    StartRasters::Raster r;
    ASSERT_TRUE(again.Find(10, r));
    EXPECT_EQ(r.width, 5);
    EXPECT_EQ(r.height, 4);
    EXPECT_EQ(r.pixels[19], 0xff00ff00u);
  }
}

TEST(StartRasters, KeepsWhatItFoundWhenItWritesWhatItMissed) {
  Scratch scratch("merge");
  GoodFile(scratch);
  {
    StartRasters store(scratch.file, {scratch.source});
    ASSERT_TRUE(store.loaded()) << store.rejected();
    StartRasters::Raster r;
    ASSERT_TRUE(store.Find(11, r));  // used again; raster 10 is not
    KeepFilled(store, 12, 2, 2, 0x11223344u);
    store.Finish();
  }
  StartRasters next(scratch.file, {scratch.source});
  ASSERT_TRUE(next.loaded()) << next.rejected();
  EXPECT_EQ(next.loadedCount(), 3u) << "what the frame used, and the rest while it is small";
  StartRasters::Raster r;
  ASSERT_TRUE(next.Find(11, r));
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.pixels[7], 0x80402011u);
  ASSERT_TRUE(next.Find(12, r));
  EXPECT_EQ(r.pixels[3], 0x11223344u);
  ASSERT_TRUE(next.Find(10, r));
  EXPECT_EQ(r.pixels[5], 0x80402010u);
}

TEST(StartRasters, RastersTheLastStartDidNotUseGoWhenTheFileWouldGrowPastItsSize) {
  Scratch scratch("full");
  GoodFile(scratch);
  {
    StartRasters store(scratch.file, {scratch.source});
    ASSERT_TRUE(store.loaded()) << store.rejected();
    KeepFilled(store, 20, 1024, 1024, 0xff336699u);  // 4 MB: the whole of what a file holds
    store.Finish();
  }
  StartRasters next(scratch.file, {scratch.source});
  ASSERT_TRUE(next.loaded()) << next.rejected();
  EXPECT_EQ(next.loadedCount(), 1u);
  StartRasters::Raster r;
  ASSERT_TRUE(next.Find(20, r));
  EXPECT_EQ(r.pixels[1024 * 1024 - 1], 0xff336699u);
}

// Rasters made in the frames after the first, while the store is open, are found by the next
// start beside the first frame's; the store lets go once its time is up or what it used
// reaches its bound, and whatever a frame found stays readable until the next frame.
TEST(StartRasters, KeepsWhatTheFirstSecondsDrawWithinItsTimeAndBound) {
  Scratch scratch("open");
  GoodFile(scratch);
  {
    StartRasters store(scratch.file, {scratch.source}, std::chrono::hours(1));
    ASSERT_TRUE(store.loaded()) << store.rejected();
    StartRasters::Raster r;
    ASSERT_TRUE(store.Find(10, r));
    store.FrameDrawn();
    ASSERT_TRUE(store.open()) << "an hour is not up";
    ASSERT_TRUE(store.Find(11, r)) << "a later frame finds the file's rasters";
    EXPECT_EQ(r.pixels[7], 0x80402011u) << "read again after the frame let its pages go";
    KeepFilled(store, 12, 2, 2, 0x11223344u);  // a later frame's turn, say
    store.FrameDrawn();
    KeepFilled(store, 13, 1024, 1024, 0xff000001u);
    KeepFilled(store, 14, 1024, 1024, 0xff000002u);
    EXPECT_TRUE(store.open());
    store.FrameDrawn();
    EXPECT_FALSE(store.open()) << "8 MB of rasters used: the bound";
    KeepFilled(store, 15, 2, 2, 0xff000003u);  // after it let go: not kept
  }
  StartRasters next(scratch.file, {scratch.source});
  ASSERT_TRUE(next.loaded()) << next.rejected();
  StartRasters::Raster r;
  for (std::uint64_t key : {10, 11, 12, 13, 14}) EXPECT_TRUE(next.Find(key, r)) << key;
  EXPECT_FALSE(next.Find(15, r));
  ASSERT_TRUE(next.Find(14, r));
  EXPECT_EQ(r.pixels[1024 * 1024 - 1], 0xff000002u);

  // A store whose time is up lets go at its next frame, and a run that ends first writes.
  StartRasters brief(scratch.file, {scratch.source}, std::chrono::milliseconds(20));
  ASSERT_TRUE(brief.Find(12, r));
  brief.FrameDrawn();
  EXPECT_TRUE(brief.open());
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  brief.FrameDrawn();
  EXPECT_FALSE(brief.open());
  EXPECT_FALSE(brief.Find(12, r));
}

// What the first frames made is written a moment after them while the store stays open, and
// found from the file written from then on; what comes later is added when the store finishes.
TEST(StartRasters, WritesTheFirstFramesSoonAndTheRestWhenItFinishes) {
  Scratch scratch("soon");
  {
    StartRasters store(scratch.file, {scratch.source}, std::chrono::hours(1));
    KeepFilled(store, 30, 8, 8, 0xff102030u);
    store.FrameDrawn();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(scratch.file) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      store.FrameDrawn();
    }
    ASSERT_TRUE(fs::exists(scratch.file)) << "written while open";
    {
      StartRasters reader(scratch.file, {scratch.source});
      ASSERT_TRUE(reader.loaded()) << reader.rejected();
      EXPECT_EQ(reader.loadedCount(), 1u);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    store.FrameDrawn();  // takes the file written
    StartRasters::Raster r;
    ASSERT_TRUE(store.Find(30, r));
    EXPECT_EQ(r.pixels[63], 0xff102030u) << "from the file written";
    EXPECT_TRUE(store.open());
    KeepFilled(store, 31, 2, 2, 0xff405060u);
  }
  StartRasters next(scratch.file, {scratch.source});
  ASSERT_TRUE(next.loaded()) << next.rejected();
  StartRasters::Raster r;
  ASSERT_TRUE(next.Find(30, r));
  EXPECT_EQ(r.pixels[0], 0xff102030u);
  {
    // Ended while its first write is done but not yet taken, as a run stopped at once may be.
    StartRasters stopped(scratch.file, {scratch.source}, std::chrono::hours(1));
    KeepFilled(stopped, 32, 2, 2, 0xff708090u);
    stopped.FrameDrawn();  // the first frame: starts nothing yet
    stopped.FrameDrawn();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    stopped.FrameDrawn();  // starts the write
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_TRUE(next.Find(31, r));
  EXPECT_EQ(r.pixels[3], 0xff405060u);
}

TEST(RsvgLibrary, ALoadBegunOnAThreadIsSharedByEveryCaller) {
  RsvgLibrary::Preload();
  std::vector<const RsvgApi*> seen(4);
  std::vector<std::thread> threads;
  for (auto& s : seen) threads.emplace_back([&s] { s = RsvgLibrary::Get(); });
  for (auto& t : threads) t.join();
  std::string error;
  const RsvgApi* api = RsvgLibrary::Get(&error);
  ASSERT_NE(api, nullptr) << error;
  EXPECT_TRUE(RsvgLibrary::loaded());
  for (const RsvgApi* s : seen) EXPECT_EQ(s, api);
}

}  // namespace
}  // namespace taman
