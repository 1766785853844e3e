// CardParts: how the deck controller makes and fills in the objects of a card: cloning a template
// under one of its parents, and setting the picture, tint or text that a given child of the clone
// carries (a UI Image or a world VectorRenderer; a UI Text or a WorldText). A part the scene's
// template lacks writes a log line naming the owner, the template and the child, and is skipped,
// so a faulty template shows less instead of stopping the card.
#pragma once

#include <string>
#include <string_view>

#include "platform/Math.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/Ref.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class Component;
class Graphic;
class SceneObject;

class CardParts {
 public:
  static constexpr int kSelf = -1;  // the clone itself rather than one of its children

  explicit CardParts(Component& owner) : owner_(owner) {}

  // A clone of `templ` placed at the parent's world position, attached as the parent's last
  // child with that position kept as its local one (no world placement kept).
  SceneObject* CloneAtParent(const ObjectTemplate& templ, std::string_view templName,
                             const Ref<SceneObject>& parent, std::string_view parentName);
  // The same, placed at the template's own position.
  SceneObject* CloneAtTemplate(const ObjectTemplate& templ, std::string_view templName,
                               const Ref<SceneObject>& parent, std::string_view parentName);

  // The clone itself for kSelf, else its child `index`; null (and a log line) when missing.
  SceneObject* Part(SceneObject* clone, int index, std::string_view templName);

  // Each setter addresses part `index` of a clone of the named template; a null clone (already
  // reported) does nothing.
  void SetPicture(SceneObject* clone, int index, VectorPictureRef picture,
                  std::string_view templName);
  void SetPictureTint(SceneObject* clone, int index, Color tint, std::string_view templName);
  void SetText(SceneObject* clone, int index, const std::string& text, std::string_view templName);
  void SetTextColor(SceneObject* clone, int index, Color color, std::string_view templName);

  void Fault(const std::string& what) const;

 private:
  // The graphic `find` gives on the part; null (and a log line saying the part `lacks` one) when
  // there is none.
  Graphic* Holder(SceneObject* clone, int index, std::string_view templName,
                  Graphic* (*find)(SceneObject&), const char* lacks);
  SceneObject* Clone(const ObjectTemplate& templ, std::string_view templName,
                     const Ref<SceneObject>& parent, std::string_view parentName, bool atParent);

  Component& owner_;
};

}  // namespace taman
