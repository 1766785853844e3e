// WordMatchingBoard: what the two word games add to LineMatchingBoard: a pool of words, each with
// its tint, its voice and its picture, their particle kinds, and a word's item for the learning
// record. `Question` is a game's own entry, with the fields its scenes name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "matching/LineMatchingBoard.hpp"

namespace taman {

template <class Question>
class WordMatchingBoard : public LineMatchingBoard {
 public:
  std::vector<Question> sampleQuestions;

 protected:
  [[nodiscard]] Look look() const override { return {2, 5, 1, 0}; }
  [[nodiscard]] std::size_t poolSize() const override { return sampleQuestions.size(); }
  [[nodiscard]] std::string ItemOfEntry(std::size_t index) const override {
    const Question& q = sampleQuestions[index];
    return ItemOfWord(q.audioAlphabet, q.svgArabWord);
  }

  // The pool, then the board's fields and operations.
  template <class T>
  static void DescribeWordBoard(TypeBuilder<T>& t) {
    t.template Field<std::vector<Question>>("sampleQuestions", &WordMatchingBoard::sampleQuestions);
    DescribeBoard(t);
    DescribeOperations(t);
  }
};

}  // namespace taman
