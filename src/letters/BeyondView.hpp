// BeyondView: the base of the sea scene's pieces kept beyond the main camera's view, wholly out of
// sight: letters leave the view on the left (the side things drift to) and are sent in from beyond
// the right edge.
#pragma once

#include "letters/SeaView.hpp"
#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class BeyondView : public Component {
 public:
  // World units beyond the view's edges: at least a letter's half width, so one there is wholly
  // out of sight.
  float margin = 1;

  // The x left of which an object counts as gone, and the x beyond the right edge letters come in
  // at, for the main camera as it is now.
  [[nodiscard]] float leaveX() const { return seaview::Left(world()) - margin; }
  [[nodiscard]] float returnX() const { return seaview::Right(world()) + margin; }

 protected:
  template <class T>
  static void DescribeMargin(TypeBuilder<T>& t) {
    t.template Field<float>("margin", &BeyondView::margin);
  }
};

}  // namespace taman
