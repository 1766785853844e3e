// VectorRenderer: shows a VectorPicture in world space, centred on its object, tinted by `color`.
// Its size is given in world units, or follows from the picture's pixel size and pixelsPerUnit.
#pragma once

#include "platform/render/VectorPicture.hpp"
#include "platform/render/WorldRenderer.hpp"

namespace taman {

class VectorRenderer : public WorldRenderer {
 public:
  VectorPictureRef picture;
  // World units before the object's scale. Both 0: from the picture; one 0: keeps its aspect.
  Vector2 size;
  float pixelsPerUnit = 100;
  bool flipX = false;
  bool flipY = false;

  static void Describe(TypeBuilder<VectorRenderer>& t);
  [[nodiscard]] std::string CheckConfiguration() const override;

  // The drawn size in world units before the object's scale; (0, 0) without a picture unless
  // `size` is given in full.
  [[nodiscard]] Vector2 WorldSize() const noexcept;
};

}  // namespace taman
