// Stepping through a deck with the next and previous buttons, the build lock and its release,
// the button rules at the deck ends, and the character that replaces a card's illustration.
#include <gtest/gtest.h>

#include "DeckTestKit.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

using namespace decktest;

class DeckNavigation : public DeckWorld {
 protected:
  // Returns null unless there is exactly one face, so a single null check catches both a build
  // that made none and an old face left beside the new one.
  [[nodiscard]] SceneObject* Face() const {
    auto faces = Children("Canvas/Picture");
    return faces.size() == 1 ? faces[0] : nullptr;
  }
  // Keeps "(none)" apart from "(no image)": the first is the expected result when a character
  // stands in for the illustration, the second means that the part itself is absent.
  [[nodiscard]] std::string PictureOf(SceneObject* o) const {
    auto* image = o ? o->GetComponent<Image>() : nullptr;
    if (!image) return "(no image)";
    return image->picture ? image->picture->path().filename().string() : "(none)";
  }
  // Searches by tag because a character sits at the top of the scene, where a look through the
  // children of the canvas would not find it.
  [[nodiscard]] std::vector<SceneObject*> Characters() const {
    return w.FindAllWithTag(GameManager::kCharacterTag);
  }
};

TEST_F(DeckNavigation, ALetterCardIsBuiltWithItsFaceWordAndLockAndReleasedByTheHook) {
  Load("letters");
  deck->flashCardIndex = 1;  // the card without a character
  BuildFirstCard();
  // `isLoaded` is true while the card is still building and turns false on release. It is the lock
  // that refuses navigation, and both buttons are hidden along with it.
  EXPECT_TRUE(deck->isLoaded);
  EXPECT_FALSE(Active("Canvas/Next"));
  EXPECT_FALSE(Active("Canvas/Previous"));

  SceneObject* face = Face();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->name(), "CardFace");
  EXPECT_EQ(face->parent(), Object("Canvas/Picture"));
  EXPECT_EQ(face->GetComponent<Image>()->color, deck->flashCard[1].color);
  EXPECT_EQ(PictureOf(face->child(1)), "ball.svg");
  EXPECT_EQ(face->child(1)->GetComponent<Image>()->color, Color::Black());
  auto text = Children("Canvas/WordBahasa");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0]->child(0)->GetComponent<Text>()->text, "bola");
  // Letters build no glyph, word picture or syllables.
  EXPECT_TRUE(Children("Canvas/Alphabet").empty());
  EXPECT_TRUE(Children("Canvas/Word").empty());
  EXPECT_TRUE(Children("Canvas/SukuKata").empty());

  // The face's entrance tween calls the release hook; both buttons come back, and a middle
  // card keeps them.
  StepUntilReleased();
  EXPECT_TRUE(Active("Canvas/Next"));
  EXPECT_TRUE(Active("Canvas/Previous"));
  Steps(1);
  EXPECT_TRUE(Active("Canvas/Next"));
  EXPECT_TRUE(Active("Canvas/Previous"));
}

