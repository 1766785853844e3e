// SvgCheck: checks that a picture file is a self-contained SVG that librsvg draws at its declared
// size. The picture tests run it over every file under assets/pictures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace taman::test {

struct SvgReport {
  std::string error;  // empty when the file passed
  int width = 0;      // the declared size, in pixels
  int height = 0;
  long inkedPixels = 0;     // pixels with any coverage
  long colouredPixels = 0;  // well-covered pixels whose colour is not near black
};

// Renders the file into a surface of its declared size and measures what was drawn.
[[nodiscard]] SvgReport CheckSvgFile(const std::filesystem::path& file);

// What makes an SVG depend on something outside it or draw text itself; "" when nothing does.
[[nodiscard]] std::string FindForbiddenContent(const std::string& svgText);

// Every .svg under root, sorted, so test names are stable.
[[nodiscard]] std::vector<std::filesystem::path> ListSvgFiles(const std::filesystem::path& root);

// True when the file has an element with this id (a part a character animation moves).
[[nodiscard]] bool SvgHasPart(const std::filesystem::path& file, const std::string& id);

}  // namespace taman::test
