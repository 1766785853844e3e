// KumpulHurufWords: the words the letter-collection game can play, read at run time from the
// first-words table (kata.tsv) and a letter table (rumi.tsv or jawi.tsv). A Rumi word is split
// into its letters, a Jawi word's Jawi spelling into its Jawi letters in reading order; each
// letter keeps its table id (which names its narration clip) and the text its glyph is drawn
// from. A word with a letter the table lacks, or too few or too many letters, is left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace taman {

class Assets;

class KumpulHurufWords {
 public:
  enum class Script { rumi, jawi };

  struct Letter {
    std::string id;     // row id in the letter table: huruf_<script>_<id> is its clip
    std::string glyph;  // what the bubble and the slot show
  };
  struct Word {
    std::string id;  // row id in kata.tsv: its picture and its clip kata_<id>
    std::vector<Letter> letters;
  };

  // From the tables' texts. A table without the columns it needs gives no words and `error`
  // names the column; `skipped` (optional) gets one line for each word left out and why.
  [[nodiscard]] static std::vector<Word> FromTables(std::string_view kata,
                                                    std::string_view letterTable, Script script,
                                                    std::size_t minLetters, std::size_t maxLetters,
                                                    std::string* error,
                                                    std::vector<std::string>* skipped = nullptr);
  // Reads content/kata.tsv and content/rumi.tsv or content/jawi.tsv under the asset roots; on a
  // missing table or column, empty with `error` saying which.
  [[nodiscard]] static std::vector<Word> Read(const Assets& assets, Script script,
                                              std::size_t minLetters, std::size_t maxLetters,
                                              std::string* error);

  [[nodiscard]] static const char* Name(Script script) noexcept {
    return script == Script::jawi ? "jawi" : "rumi";
  }
};

}  // namespace taman
