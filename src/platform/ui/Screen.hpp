// Screen: the window's size in pixels, and whether it is full screen. The front end reports the
// real size with SetSize; the app asks for another mode with SetResolution, which the front end
// applies when it sees revision() change.
#pragma once

#include <cstdint>

namespace taman {

class Screen {
 public:
  Screen(int width, int height) : width_(width), height_(height) {}
  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] bool fullScreen() const noexcept { return fullScreen_; }
  // Counts requested changes of size or mode, so the front end knows when to act.
  [[nodiscard]] std::uint64_t revision() const noexcept { return revision_; }

  void SetSize(int width, int height) noexcept {
    width_ = width;
    height_ = height;
  }
  void SetResolution(int width, int height, bool fullScreen) noexcept {
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
    ++revision_;
  }
  void SetFullScreen(bool fullScreen) noexcept { SetResolution(width_, height_, fullScreen); }

 private:
  int width_;
  int height_;
  bool fullScreen_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace taman
