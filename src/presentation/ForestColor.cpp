/*
 * Draws one index and uses it for both lists, which keeps each colour pair together.
 */
#include "presentation/ForestColor.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/VectorRenderer.hpp"

namespace taman {

void ForestColor::Describe(TypeBuilder<ForestColor>& t) {
  t.Field("color1", &ForestColor::color1);
  t.Field("color2", &ForestColor::color2);
}
TAMAN_REGISTER_COMPONENT(ForestColor);

std::string ForestColor::CheckConfiguration() const {
  if (color2.size() < color1.size())
    return "color2 has " + std::to_string(color2.size()) + " colours, fewer than the " +
           std::to_string(color1.size()) + " of color1";
  return {};
}

void ForestColor::Start() {
  // Repeats the configuration check so that color2[i] stays in range, and returns before drawing
  // from the world's generator.
  if (color1.empty() || color2.size() < color1.size()) return;
  // The upper bound is exclusive: three colours give 0, 1 or 2.
  const auto i =
      static_cast<std::size_t>(world().random().Range(0, static_cast<int>(color1.size())));
  if (auto* r = GetComponent<VectorRenderer>()) r->color = color1[i];
  if (SceneObject* c = object().child(0))
    if (auto* r = c->GetComponent<VectorRenderer>()) r->color = color2[i];
}

}  // namespace taman
