// IconMenulisButtonController: a page icon of a writing menu (menulis: writing). Like the
// colouring icon it shows the saved painting and opens its canvas scene, "buku menulis"; a blank
// page with no painting yet shows tex2d instead, when flagShowTex2d is set.
#pragma once

#include <string_view>

#include "colouring/PageIconButton.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class IconMenulisButtonController : public PageIconButton {
 public:
  static constexpr std::string_view kCanvasScene = "buku menulis";

  // Drawn at the 900 × 1200 of a writing page's picture; shown whole.
  VectorPictureRef tex2d;
  bool flagShowTex2d = true;

  static void Describe(TypeBuilder<IconMenulisButtonController>& t);

 protected:
  [[nodiscard]] std::string_view canvasScene() const override { return kCanvasScene; }
  void ShowWithoutThumbnail(Image* outlineImage) override;
};

}  // namespace taman
