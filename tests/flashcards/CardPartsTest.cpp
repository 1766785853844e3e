// CardParts on a clone whose children carry each kind of holder: the setters reach a UI or world
// picture and text, and a part without the holder asked for is skipped with one log line naming
// the owner, the part and what it lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flashcards/CardParts.hpp"
#include "flashcards/IsLoaded.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

TEST(CardParts, SettersReachEachHolderAndNameAPartThatLacksIt) {
  World w;
  CardParts parts(w.CreateObject("Deck").AddComponent<IsLoaded>());
  SceneObject& clone = w.CreateObject("Card");
  w.CreateObject("Image", &clone).AddComponent<Image>();
  w.CreateObject("Vector", &clone).AddComponent<VectorRenderer>();
  w.CreateObject("Text", &clone).AddComponent<Text>();
  w.CreateObject("WorldText", &clone).AddComponent<WorldText>();
  w.CreateObject("Bare", &clone);

  struct Case {
    int child;
    bool picture, text;  // which holders the child has
  };
  const Case cases[] = {
      {0, true, false}, {1, true, false}, {2, false, true}, {3, false, true}, {4, false, false}};
  const Color tint{0.2f, 0.4f, 0.6f, 1}, ink{0.9f, 0.1f, 0.3f, 1};
  auto count = [&](const std::string& line) {
    const auto& lines = w.log().lines();
    return std::count(lines.begin(), lines.end(), line);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    parts.SetPicture(&clone, c.child, nullptr, "cardGo");
    parts.SetPictureTint(&clone, c.child, tint, "cardGo");
    parts.SetText(&clone, c.child, "epal", "cardGo");
    parts.SetTextColor(&clone, c.child, ink, "cardGo");
    SceneObject& part = *clone.child(static_cast<std::size_t>(c.child));
    const std::string name = "IsLoaded: child " + std::to_string(c.child) + " of cardGo has no ";
    EXPECT_EQ(count(name + "picture"), c.picture ? 0 : 2) << "SetPicture and SetPictureTint";
    EXPECT_EQ(count(name + "text"), c.text ? 0 : 2) << "SetText and SetTextColor";
    if (auto* g = part.GetComponent<Graphic>()) {
      EXPECT_EQ(g->color, c.picture ? tint : ink);
    }
    if (auto* t = part.GetComponent<Text>()) {
      EXPECT_EQ(t->text, "epal");
    }
    if (auto* t = part.GetComponent<WorldText>()) {
      EXPECT_EQ(t->text, "epal");
    }
  }
  EXPECT_EQ(count("IsLoaded: cardGo has no child 5"), 0);
  parts.SetText(&clone, 5, "x", "cardGo");
  EXPECT_EQ(count("IsLoaded: cardGo has no child 5"), 1) << "a missing child is said once";
  EXPECT_EQ(count("IsLoaded: child 5 of cardGo has no text"), 0);
  const std::size_t logged = w.log().lines().size();
  parts.SetPictureTint(nullptr, 0, tint, "cardGo");  // a clone already reported: nothing more
  EXPECT_EQ(w.log().lines().size(), logged);
}

}  // namespace
}  // namespace taman
