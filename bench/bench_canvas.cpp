// Costs of the colouring canvas on a 1200 x 1600 page with a drawn outline: a flood fill of most
// of the page (with its undo step), one stroke segment as a frame's pointer move makes it, an
// undo of a full-page step, composing the page for display, and saving a painting with its
// thumbnail (PNG encode, atomic write with fsync) as the save worker does it, with its parts,
// what the end of a stroke costs the frame with and without its journal record, and a fill while
// a save still holds the paint (which the canvas then copies).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PageScaler.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PaintingJournal.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/PngCodec.hpp"
#include "platform/canvas/SvgRasterizer.hpp"

namespace {

using namespace taman;
constexpr int kW = 1200, kH = 1600;

// A page outline much like a real one: a frame, a few shapes and some lines.
std::shared_ptr<const PixelImage> Outline() {
  const char* svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1200' height='1600'>"
      "<g fill='none' stroke='#222' stroke-width='9'>"
      "<rect x='30' y='30' width='1140' height='1540' rx='40'/>"
      "<circle cx='600' cy='520' r='260'/><circle cx='500' cy='470' r='40'/>"
      "<circle cx='700' cy='470' r='40'/><path d='M470 620 Q600 720 730 620'/>"
      "<path d='M300 1500 L420 980 L780 980 L900 1500'/><ellipse cx='600' cy='1240' rx='120' "
      "ry='80'/>"
      "</g></svg>";
  auto image = SvgRasterizer::Rasterize(svg, kW, kH, nullptr);
  return std::make_shared<const PixelImage>(std::move(*image));
}

const std::shared_ptr<const PixelImage>& SharedOutline() {
  static const auto outline = Outline();
  return outline;
}

void BM_FloodFillPage(benchmark::State& state) {
  PaintingCanvas canvas;
  canvas.Open(kW, kH, SharedOutline());
  int i = 0;
  for (auto _ : state) {
    // The background around the shapes: about two thirds of the page, a new colour each time.
    const bool ok = canvas.Fill(100, 100, {std::uint8_t(40 + i % 2 * 150), 120, 200, 255});
    benchmark::DoNotOptimize(ok);
    ++i;
  }
  state.counters["history_KiB"] = double(canvas.history().bytes()) / 1024;
}
BENCHMARK(BM_FloodFillPage)->Unit(benchmark::kMillisecond);

void BM_FloodFillBlankPage(benchmark::State& state) {
  PaintingCanvas canvas;
  canvas.Open(kW, kH);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        canvas.Fill(600, 800, {std::uint8_t(40 + i % 2 * 150), 120, 200, 255}));
    ++i;
  }
}
BENCHMARK(BM_FloodFillBlankPage)->Unit(benchmark::kMillisecond);

