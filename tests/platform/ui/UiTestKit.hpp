// Helpers shared by the UI tests: a world with a screen canvas, rectangles made in one call,
// taps and drags queued as the front end would, and a component that writes down the pointer
// events its object receives.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "../../support/SceneFixture.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {
// Readable failures; internal linkage so other suites may print vectors their own way.
[[maybe_unused]] static void PrintTo(const Vector2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace taman

namespace taman::uitest {

constexpr float kDt = 1.0f / 60.0f;

struct Place {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position;
  Vector2 size{100, 100};
};

// A rectangle anchored at the parent's centre.
inline Place Centred(Vector2 size, Vector2 position = {}) {
  Place p;
  p.size = size;
  p.position = position;
  return p;
}

inline RectTransform& AddRect(World& w, const std::string& name, SceneObject* parent,
                              const Place& p) {
  SceneObject& o = w.CreateObject(name, parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetPivot(p.pivot);
  rt.SetPlacement(p.anchorMin, p.anchorMax, p.position, p.size);
  return rt;
}

inline Canvas& AddCanvas(World& w, const std::string& name = "Canvas", int sortingOrder = 0) {
  SceneObject& o = w.CreateObject(name);
  auto& c = o.AddComponent<Canvas>();
  c.sortingOrder = sortingOrder;
  return c;
}

// Centre of a rectangle on screen.
inline Vector2 CentreOf(const RectTransform& rt) { return rt.ScreenRect().center(); }

using test::MoveTo;
using test::Press;
using test::Release;
using test::Tap;

// Writes "<object>.<event>" into a shared log for every pointer and mouse hook.
class PointerLog : public Component {
 public:
  PointerLog(std::vector<std::string>& log, bool receives = true)
      : log_(log), receives_(receives) {}
  [[nodiscard]] bool ReceivesPointer() const override { return receives_; }
  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerClick(const PointerEvent&) override { Note("click"); }
  void OnMouseDown() override { Note("mouseDown"); }
  void OnMouseUp() override { Note("mouseUp"); }

 private:
  void Note(const char* what) { log_.push_back(object().name() + "." + what); }
  std::vector<std::string>& log_;
  bool receives_;
};

using Log = std::vector<std::string>;

}  // namespace taman::uitest
