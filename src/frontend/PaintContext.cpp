#include "frontend/PaintContext.hpp"

#include <algorithm>

namespace taman {

void PaintText(PaintContext& ctx, const std::string& text, float fontSize, float lineSpacing,
               const Quad& frame, float frameW, float frameH, float hx, float vy, bool wrap,
               Color color) {
  if (text.empty() || frameW <= 0 || frameH <= 0 || fontSize <= 0) return;
  const float ppx = frame.width() / frameW, ppy = frame.height() / frameH;
  if (ppx <= 0 || ppy <= 0) return;
  const float pixels = fontSize * ppy;
  const int shapedSize = TextShaper::QuantizeSize(pixels);
  if (shapedSize <= 0) return;
  const float k = pixels / static_cast<float>(shapedSize);
  const int wrapWidth = wrap ? std::max(1, static_cast<int>(frame.width() / k)) : 0;
  const TextCache::Shaped s = ctx.texts.Get(text, shapedSize, hx, wrapWidth, lineSpacing);
  if (!s.texture) return;
  const float lw = s.width * k / ppx, lh = s.height * k / ppy;
  const float x0 = (frameW - lw) * hx, y0 = (frameH - lh) * vy;
  ctx.out.Texture(s.texture,
                  frame.Sub(x0 / frameW, y0 / frameH, (x0 + lw) / frameW, (y0 + lh) / frameH),
                  color);
}

}  // namespace taman
