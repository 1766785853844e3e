#include "frontend/UiPainter.hpp"

#include <algorithm>
#include <map>
#include <regex>

#include "frontend/PaintContext.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

namespace {

// A rectangle of the object's local space mapped to the screen; canvas world space is pixels.
Quad MapRect(const PaintContext& ctx, const SceneObject& o, const Rect& r) {
  auto map = [&](float x, float y) {
    const Vector3 p = o.TransformPoint({x, y, 0});
    return ctx.ToSdl(p.x, p.y);
  };
  return {map(r.x, r.y + r.height), map(r.x + r.width, r.y + r.height), map(r.x, r.y)};
}

// Rich-text tags (<b>, <color=#fff>, <size=20>...) are not drawn; their contents are.
std::string StripTags(const std::string& text) {
  static const std::regex tag(R"(</?(b|i|color|size)(=[^>]*)?>)");
  return std::regex_replace(text, tag, "");
}

void PaintImage(PaintContext& ctx, const Image& image, Color color) {
  const Rect r = image.DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  const Quad q = MapRect(ctx, image.object(), r);
  if (image.rasterPicture) {
    ctx.out.Texture(ctx.rasters.Get(image.rasterPicture), q, color);
    return;
  }
  if (!image.picture) {
    // One that keeps a picture's proportions is a place for a picture: empty, it shows nothing
    // (not a white box over what lies under it). Others are plain tinted rectangles.
    if (!image.preserveAspect) ctx.out.Fill(q, color);
    return;
  }
  PaintPicture(ctx, image.picture, q, color);
}

void PaintLabel(PaintContext& ctx, const Text& text, Color color) {
  const RectTransform* rt = text.rectTransform();
  if (!rt || text.text.empty()) return;
  const Rect r = rt->rect();
  const std::string shown = text.richText ? StripTags(text.text) : text.text;
  const Quad frame = MapRect(ctx, text.object(), r);
  float size = static_cast<float>(text.fontSize);
  if (text.shrinkToFit && r.width > 0 && r.height > 0 && frame.width() > 0) {
    // The line's width at full size, from the same shaping the drawing uses.
    const float ppx = frame.width() / r.width, pixels = size * frame.height() / r.height;
    const int shaped = TextShaper::QuantizeSize(pixels);
    const TextCache::Shaped s =
        shaped > 0 ? ctx.texts.Get(shown, shaped, 0.5f, 0, 1) : TextCache::Shaped{};
    const float width = s.texture ? s.width * (pixels / static_cast<float>(shaped)) / ppx : 0;
    if (width > r.width) size = std::max(size * 0.5f, size * r.width / width * 0.97f);
  }
  PaintText(ctx, shown, size, text.lineSpacing, frame, r.width, r.height,
            HorizontalFraction(text.alignment), VerticalFractionFromTop(text.alignment),
            !text.shrinkToFit, color);
}

}  // namespace

void UiPainter::Paint(World& world, PaintContext& ctx) {
  Canvas::UpdateAllLayouts(world);
  // The tint of a control's state goes on the graphic it names.
  std::map<const Graphic*, Color> tints;
  for (Selectable* s : world.FindObjectsOfType<Selectable>())
    if (const Graphic* g = s->targetGraphic.get()) tints[g] = s->tint();
  for (Canvas* canvas : Canvas::RootCanvases(world)) {
    for (UIGraphic* g : canvas->GraphicsInDrawOrder()) {
      Color color = g->color;
      if (auto it = tints.find(g); it != tints.end()) color = Multiply(color, it->second);
      if (auto* image = dynamic_cast<Image*>(g))
        PaintImage(ctx, *image, color);
      else if (auto* text = dynamic_cast<Text*>(g))
        PaintLabel(ctx, *text, color);
    }
  }
}

}  // namespace taman
