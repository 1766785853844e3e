/*
 * Describes the renderer's scene fields, rejects settings that cannot give a size, and derives the
 * drawn size from the explicit size or the picture.
 */
#include "platform/render/VectorRenderer.hpp"

#include "platform/FieldCodecs.hpp"

namespace taman {

void VectorRenderer::Describe(TypeBuilder<VectorRenderer>& t) {
  t.Field("picture", &VectorRenderer::picture);
  DescribeRenderer(t);
  t.Field("size", &VectorRenderer::size);
  t.Field("pixelsPerUnit", &VectorRenderer::pixelsPerUnit);
  t.Field("flipX", &VectorRenderer::flipX);
  t.Field("flipY", &VectorRenderer::flipY);
}
TAMAN_REGISTER_COMPONENT(VectorRenderer);

std::string VectorRenderer::CheckConfiguration() const {
  if (pixelsPerUnit <= 0) return "pixelsPerUnit must be above 0";
  if (size.x < 0 || size.y < 0) return "size must not be negative";
  return {};
}

Vector2 VectorRenderer::WorldSize() const noexcept {
  if (size.x > 0 && size.y > 0) return size;
  if (!picture || pixelsPerUnit <= 0) return {};
  const float w = picture->width(), h = picture->height();
  // For a 200 by 100 picture, size (4, 0) gives 4 * 100 / 200 = 2, so (4, 2). pixelsPerUnit
  // matters only when both sides are 0.
  if (size.x > 0) return {size.x, size.x * h / w};
  if (size.y > 0) return {size.y * w / h, size.y};
  return {w / pixelsPerUnit, h / pixelsPerUnit};
}

}  // namespace taman