void BM_StrokeSegment(benchmark::State& state) {
  const float scale = float(state.range(0));
  PaintingCanvas canvas;
  canvas.Open(kW, kH, SharedOutline());
  const Brush& brush = *Brush::Preset(state.range(1) ? "Crayon" : "Round Brush");
  float angle = 0;
  auto at = [](float a) { return Vector2{600 + 450 * std::cos(a), 800 + 450 * std::sin(a)}; };
  canvas.BeginStroke(at(0), brush, scale, {200, 30, 30, 255});
  int n = 0;
  for (auto _ : state) {
    angle += 30.0f / 450.0f;  // 30 pixels a frame: a brisk movement at 60 frames a second
    canvas.StrokeTo(at(angle));
    if (++n % 200 == 0) {  // a stroke a child makes is a few hundred frames at most
      state.PauseTiming();
      canvas.EndStroke();
      canvas.BeginStroke(at(angle), brush, scale, {200, 30, 30, 255});
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_StrokeSegment)
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_UndoFullPageStep(benchmark::State& state) {
  PaintingCanvas canvas;
  canvas.Open(kW, kH, SharedOutline());
  for (int i = 0; i < 30; ++i) canvas.Fill(100, 100, {std::uint8_t(i * 8), 120, 200, 255});
  for (auto _ : state) {
    if (!canvas.HasUndo()) {
      state.PauseTiming();
      while (canvas.Redo()) {
      }
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(canvas.Undo());
  }
}
BENCHMARK(BM_UndoFullPageStep)->Unit(benchmark::kMillisecond);

void BM_ComposePage(benchmark::State& state) {
  PaintingCanvas canvas;
  canvas.Open(kW, kH, SharedOutline());
  canvas.Fill(10, 10, {40, 120, 200, 255});
  PixelImage out(kW, kH);
  for (auto _ : state) {
    PaintingCanvas::Compose(out, canvas.paint(), nullptr, canvas.outline().get(),
                            canvas.paperColor(), out.bounds());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposePage)->Unit(benchmark::kMillisecond);

// A painting a child might leave: three fills and a dozen strokes.
PaintingCanvas& Painted() {
  static PaintingCanvas canvas;
  static bool done = false;
  if (!done) {
    canvas.Open(kW, kH, SharedOutline());
    canvas.Fill(10, 10, {120, 200, 250, 255});
    canvas.Fill(600, 300, {250, 200, 40, 255});
    canvas.Fill(600, 1400, {230, 80, 60, 255});
    for (int i = 0; i < 12; ++i) {
      canvas.BeginStroke({100.0f + i * 80, 200}, *Brush::Preset(i % 2 ? "Crayon" : "Round Brush"),
                         2.0f, {std::uint8_t(i * 20), 90, 160, 255});
      for (int k = 1; k < 20; ++k)
        canvas.StrokeTo({100.0f + i * 80 + 30 * std::sin(k * 0.7f), 200.0f + k * 60});
      canvas.EndStroke();
    }
    done = true;
  }
  return canvas;
}

// The page drawn whole at the size it is shown (as a new texture is), from the painting above or
// (fresh:1) a page just opened with nothing painted; 465 x 620 is its size in a 1280 x 720
// window, 711 x 948 in 1920 x 1080.
void BM_ShowPage(benchmark::State& state) {
  const int w = int(state.range(0)), h = w * 4 / 3;
  PaintingCanvas fresh;
  fresh.Open(kW, kH, SharedOutline());
  const PaintingCanvas& canvas = state.range(1) ? fresh : Painted();
  PageScaler scaler;
  scaler.Reset(kW, kH, w, h);
  std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
  for (auto _ : state) {
    scaler.Draw(canvas, scaler.shownBounds(), out.data(), std::size_t(w));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShowPage)
    ->ArgNames({"width", "fresh"})
    ->Args({465, 0})
    ->Args({465, 1})
    ->Args({711, 0})
    ->Unit(benchmark::kMillisecond);

void BM_SavePaintingAndThumbnail(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("taman-bench-canvas-" + std::to_string(::getpid()));
  PaintingCanvas& canvas = Painted();
  PaintingStore::Job job;
  job.painting = dir / "page.png";
  job.thumbnail = dir / "page-thumb.png";
  job.paint = std::make_shared<const PixelImage>(canvas.paint());
  job.outline = canvas.outline();
  for (auto _ : state) {
    std::string error;
    if (!PaintingStore::SaveNow(job, &error)) state.SkipWithError(error.c_str());
  }
  state.counters["painting_KiB"] = double(std::filesystem::file_size(job.painting)) / 1024;
  state.counters["thumbnail_KiB"] = double(std::filesystem::file_size(job.thumbnail)) / 1024;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavePaintingAndThumbnail)->Unit(benchmark::kMillisecond);

// The parts of a save without the disk: the painting's PNG and the thumbnail's picture and PNG.
void BM_EncodePainting(benchmark::State& state) {
  PaintingCanvas& canvas = Painted();
  for (auto _ : state)
    benchmark::DoNotOptimize(PngCodec::Encode(canvas.paint(), PngCodec::Channels::Rgba, nullptr));
}
BENCHMARK(BM_EncodePainting)->Unit(benchmark::kMillisecond);

void BM_MakeThumbnail(benchmark::State& state) {
  PaintingCanvas& canvas = Painted();
  PaintingStore::Job job;
  job.paint = std::make_shared<const PixelImage>(canvas.paint());
  job.outline = canvas.outline();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        PngCodec::Encode(PaintingStore::Thumbnail(job), PngCodec::Channels::Rgb, nullptr));
}
BENCHMARK(BM_MakeThumbnail)->Unit(benchmark::kMillisecond);

// What the end of a stroke costs the frame: the stroke's last segment and undo step, the save's
// job (which shares the paint, no copy) and, with journal:1, the append of its changed tiles to
// the painting's journal (journal:0 is the cost without it). The journal's fdatasync runs on its
// own thread; sync_ms is how long after the append the record is on the disk. Each stroke is
// 20 frames of 30 pixels with the round brush at scale 2.5, a new colour each time; the journal
// is emptied between strokes as a landed save does.
void BM_StrokeEnd(benchmark::State& state) {
  const bool journal = state.range(0) != 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("taman-bench-journal-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  PaintingJournal file(dir / "page.png.journal");
  PaintingCanvas canvas;
  canvas.Open(kW, kH, SharedOutline());
  const Brush& brush = *Brush::Preset("Round Brush");
  int n = 0;
  std::uint64_t recordBytes = 0;
  double syncSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const float y = 100.0f + float(n % 50) * 28, x0 = 100.0f + float(n % 7) * 20;
    canvas.BeginStroke({x0, y}, brush, 2.5f, {std::uint8_t(n * 37), 90, 160, 255});
    for (int k = 1; k < 20; ++k) canvas.StrokeTo({x0 + 30.0f * k, y + 8 * std::sin(k * 0.5f)});
    ++n;
    state.ResumeTiming();
    canvas.EndStroke();
    if (journal) {
      std::string error;
      if (!file.Append(canvas.paint(), canvas.TakeUnjournalled(), &error))
        state.SkipWithError(error.c_str());
    }
    PaintingStore::Job job = PaintingStore::Job::Of(canvas);
    benchmark::DoNotOptimize(job);
    state.PauseTiming();
    job = {};  // the save is done before the next stroke
    const auto appended = std::chrono::steady_clock::now();
    file.Sync();
    syncSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - appended).count();
    recordBytes += file.bytes();
    file.Covered(file.newest());
    if (!journal) (void)canvas.TakeUnjournalled();
    state.ResumeTiming();
  }
  state.counters["record_KiB"] = double(recordBytes) / 1024 / double(std::max(n, 1));
  state.counters["sync_ms"] = syncSeconds * 1000 / double(std::max(n, 1));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StrokeEnd)->ArgName("journal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a finished stroke costs the frame: the save's job, which shares the paint.
void BM_QueueSave(benchmark::State& state) {
  PaintingCanvas& canvas = Painted();
  for (auto _ : state) {
    PaintingStore::Job job = PaintingStore::Job::Of(canvas);
    benchmark::DoNotOptimize(job);
  }
}
BENCHMARK(BM_QueueSave)->Unit(benchmark::kMicrosecond);

// A fill while a save still holds the paint: the canvas copies the paint first.
void BM_FillWhileSaving(benchmark::State& state) {
  PaintingCanvas canvas;
  canvas.Open(kW, kH, SharedOutline());
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PaintingStore::Job job = PaintingStore::Job::Of(canvas);
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        canvas.Fill(100, 100, {std::uint8_t(40 + i++ % 2 * 150), 120, 200, 255}));
    state.PauseTiming();
    job = {};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillWhileSaving)->Unit(benchmark::kMillisecond);

}  // namespace
