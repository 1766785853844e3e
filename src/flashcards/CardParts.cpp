/*
 * Makes clones of card templates and fills in their parts, logging whatever is missing under the
 * owner's type name. A setter goes through Holder, which uses Part to find the object and a finder
 * to get its graphic, then writes to the result. Null is passed down this chain without a second
 * report, so a caller can use a failed clone in further setters unchecked.
 */
#include "flashcards/CardParts.hpp"

#include "platform/Component.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

namespace {
// Words the part for a log line: index 1 of pictureGo gives "child 1 of pictureGo", while kSelf
// gives the bare template name.
std::string PartName(std::string_view templName, int index) {
  if (index == CardParts::kSelf) return std::string(templName);
  return "child " + std::to_string(index) + " of " + std::string(templName);
}
}  // namespace

void CardParts::Fault(const std::string& what) const {
  owner_.world().log().Write(std::string(owner_.typeName()) + ": " + what);
}

// Both template and parent are checked before anything is instantiated, so a failure leaves no
// stray object in the world.
SceneObject* CardParts::Clone(const ObjectTemplate& templ, std::string_view templName,
                              const Ref<SceneObject>& parent, std::string_view parentName,
                              bool atParent) {
  if (!templ) {
    Fault(std::string(templName) + " is not set");
    return nullptr;
  }
  if (!parent) {
    Fault(std::string(parentName) + " is not set");
    return nullptr;
  }
  World& world = owner_.world();
  // The parent's position becomes the clone's local one: under an unrotated, unscaled root parent
  // at (2, 0, 0) the clone appears at (4, 0, 0).
  return atParent ? templ.Instantiate(world, parent->position(), parent.get())
                  : templ.Instantiate(world, parent.get());
}

SceneObject* CardParts::CloneAtParent(const ObjectTemplate& templ, std::string_view templName,
                                      const Ref<SceneObject>& parent, std::string_view parentName) {
  return Clone(templ, templName, parent, parentName, true);
}

SceneObject* CardParts::CloneAtTemplate(const ObjectTemplate& templ, std::string_view templName,
                                        const Ref<SceneObject>& parent,
                                        std::string_view parentName) {
  return Clone(templ, templName, parent, parentName, false);
}

SceneObject* CardParts::Part(SceneObject* clone, int index, std::string_view templName) {
  if (!clone) return nullptr;
  // This must come before the cast below, which would turn -1 into a huge child index.
  if (index == kSelf) return clone;
  if (SceneObject* c = clone->child(static_cast<std::size_t>(index))) return c;
  Fault(std::string(templName) + " has no child " + std::to_string(index));
  return nullptr;
}

namespace {
// The picture holder of a part: a UI image or a world-space vector renderer.
Graphic* PictureOf(SceneObject& part) {
  // The UI image is preferred when a part carries both kinds.
  if (auto* image = part.GetComponent<Image>()) return image;
  return part.GetComponent<VectorRenderer>();
}
Graphic* TextOf(SceneObject& part) {
  if (auto* text = part.GetComponent<Text>()) return text;
  return part.GetComponent<WorldText>();
}
}  // namespace

// Writes at most one line per call: Part reports a missing child, and only a part that exists can
// be reported as lacking its graphic.
Graphic* CardParts::Holder(SceneObject* clone, int index, std::string_view templName,
                           Graphic* (*find)(SceneObject&), const char* lacks) {
  SceneObject* part = Part(clone, index, templName);
  if (!part) return nullptr;
  Graphic* g = find(*part);
  if (!g) Fault(PartName(templName, index) + " has no " + lacks);
  return g;
}

void CardParts::SetPicture(SceneObject* clone, int index, VectorPictureRef picture,
                           std::string_view templName) {
  Graphic* g = Holder(clone, index, templName, PictureOf, "picture");
  // A dynamic_cast of null gives null, so a missing holder falls through both branches. Only one
  // branch can run, so the picture is moved at most once. An empty picture is accepted too, and
  // the card builder passes one to clear the illustration.
  if (auto* image = dynamic_cast<Image*>(g))
    image->SetPicture(std::move(picture));
  else if (auto* renderer = dynamic_cast<VectorRenderer*>(g))
    renderer->picture = std::move(picture);
}

void CardParts::SetPictureTint(SceneObject* clone, int index, Color tint,
                               std::string_view templName) {
  // Colour belongs to the common Graphic base, so the concrete kind need not be told apart here.
  if (Graphic* g = Holder(clone, index, templName, PictureOf, "picture")) g->color = tint;
}

void CardParts::SetText(SceneObject* clone, int index, const std::string& text,
                        std::string_view templName) {
  Graphic* g = Holder(clone, index, templName, TextOf, "text");
  // Unlike the colour, the text is set through each concrete class, hence the casts; a null holder
  // matches neither.
  if (auto* ui = dynamic_cast<Text*>(g))
    ui->SetText(text);
  else if (auto* world = dynamic_cast<WorldText*>(g))
    world->SetText(text);
}

void CardParts::SetTextColor(SceneObject* clone, int index, Color color,
                             std::string_view templName) {
  if (Graphic* g = Holder(clone, index, templName, TextOf, "text")) g->color = color;
}

}  // namespace taman
