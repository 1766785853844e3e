/*
 * Stores a line's two end points as given and converts them to world space only when asked, so a
 * line kept in object space follows its object.
 */
#include "platform/render/LineRenderer.hpp"

#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"

namespace taman {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
  t.Field("start", &LineRenderer::start);
  t.Field("end", &LineRenderer::end);
  t.Field("width", &LineRenderer::width);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  DescribeRenderer(t);
}
TAMAN_REGISTER_COMPONENT(LineRenderer);

std::string LineRenderer::CheckConfiguration() const {
  // Zero is accepted.
  if (width < 0) return "width must not be negative";
  return {};
}

void LineRenderer::SetPosition(int index, Vector3 point) noexcept {
  if (index == 0) start = point;
  if (index == 1) end = point;
}

// Returns the stored point unconverted: with useWorldSpace off it is in object space, unlike the
// results of WorldStart and WorldEnd.
Vector3 LineRenderer::GetPosition(int index) const noexcept {
  return index == 0 ? start : index == 1 ? end : Vector3{};
}

Vector3 LineRenderer::WorldStart() const {
  return useWorldSpace ? start : object().TransformPoint(start);
}

Vector3 LineRenderer::WorldEnd() const {
  return useWorldSpace ? end : object().TransformPoint(end);
}

}  // namespace taman
