// IconMewarnaButtonController: a page icon of a colouring menu (mewarna: colouring). It shows the
// child's saved painting of the page under the page's outline icon and opens "buku mewarna" on
// that page.
#pragma once

#include <string_view>

#include "colouring/PageIconButton.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class IconMewarnaButtonController : public PageIconButton {
 public:
  static constexpr std::string_view kCanvasScene = "buku mewarna";

  static void Describe(TypeBuilder<IconMewarnaButtonController>& t);

 protected:
  [[nodiscard]] std::string_view canvasScene() const override { return kCanvasScene; }
};

}  // namespace taman