TEST_F(DeckNavigation, NextAndPreviousWalkTheDeckWithoutWrappingAndHideTheButtonAtEachEnd) {
  Load("letters");
  BuildFirstCard();
  StepUntilReleased();
  // The release hook shows both buttons whatever the card; the rule for the deck ends hides one of
  // them a frame later. Checking without this step would still find the previous button visible on
  // the first card.
  Steps(1);
  EXPECT_TRUE(Active("Canvas/Next"));
  EXPECT_FALSE(Active("Canvas/Previous")) << "the first card hides previous";

  std::vector<int> seen{deck->flashCardIndex};
  for (int i = 0; i < 2; ++i) {
    // The index changes in the frame of the tap, before the new card is released, so it can be
    // noted at once. The wait that follows is needed because a further tap is refused until the
    // release.
    Tap("Canvas/Next");
    seen.push_back(deck->flashCardIndex);
    StepUntilReleased();
    Steps(1);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(Active("Canvas/Next")) << "the last card hides next";
  EXPECT_TRUE(Active("Canvas/Previous"));
  ASSERT_NE(Face(), nullptr) << "the previous card's face is gone";
  EXPECT_EQ(PictureOf(Face()->child(1)), "sun.svg");

  // At the last card a next request does nothing, not even a rebuild.
  SceneObject* face = Face();
  // Calls the operation directly because the hidden button would not take a tap. An unset lock and
  // the same face pointer together show that no build was started.
  deck->NextFlashCard();
  Steps(1);
  EXPECT_EQ(deck->flashCardIndex, 2);
  EXPECT_FALSE(deck->isLoaded);
  EXPECT_EQ(Face(), face);

  Tap("Canvas/Previous");
  EXPECT_EQ(deck->flashCardIndex, 1);
  // No extra frame is needed before the next tap: card 1 is a middle card and the hook itself has
  // already brought the previous button back.
  StepUntilReleased();
  Tap("Canvas/Previous");
  EXPECT_EQ(deck->flashCardIndex, 0);
  StepUntilReleased();
  Steps(1);
  EXPECT_FALSE(Active("Canvas/Previous"));
  deck->PreviousFlashCard();
  EXPECT_EQ(deck->flashCardIndex, 0) << "no wrap-around at the first card";
  EXPECT_FALSE(deck->isLoaded);
}

TEST_F(DeckNavigation, AOneCardDeckHidesBothButtonsOnceBuilt) {
  Load("single");
  BuildFirstCard();
  StepUntilReleased();
  EXPECT_TRUE(Active("Canvas/Next")) << "the hook shows both";
  Steps(1);
  EXPECT_FALSE(Active("Canvas/Next"));
  EXPECT_FALSE(Active("Canvas/Previous"));
  // Runs on for a while to show that the buttons stay hidden and are not brought back by a later
  // frame.
  Steps(30);
  EXPECT_FALSE(Active("Canvas/Next"));
}

TEST_F(DeckNavigation, NavigationIsRefusedWhileACardIsBuilding) {
  Load("letters");
  BuildFirstCard();
  SceneObject* face = Face();
  ASSERT_NE(face, nullptr);

  // The hidden next button takes no tap, and the lock refuses the operation itself.
  Tap("Canvas/Next");
  EXPECT_EQ(deck->flashCardIndex, 0);
  // Direct calls pass by the hidden buttons and so test the lock itself, for a step to the next
  // card as well as for a repeated start of the same one.
  deck->NextFlashCard();
  deck->StartGenerator();
  Steps(1);
  EXPECT_EQ(deck->flashCardIndex, 0);
  EXPECT_EQ(Face(), face) << "nothing was rebuilt";
  // Card 0 has a character, so a second build that slipped past the lock could show up here as a
  // second one.
  EXPECT_EQ(Characters().size(), 1u);

  StepUntilReleased();
  Tap("Canvas/Next");
  EXPECT_EQ(deck->flashCardIndex, 1);
}

TEST_F(DeckNavigation, ACharacterReplacesTheIllustrationAndLeavesWithItsCard) {
  Load("letters");
  BuildFirstCard();
  SceneObject* face = Face();
  ASSERT_NE(face, nullptr);
  auto characters = Characters();
  ASSERT_EQ(characters.size(), 1u);
  SceneObject* cat = characters[0];
  EXPECT_EQ(cat->name(), "Cat");
  EXPECT_EQ(cat->parent(), nullptr) << "at the top of the scene";
  // The character takes its place from the card face although it is not a child of it, and keeps
  // the rotation of its own template.
  EXPECT_EQ(cat->position(), face->position());
  EXPECT_NEAR(cat->eulerAngles().z, 10, 1e-3) << "with the template's rotation";
  EXPECT_EQ(PictureOf(face->child(1)), "(none)");
  // A Ref turns false once its object is destroyed, which lets the test ask about the old
  // character later. The raw pointer could not be used for that.
  Ref<SceneObject> first(cat);

  StepUntilReleased();
  Tap("Canvas/Next");
  Steps(1);
  EXPECT_FALSE(first) << "the previous card's character is destroyed";
  EXPECT_TRUE(Characters().empty());
  EXPECT_EQ(PictureOf(Face()->child(1)), "ball.svg");

  // Back to the first card: one character again, never two.
  StepUntilReleased();
  Tap("Canvas/Previous");
  StepUntilReleased();
  // Coming back builds the character anew, since the first one was destroyed on leaving. A count
  // of one covers both a missing character and a leftover.
  EXPECT_EQ(Characters().size(), 1u);
  EXPECT_EQ(PictureOf(Face()->child(1)), "(none)");
}

// The latest controller created takes over the shared instance. When it is destroyed the instance
// becomes empty and does not fall back to the first controller, even though that one still exists.
TEST_F(DeckNavigation, TheSecondDeckControllerCreatedIsTheOneOthersSee) {
  Load("letters");
  GameManager* first = deck;
  SceneObject& other = w.CreateObject("Other deck");
  auto& second = other.AddComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance().get(), &second);
  EXPECT_NE(GameManager::Instance().get(), first);
  w.DestroyImmediate(other);
  EXPECT_FALSE(GameManager::Instance()) << "a destroyed controller counts as absent";
}

}  // namespace
}  // namespace taman
