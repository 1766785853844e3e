/*
 * Fills the objects of one quiz round from a flash card and names the card for the learning
 * record. For picks the builder for a game type, and the quiz then calls that builder through the
 * base class. The picture and colour games share two helpers and differ in the tints they pass,
 * while the letter game writes text instead. The builders hold no state: whatever varies comes
 * from the quiz, the card or the scene object passed in.
 */
#include "quiz/QuestionBuilder.hpp"

#include "audio/PlayAudio.hpp"
#include "flashcards/CardParts.hpp"
#include "learning/Practice.hpp"
#include "platform/SceneObject.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/ui/Image.hpp"
#include "quiz/FlashCardID.hpp"

namespace taman {
namespace {

// Letters of the Rumi alphabet change case; Jawi and Arabic ones (and any other UTF-8 byte)
// are left alone.
std::string UpperCase(std::string s) {
  // Only the 26 ASCII letters are shifted, so 'b' becomes 'b' - 'a' + 'A' = 'B'. Bytes of
  // multi-byte UTF-8 characters lie outside a to z whether char is signed or not, so they pass
  // through whole.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
std::string LowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A picture holder (UI image or world renderer) on the object, for the optional name picture.
void SetPictureIfHeld(SceneObject& part, const VectorPictureRef& picture) {
  // Image is tried first, so an object holding both components changes only its Image; one with
  // neither is left as it is.
  if (auto* image = part.GetComponent<Image>())
    image->SetPicture(picture);
  else if (auto* renderer = part.GetComponent<VectorRenderer>())
    renderer->picture = picture;
}

// The question's face in a fixed tint with the card's picture; `tint` colours the picture.
void PictureFace(GameManagerSiapaSaya& quiz, SceneObject& question, Color face,
                 const QuestionBuilder::Card& card, Color tint) {
  CardParts parts(quiz);
  // kSelf addresses the question object's own picture, the face behind the card; index 1 addresses
  // its child, which carries the card's picture.
  parts.SetPictureTint(&question, CardParts::kSelf, face, "pictureGo");
  parts.SetPicture(&question, 1, card.picture, "pictureGo");
  parts.SetPictureTint(&question, 1, tint, "pictureGo");
}

// A choice of the picture games: its picture, optionally in the card's colour, and its label
// group (child 2) with the name, and the name picture where the group has a place for it.
void PictureChoice(GameManagerSiapaSaya& quiz, SceneObject& choice,
                   const QuestionBuilder::Card& card, bool coloured) {
  CardParts parts(quiz);
  parts.SetPictureTint(&choice, CardParts::kSelf, card.color, "sukuKataGo");
  parts.SetPicture(&choice, 1, card.picture, "sukuKataGo");
  if (coloured) parts.SetPictureTint(&choice, 1, card.color, "sukuKataGo");
  if (SceneObject* label = parts.Part(&choice, 2, "sukuKataGo")) {
    parts.SetPictureTint(label, 0, card.color, "the label group of sukuKataGo");
    parts.SetText(label, 1, card.name, "the label group of sukuKataGo");
    // The name picture is optional: it is looked up with child() and tested here, so a label group
    // without a third child still shows its name as text.
    if (coloured)
      if (SceneObject* namePicture = label->child(2)) SetPictureIfHeld(*namePicture, card.svgName);
  }
}

// Both letter methods branch on this one test, which keeps question and choices in opposite cases.
bool AsksInLowerCase(const GameManagerSiapaSaya& quiz) {
  return quiz.gameType == GameManagerSiapaSaya::GameType::bigAlphabet;
}

}  // namespace

const QuestionBuilder* QuestionBuilder::For(GameManagerSiapaSaya::GameType type) {
  // One shared instance per builder serves every caller for the rest of the program, so the
  // returned pointer must not be deleted.
  static const PictureQuestion picture;
  static const ColourQuestion colour;
  static const LetterQuestion letters;
  switch (type) {
    case GameManagerSiapaSaya::GameType::siapaSaya:
      return &picture;
    case GameManagerSiapaSaya::GameType::colorMatching:
      return &colour;
    case GameManagerSiapaSaya::GameType::smallAlphabet:
    case GameManagerSiapaSaya::GameType::bigAlphabet:
      return &letters;
  }
  // Reached only by a value outside the cases above, such as a number cast to the enum; callers
  // have to test for null.
  return nullptr;
}

void PictureQuestion::FillQuestion(GameManagerSiapaSaya& quiz, SceneObject& question,
                                   const Card& card) const {
  // The question takes its colours from the quiz palette; the card's own colour appears only on
  // the choices.
  PictureFace(quiz, question, quiz.color[1], card, quiz.color[0]);
}
void PictureQuestion::FillChoice(GameManagerSiapaSaya& quiz, SceneObject& choice,
                                 const Card& card) const {
  PictureChoice(quiz, choice, card, /*coloured=*/false);
}
std::string PictureQuestion::ItemOfName(const std::string& name) const {
  return ItemId("kata", name);
}

void ColourQuestion::FillQuestion(GameManagerSiapaSaya& quiz, SceneObject& question,
                                  const Card& card) const {
  PictureFace(quiz, question, card.color, card, card.color);
  // ChoicesPlaced plays this same clip by itself once the choices are laid out.
  if (auto* id = question.GetComponent<FlashCardID>()) id->clip = card.audioAlphabet;
}
void ColourQuestion::FillChoice(GameManagerSiapaSaya& quiz, SceneObject& choice,
                                const Card& card) const {
  PictureChoice(quiz, choice, card, /*coloured=*/true);
}
void ColourQuestion::ChoicesPlaced(GameManagerSiapaSaya&, const Card& card) const {
  if (Ref<PlayAudio> player = PlayAudio::Instance()) player->PlayAudioClip(card.audioAlphabet);
}
std::string ColourQuestion::ItemOfName(const std::string& name) const {
  return ItemId("warna", name);
}

void LetterQuestion::FillQuestion(GameManagerSiapaSaya& quiz, SceneObject& question,
                                  const Card& card) const {
  CardParts parts(quiz);
  parts.SetPictureTint(&question, CardParts::kSelf, quiz.color[1], "pictureGo");
  // For a card named "B", bigAlphabet shows "b" here and "B" on the choice; smallAlphabet swaps
  // the two.
  parts.SetText(&question, 1, AsksInLowerCase(quiz) ? LowerCase(card.name) : UpperCase(card.name),
                "pictureGo");
}
void LetterQuestion::FillChoice(GameManagerSiapaSaya& quiz, SceneObject& choice,
                                const Card& card) const {
  CardParts parts(quiz);
  parts.SetPictureTint(&choice, CardParts::kSelf, card.color, "sukuKataGo");
  parts.SetText(&choice, 1, AsksInLowerCase(quiz) ? UpperCase(card.name) : LowerCase(card.name),
                "sukuKataGo");
}
std::string LetterQuestion::ItemOfName(const std::string& name) const {
  // Lower-casing first makes "A" and "a" count as one item, whichever case the card's name is
  // stored in.
  return ItemId("rumi", LowerCase(name));
}

}  // namespace taman
