// QuestionBuilder: what one game type of the quiz puts on the question object and on each answer
// choice, what it does once the choices are laid out, and how its cards are named in the
// learning record. One builder per game type; the two letter games share one, which reads the
// game type for the case it asks in.
#pragma once

#include <string>

#include "quiz/GameManagerSiapaSaya.hpp"

namespace taman {

class SceneObject;

class QuestionBuilder {
 public:
  using Card = GameManagerSiapaSaya::FlashCard;

  virtual ~QuestionBuilder() = default;

  // The builder of `type`, or null for a value that is no game type.
  [[nodiscard]] static const QuestionBuilder* For(GameManagerSiapaSaya::GameType type);

  virtual void FillQuestion(GameManagerSiapaSaya& quiz, SceneObject& question,
                            const Card& card) const = 0;
  virtual void FillChoice(GameManagerSiapaSaya& quiz, SceneObject& choice,
                          const Card& card) const = 0;
  // After the last choice of a question is in place.
  virtual void ChoicesPlaced(GameManagerSiapaSaya& /*quiz*/, const Card& /*card*/) const {}
  // The content item of a card with no narration clip to name it, from its name.
  [[nodiscard]] virtual std::string ItemOfName(const std::string& name) const = 0;
};

// Game 0: a picture; the choices are pictures with their names.
class PictureQuestion final : public QuestionBuilder {
 public:
  void FillQuestion(GameManagerSiapaSaya& quiz, SceneObject& question,
                    const Card& card) const override;
  void FillChoice(GameManagerSiapaSaya& quiz, SceneObject& choice, const Card& card) const override;
  [[nodiscard]] std::string ItemOfName(const std::string& name) const override;
};

// Game 1: a picture in its colour; the choices in theirs, and the question is spoken once they
// are all in place.
class ColourQuestion final : public QuestionBuilder {
 public:
  void FillQuestion(GameManagerSiapaSaya& quiz, SceneObject& question,
                    const Card& card) const override;
  void FillChoice(GameManagerSiapaSaya& quiz, SceneObject& choice, const Card& card) const override;
  void ChoicesPlaced(GameManagerSiapaSaya& quiz, const Card& card) const override;
  [[nodiscard]] std::string ItemOfName(const std::string& name) const override;
};

// Games 2 and 3: a letter in one case; the choices in the other. bigAlphabet asks in lower case.
class LetterQuestion final : public QuestionBuilder {
 public:
  void FillQuestion(GameManagerSiapaSaya& quiz, SceneObject& question,
                    const Card& card) const override;
  void FillChoice(GameManagerSiapaSaya& quiz, SceneObject& choice, const Card& card) const override;
  [[nodiscard]] std::string ItemOfName(const std::string& name) const override;
};

}  // namespace taman
