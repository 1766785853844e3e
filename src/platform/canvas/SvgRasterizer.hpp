// SvgRasterizer: draws SVG text into a PixelImage with librsvg (through cairo), for the page
// outlines and tracing guides the canvas keeps as pixel layers. The picture is fitted into the
// image with its proportions kept and centred, as librsvg lays a document into a viewport.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/canvas/PixelImage.hpp"

namespace taman {

class SvgRasterizer {
 public:
  // The document drawn at width x height; nullopt with `error` set when librsvg cannot read it
  // or the size is empty.
  [[nodiscard]] static std::optional<PixelImage> Rasterize(std::string_view svg, int width,
                                                           int height, std::string* error);
};

}  // namespace taman
