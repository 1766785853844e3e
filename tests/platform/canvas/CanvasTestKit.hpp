// Shared fixtures of the canvas tests: outline pictures drawn by librsvg, a scratch folder, and
// pixel helpers.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/PixelImage.hpp"
#include "platform/canvas/SvgRasterizer.hpp"

namespace taman::canvastest {

inline std::string RingSvg(int w, int h, float cx, float cy, float radius, float lineWidth) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
         std::to_string(h) + "'><circle cx='" + std::to_string(cx) + "' cy='" + std::to_string(cy) +
         "' r='" + std::to_string(radius) + "' fill='none' stroke='#202020' stroke-width='" +
         std::to_string(lineWidth) + "'/></svg>";
}

inline std::shared_ptr<const PixelImage> Draw(const std::string& svg, int w, int h) {
  std::string error;
  auto image = SvgRasterizer::Rasterize(svg, w, h, &error);
  if (!image) return nullptr;
  return std::make_shared<const PixelImage>(std::move(*image));
}

// A canvas of `page` on an object of its own, 80 page pixels to a world unit; `settings`, when
// given, receives its line settings.
inline ColoringCanvas& MakeCanvas(World& w, PageRef page, LineSettings** settings = nullptr) {
  SceneObject& o = w.CreateObject("Page");
  auto& ls = o.AddComponent<LineSettings>();
  auto& canvas = o.AddComponent<ColoringCanvas>();
  canvas.pixelsPerUnit = 80;
  canvas.defaultPage = std::move(page);
  canvas.lineSettings = &ls;
  if (settings) *settings = &ls;
  return canvas;
}

// A save of `canvas` as "page.png" with its thumbnail "page-thumb.png" in `dir`.
inline PaintingStore::Job JobFor(const PaintingCanvas& canvas, const std::filesystem::path& dir) {
  PaintingStore::Job job = PaintingStore::Job::Of(canvas);
  job.painting = dir / "page.png";
  job.thumbnail = dir / "page-thumb.png";
  return job;
}

inline float Distance(float x, float y, float cx, float cy) {
  return std::hypot(x + 0.5f - cx, y + 0.5f - cy);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "taman-canvas-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace taman::canvastest
