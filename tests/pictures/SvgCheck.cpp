/*
 * Decides whether an SVG stands on its own and measures what it draws. CheckSvgFile searches the
 * raw text for forbidden content first and only then hands the file to librsvg, which draws it
 * onto an off-screen cairo surface whose pixels are counted. An early failure fills the report's
 * error and returns with the pixel counts still zero. The handle, surface and context are C
 * objects without destructors, so a new early return must release those created by then.
 */
#include "SvgCheck.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace taman::test {
namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened gives an empty string just as an empty file does, which is why
  // CheckSvgFile has one message for both.
  s << in.rdbuf();
  return s.str();
}

// A reference is local when it points at an id in the same file.
bool IsLocal(const std::string& text, std::size_t valueStart) {
  // A value cut off by the end of the text counts as not local.
  return valueStart < text.size() && text[valueStart] == '#';
}

// Takes ownership of the error: the message is copied before the free, and the caller's pointer
// must not be used afterwards.
std::string TakeError(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

}  // namespace

std::string FindForbiddenContent(const std::string& text) {
  // A plain substring search, so "<text" also catches "<textPath". tag + 1 drops the "<" from the
  // message.
  for (const char* tag : {"<text", "<image", "<foreignObject", "<script", "<tspan"})
    if (text.find(tag) != std::string::npos) return std::string("has a ") + (tag + 1) + " element";
  if (text.find("@import") != std::string::npos) return "imports a style sheet";
  // Both patterns are 6 characters long, so at + 6 is the first character of the value. They also
  // match the tail of xlink:href.
  for (const char* attr : {"href=\"", "href='"}) {
    for (auto at = text.find(attr); at != std::string::npos; at = text.find(attr, at + 1))
      if (!IsLocal(text, at + 6)) return "refers to another file (" + text.substr(at, 40) + ")";
  }
  for (auto at = text.find("url("); at != std::string::npos; at = text.find("url(", at + 1))
    if (!IsLocal(text, at + 4)) return "refers to another file (" + text.substr(at, 40) + ")";
  return {};
}

SvgReport CheckSvgFile(const std::filesystem::path& file) {
  SvgReport report;
  const std::string text = ReadText(file);
  if (text.empty()) {
    report.error = "empty or unreadable";
    return report;
  }
  if (std::string forbidden = FindForbiddenContent(text); !forbidden.empty()) {
    report.error = forbidden;
    return report;
  }

  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
  if (!handle) {
    report.error = "librsvg refused it: " + TakeError(error);
    return report;
  }

  // The declared size: width and height in absolute units, else the viewBox.
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height,
                                         &hasViewBox, &viewBox);
    if (hasViewBox) {
      w = viewBox.width;
      h = viewBox.height;
    }
  }
  // A size of 0.4 rounds to 0 and is refused below, while 0.5 becomes one pixel.
  report.width = int(std::lround(w));
  report.height = int(std::lround(h));
  if (report.width <= 0 || report.height <= 0) {
    report.error = "declares no size (width/height or viewBox)";
    g_object_unref(handle);
    return report;
  }

  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, report.width, report.height);
  // cairo hands back a surface in an error state rather than null, so its status has to be asked;
  // destroying such a surface is still valid.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    report.error =
        "no surface of " + std::to_string(report.width) + "x" + std::to_string(report.height);
  } else {
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, w, h};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error))
      report.error = "librsvg could not draw it: " + TakeError(error);
    cairo_destroy(cr);
    // cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);

    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < report.height; ++y) {
      // Rows are stride bytes apart, which may be more than width * 4, so each row start is
      // computed in bytes.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
      for (int x = 0; x < report.width; ++x) {
        const std::uint32_t p = row[x];
        const unsigned a = p >> 24;
        if (a == 0) continue;
        ++report.inkedPixels;
        // Premultiplied: un-premultiply before judging the colour.
        const unsigned brightest = std::max({(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff});
        // With a = 200 and brightest = 60, 60 * 255 / 200 = 76, which counts as coloured although
        // the stored 60 would not. The alpha test comes first, so faint edge pixels, whose colour
        // is imprecise, are left out.
        if (a > 128 && brightest * 255 / a > 64) ++report.colouredPixels;
      }
    }
  }
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return report;
}

std::vector<std::filesystem::path> ListSvgFiles(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(root)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".svg")
      files.push_back(entry.path());
  // Directory iteration has no specified order, hence the sort.
  std::sort(files.begin(), files.end());
  return files;
}

bool SvgHasPart(const std::filesystem::path& file, const std::string& id) {
  RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), nullptr);
  if (!handle) return false;
  // librsvg expects the id with its leading "#".
  const bool has = rsvg_handle_has_sub(handle, ("#" + id).c_str());
  g_object_unref(handle);
  return has;
}

}  // namespace taman::test
