// Image: a UI graphic showing a vector picture over its rectangle, tinted by its colour. Without
// a picture it is a plain tinted rectangle.
#pragma once

#include "platform/render/VectorPicture.hpp"
#include "platform/ui/Rect.hpp"
#include "platform/ui/UIGraphic.hpp"

namespace taman {

class Image : public UIGraphic {
 public:
  VectorPictureRef picture;
  // Keep the picture's proportions, centred in the rectangle, instead of stretching it.
  bool preserveAspect = false;

  static void Describe(TypeBuilder<Image>& t);
  void SetPicture(VectorPictureRef p) { picture = std::move(p); }

  // Where the picture is drawn, in the object's local space (relative to the pivot).
  [[nodiscard]] Rect DrawRect() const;
  // The largest rectangle of `aspect` (width / height) centred in `area`.
  [[nodiscard]] static Rect Fit(Rect area, float aspect) noexcept;
};

}  // namespace taman
