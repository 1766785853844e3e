// Image: a UI graphic showing a vector picture over its rectangle, tinted by its colour. Without
// a picture it is a plain tinted rectangle. A raster picture (a decoded PNG, such as the thumbnail
// of a child's painting) is shown instead of the vector picture while it is set.
#pragma once

#include <memory>

#include "platform/render/VectorPicture.hpp"
#include "platform/ui/Rect.hpp"
#include "platform/ui/UIGraphic.hpp"

namespace taman {

class PixelImage;

class Image : public UIGraphic {
 public:
  VectorPictureRef picture;
  // Keep the picture's proportions, centred in the rectangle, instead of stretching it.
  bool preserveAspect = false;

  static void Describe(TypeBuilder<Image>& t);
  std::shared_ptr<const PixelImage> rasterPicture;  // set from code only

  // Each replaces what the image shows.
  void SetPicture(VectorPictureRef p) {
    picture = std::move(p);
    rasterPicture.reset();
  }
  void SetRasterPicture(std::shared_ptr<const PixelImage> p) {
    rasterPicture = std::move(p);
    picture.reset();
  }

  // Where the picture is drawn, in the object's local space (relative to the pivot).
  [[nodiscard]] Rect DrawRect() const;
  // The largest rectangle of `aspect` (width / height) centred in `area`.
  [[nodiscard]] static Rect Fit(Rect area, float aspect) noexcept;
};

}  // namespace taman
