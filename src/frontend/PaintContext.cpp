/*
 * Places cached rasters of pictures and text on quads and adds them to the frame's draw list.
 * PaintPicture and PaintText fetch a texture from the context's caches and offer it to
 * PaintStretched. When that returns false it has added nothing, so the caller adds the texture
 * over the original quad itself.
 */
#include "frontend/PaintContext.hpp"

#include <algorithm>
#include <cmath>

namespace taman {

bool PaintStretched(PaintContext& ctx, SDL_Texture* t, const void* owner, const Quad& q,
                    Color color) {
  int tw = 0, th = 0;
  if (!t || !ctx.stretched || q.angle() != 0 || q.mirrored() ||
      SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0)
    return false;
  // The whole pixels the software renderer would stretch the raster to (cut toward zero).
  const float w = q.width(), h = q.height();
  const SDL_FPoint c = q.At(0.5f, 0.5f);
  // For example, a quad 61.7 wide centred at x = 100.5 has its left edge at 69.65, so it is drawn
  // from 69 and 61 pixels wide.
  const float x = std::trunc(c.x - w * 0.5f), y = std::trunc(c.y - h * 0.5f);
  const int dw = static_cast<int>(w), dh = static_cast<int>(h);
  // A raster already at this size needs no copy, and a side under one pixel cuts to 0; both are
  // left to the caller.
  if ((dw == tw && dh == th) || dw <= 0 || dh <= 0) return false;
  SDL_Texture* s = ctx.stretched->Get(owner, t, dw, dh);
  if (!s) return false;
  const auto fw = static_cast<float>(dw), fh = static_cast<float>(dh);
  ctx.out.Texture(s, Quad{{x, y}, {x + fw, y}, {x, y + fh}}, color);
  return true;
}

void PaintPicture(PaintContext& ctx, const VectorPictureRef& picture, const Quad& q, Color color,
                  bool flipX, bool flipY) {
  const float w = q.width(), h = q.height();
  const double angle = q.angle();
  if (angle != 0 && ctx.pictures.turnsInRaster() && !flipX && !flipY && !q.mirrored()) {
    float bw = 0, bh = 0;
    // This raster already holds the rotation, so it is drawn over an upright bw x bh box around
    // the quad's centre. If there is none, the unturned raster goes through the rotated quad
    // below.
    if (SDL_Texture* t = ctx.pictures.GetTurned(picture, w, h, angle, &bw, &bh)) {
      const SDL_FPoint c = q.At(0.5f, 0.5f);
      ctx.out.Texture(t,
                      Quad{{c.x - bw / 2, c.y - bh / 2},
                           {c.x + bw / 2, c.y - bh / 2},
                           {c.x - bw / 2, c.y + bh / 2}},
                      color);
      return;
    }
  }
  SDL_Texture* t = ctx.pictures.Get(picture, w, h);
  if (!flipX && !flipY && PaintStretched(ctx, t, picture.get(), q, color)) return;
  ctx.out.Texture(t, q, color, flipX, flipY);
}

void PaintText(PaintContext& ctx, const std::string& text, float fontSize, float lineSpacing,
               const Quad& frame, float frameW, float frameH, float hx, float vy, bool wrap,
               Color color) {
  if (text.empty() || frameW <= 0 || frameH <= 0 || fontSize <= 0) return;
  const float ppx = frame.width() / frameW, ppy = frame.height() / frameH;
  if (ppx <= 0 || ppy <= 0) return;
  const float pixels = fontSize * ppy;
  const int shapedSize = TextShaper::QuantizeSize(pixels);
  if (shapedSize <= 0) return;
  // Text is shaped at a quantized size and k scales it to the exact one. If 30 pixels were shaped
  // at 32, k would be 0.9375 and a frame 300 pixels wide would wrap at 320 shaped pixels.
  const float k = pixels / static_cast<float>(shapedSize);
  const int wrapWidth = wrap ? std::max(1, static_cast<int>(frame.width() / k)) : 0;
  const TextCache::Shaped s = ctx.texts.Get(text, shapedSize, hx, wrapWidth, lineSpacing);
  if (!s.texture) return;
  const float lw = s.width * k / ppx, lh = s.height * k / ppy;
  // The fractions share out the free space: a block 120 wide in a frame of 200 with hx 0.5 starts
  // at 40. A block of 240 starts at -20 and overhangs both sides equally.
  const float x0 = (frameW - lw) * hx, y0 = (frameH - lh) * vy;
  const Quad q = frame.Sub(x0 / frameW, y0 / frameH, (x0 + lw) / frameW, (y0 + lh) / frameH);
  if (!PaintStretched(ctx, s.texture, s.texture, q, color)) ctx.out.Texture(s.texture, q, color);
}

}  // namespace taman
