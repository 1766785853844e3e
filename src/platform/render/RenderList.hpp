// RenderList: what the front end draws in world space this frame, in draw order: by sorting layer
// (in the order of `layers`), then orderInLayer, then farther z first, then scene order. Only
// enabled renderers on active objects are listed. The pointers are for drawing this frame and
// go stale at the next World::Step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace taman {

class World;
class WorldRenderer;

class RenderList {
 public:
  // Layer names from back to front; a name not listed sorts as "Default".
  explicit RenderList(std::vector<std::string> layers = {"Background", "Default", "Foreground",
                                                         "Effects"});
  void Collect(const World& world);
  [[nodiscard]] const std::vector<WorldRenderer*>& items() const noexcept { return items_; }
  [[nodiscard]] int LayerRank(std::string_view layer) const noexcept;

 private:
  std::vector<std::string> layers_;
  std::vector<WorldRenderer*> items_;
};

}  // namespace taman
