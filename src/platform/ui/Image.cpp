/*
 * Registers the image's scene fields and works out where its picture is drawn: the whole
 * rectangle, or the largest centred part with the picture's proportions.
 */
#include "platform/ui/Image.hpp"

#include "platform/FieldCodecs.hpp"
#include "platform/canvas/PixelImage.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {

void Image::Describe(TypeBuilder<Image>& t) {
  DescribeCommon(t);
  t.Field("picture", &Image::picture);
  t.Field("preserveAspect", &Image::preserveAspect);
}
TAMAN_REGISTER_COMPONENT(Image);

Rect Image::DrawRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  const Rect area = rt->rect();
  if (!preserveAspect) return area;
  // Zero sizes are passed over here, as they give no usable ratio.
  if (rasterPicture && rasterPicture->width() > 0 && rasterPicture->height() > 0)
    return Fit(area, float(rasterPicture->width()) / float(rasterPicture->height()));
  if (!picture || picture->width() <= 0 || picture->height() <= 0) return area;
  return Fit(area, picture->width() / picture->height());
}

Rect Image::Fit(Rect area, float aspect) noexcept {
  if (aspect <= 0 || area.width <= 0 || area.height <= 0) return area;
  // Full width is tried first: aspect 1 in 200 x 100 gives 200 x 200, too tall, so it becomes 100
  // x 100, moved in by 50.
  float w = area.width, h = area.width / aspect;
  if (h > area.height) {
    h = area.height;
    w = h * aspect;
  }
  return {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
}

}  // namespace taman
