// CornerLayout: the pieces the parents' screens build their panels from in code, placed from
// their parent's top-left corner in canvas units, in one ink.
#pragma once

#include <string>
#include <utility>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace taman::corner {

inline constexpr Color kInk{0.243f, 0.153f, 0.137f, 1};  // #3E2723

inline SceneObject& Box(World& w, SceneObject& parent, std::string name, Vector2 topLeft,
                        Vector2 size) {
  SceneObject& o = w.CreateObject(std::move(name), &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetPivot({0, 1});
  rt.SetPlacement({0, 1}, {0, 1}, topLeft, size);
  return o;
}

// A line of text that shrinks to its box and lets taps through to what is under it.
inline Text& Label(World& w, SceneObject& parent, std::string name, std::string text, int size,
                   Vector2 topLeft, Vector2 box, TextAnchor align = TextAnchor::MiddleLeft) {
  SceneObject& o = Box(w, parent, std::move(name), topLeft, box);
  auto& t = o.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.alignment = align;
  t.color = kInk;
  t.raycastTarget = false;
  t.shrinkToFit = true;
  return t;
}

}  // namespace taman::corner
