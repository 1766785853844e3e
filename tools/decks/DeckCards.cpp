// The cards each deck is made of, row by row of its table.
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

#include "decks/DeckRows.hpp"

namespace taman::decks {
namespace {

// The card faces of the letter, number and word decks cycle through these, card by card.
constexpr std::array<const char*, 8> kCardPalette = {"#FFCDD2", "#FFE0B2", "#FFF59D", "#C8E6C9",
                                                     "#B3E5FC", "#D1C4E9", "#F8BBD0", "#B2DFDB"};
// The quiz cards cycle through the first, the matching boards' rows through the second.
constexpr std::array<const char*, 8> kQuizPalette = {"#FF8A65", "#4FC3F7", "#AED581", "#FFD54F",
                                                     "#BA68C8", "#F06292", "#4DB6AC", "#7986CB"};
constexpr std::array<const char*, 8> kBoardPalette = {"#FFCC80", "#81D4FA", "#C5E1A5", "#FFF59D",
                                                      "#CE93D8", "#F48FB1", "#80CBC4", "#9FA8DA"};
// The card fields that name a picture the game draws.
constexpr std::array<const char*, 4> kPictureFields = {"picture", "pictureAlphabet", "svgArabWord",
                                                       "svgName"};
constexpr const char* kPop = "audio/sfx/pop.wav";

bool IsRgb(const std::string& s) {
  return s.size() == 7 && s[0] == '#' &&
         std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(c) != 0; });
}

Json NameClips(const std::vector<std::string>& voices, const std::string& clip) {
  Json clips = Json::array();
  for (const std::string& v : voices) clips.push_back("audio/narration/" + v + "/" + clip + ".wav");
  return clips;
}

Json OneWord(const std::string& word, const std::string& text) {
  return Json{{"word", word}, {"sukuKata", Json::array({text})}};
}

// A word's picture is named by its Rumi spelling (rama-rama.svg), its clips by its id.
std::string WordPicture(const RowReader& row) {
  return "pictures/words/" + row.Required("rumi") + ".svg";
}

// The columns each deck reads, checked on the header before any row.
std::vector<const char*> ColumnsOf(DeckKind kind) {
  switch (kind) {
    case DeckKind::Jawi:
    case DeckKind::Hijaiyah:
      return {"id", "letter"};
    case DeckKind::Rumi:
      return {"id", "capital", "small"};
    case DeckKind::Nombor:
      return {"number", "rumi", "counts"};
    case DeckKind::Warna:
      return {"id", "rumi", "jawi", "rgb"};
    case DeckKind::Kata:
      return {"id", "rumi", "syllables", "jawi"};
    case DeckKind::WordQuiz:
      return {"id", "rumi"};
    case DeckKind::LetterQuiz:
      return {"id", "small"};
    case DeckKind::ColourQuiz:
      return {"id", "rumi", "rgb"};
    case DeckKind::WordBoard:
    case DeckKind::JawiBoard:
      return {"id", "rumi", "jawi"};
    case DeckKind::LetterBoard:
      return {"id", "isolated", "sound"};
  }
  return {};
}

const std::string& Colour(const RowReader& row) {
  const std::string& rgb = row.Required("rgb");
  if (!IsRgb(rgb)) row.Fail("rgb", "'" + rgb + "' is not a colour written #RRGGBB");
  return rgb;
}

// A quiz card: the game upper- or lower-cases `name` in the letter quizzes; its one clip is in
// the first narrator's voice, which the player swaps for the chosen one.
Json QuizCard(const std::string& name, const std::string& colour, const std::string& picture,
              const std::string& clip, const std::vector<std::string>& voices) {
  Json card;
  card["name"] = name;
  card["color"] = colour;
  if (!picture.empty()) card["picture"] = picture;
  card["audioAlphabet"] = "audio/narration/" + voices.front() + "/" + clip + ".wav";
  card["audioPopup"] = kPop;
  return card;
}

Json MakeCard(DeckKind kind, const RowReader& row, const std::string& id, std::size_t position,
              const std::vector<std::string>& voices) {
  const std::string paletteColour = kCardPalette[position % kCardPalette.size()];
  const std::string quizColour = kQuizPalette[position % kQuizPalette.size()];
  const std::string boardColour = kBoardPalette[position % kBoardPalette.size()];
  Json card;
  switch (kind) {
    case DeckKind::Jawi:
    case DeckKind::Hijaiyah: {
      const std::string prefix = kind == DeckKind::Jawi ? "jawi" : "hijaiyah";
      const std::string& letter = row.Required("letter");
      card["alphabet"] = letter;
      card["color"] = paletteColour;
      card["audioAlphabet"] = NameClips(voices, "huruf_" + prefix + "_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({OneWord("", letter)});
      // The scene's template of this letter: its forms or its Arabic name beneath the glyph.
      card["goAnimation"] = prefix + "_" + id;
      break;
    }
    case DeckKind::Rumi: {
      const std::string& capital = row.Required("capital");
      card["alphabet"] = capital;
      card["color"] = paletteColour;
      card["audioAlphabet"] = NameClips(voices, "huruf_rumi_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({OneWord("", capital + " " + row.Required("small"))});
      break;
    }
    case DeckKind::Nombor: {
      const std::string& rumi = row.Required("rumi");
      card["alphabet"] = id;
      card["pictureAlphabet"] = "pictures/numbers/" + id + ".svg";
      card["color"] = paletteColour;
      // What the card repeats, once for each unit of its count: a picture under pictures/.
      card["picture"] = "pictures/" + row.Required("counts") + ".svg";
      card["audioAlphabet"] = NameClips(voices, "nombor_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({OneWord(rumi, rumi)});
      break;
    }
    case DeckKind::Warna: {
      const std::string& rgb = Colour(row);
      const std::string& rumi = row.Required("rumi");
      card["alphabet"] = rumi;
      card["color"] = rgb;
      card["picture"] = "pictures/colours/" + id + ".svg";
      card["audioAlphabet"] = NameClips(voices, "warna_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({OneWord("", rumi), OneWord("", row.Required("jawi"))});
      break;
    }
    case DeckKind::Kata: {
      const std::vector<std::string> syllables = Syllables(row);
      // Syllables and the word are read by the first narrator, whichever voice is chosen.
      Json syllableClips = Json::array();
      for (const std::string& s : syllables) {
        syllableClips.push_back("audio/narration/" + voices.front() + "/suku_" + s + ".wav");
      }
      Json reading;
      reading["word"] = "";
      reading["sukuKata"] = syllables;
      reading["audioSukuKata"] = std::move(syllableClips);
      reading["audioWord"] = "audio/narration/" + voices.front() + "/kata_" + id + ".wav";
      card["alphabet"] = row.Required("rumi");
      card["color"] = paletteColour;
      card["picture"] = WordPicture(row);
      card["audioAlphabet"] = NameClips(voices, "kata_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({std::move(reading), OneWord("", row.Required("jawi"))});
      break;
    }
    case DeckKind::WordQuiz:
      card = QuizCard(row.Required("rumi"), quizColour, WordPicture(row), "kata_" + id, voices);
      break;
    case DeckKind::LetterQuiz:
      card = QuizCard(row.Required("small"), quizColour, "", "huruf_rumi_" + id, voices);
      break;
    case DeckKind::ColourQuiz:
      // The question and the choices are tinted with the colour itself.
      card = QuizCard(row.Required("rumi"), Colour(row), "pictures/colours/" + id + ".svg",
                      "warna_" + id, voices);
      break;
    case DeckKind::WordBoard:
    case DeckKind::JawiBoard:
      // The same pair either way round: the board shows the picture and the card the word, or
      // the reverse; only the record's name for the word differs.
      card[kind == DeckKind::WordBoard ? "arabWord" : "jawiWord"] = row.Required("jawi");
      card["colorBg"] = boardColour;
      card["audioAlphabet"] = "audio/narration/" + voices.front() + "/kata_" + id + ".wav";
      card["svgArabWord"] = WordPicture(row);
      break;
    case DeckKind::LetterBoard: {
      // The row shows the letter standing alone, the card the sound it writes in Rumi.
      const std::string& sound = row.Required("sound");
      if (!std::all_of(sound.begin(), sound.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        row.Fail("sound", "'" + sound + "' is not a Rumi sound (lower-case letters a to z)");
      card["symbol"] = row.Required("isolated");
      card["name"] = sound;
      card["colorBg"] = boardColour;
      card["audioAlphabet"] = "audio/narration/" + voices.front() + "/huruf_jawi_" + id + ".wav";
      break;
    }
  }
  return card;
}

}  // namespace

std::vector<std::string> Syllables(const RowReader& row) {
  const std::string& word = row.Required("rumi");
  const std::string& field = row.Required("syllables");
  std::vector<std::string> syllables;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = field.find('-', start);
    syllables.push_back(field.substr(start, dash == std::string::npos ? dash : dash - start));
    if (syllables.back().empty()) row.Fail("syllables", "'" + field + "' has an empty syllable");
    if (!IsClipName(syllables.back())) {
      row.Fail("syllables", "syllable '" + syllables.back() +
                                "' cannot name a clip (lower-case letters and digits only)");
    }
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  std::string joined;
  for (const std::string& s : syllables) joined += s;
  // A reduplicated word (rama-rama) is read syllable by syllable without its dash.
  std::string bare = word;
  bare.erase(std::remove(bare.begin(), bare.end(), '-'), bare.end());
  if (joined != bare) {
    row.Fail("syllables",
             "'" + field + "' joins to '" + joined + "', not to the word '" + word + "'");
  }
  return syllables;
}

std::vector<Card> BuildDeck(const DeckEntry& entry, const Table& table,
                            const std::vector<std::string>& voices,
                            const std::filesystem::path& assets) {
  if (voices.empty()) throw DeckError("no narrators to name the clips by");
  for (const char* column : ColumnsOf(entry.kind)) (void)table.Column(column);
  const char* idColumn = entry.kind == DeckKind::Nombor ? "number" : "id";
  std::vector<Card> deck;
  std::map<std::string, int> seen;  // id -> line
  std::set<std::string> sounds;     // the letter board's sounds so far
  // Where several letters write one sound, the table may mark the usual one (sin for s, not sa)
  // in its "usual" column; without the column the board keeps the first.
  const bool usualMarked = entry.kind == DeckKind::LetterBoard && table.HasColumn("usual");
  std::map<std::string, int> soundFirstLine;  // sound -> the line of its first letter
  for (const Table::Row& row : table.rows()) {
    const RowReader cells(table, row);
    const std::string& id = cells.Required(idColumn);
    if (!IsClipName(id)) {
      cells.Fail(idColumn, "'" + id + "' cannot name a clip (lower-case letters, digits, _)");
    }
    if (const auto [it, fresh] = seen.emplace(id, row.line); !fresh) {
      cells.Fail(idColumn, "'" + id + "' is already the id of line " + std::to_string(it->second));
    }
    // The numbers scene shows card k as the count k + 1.
    if (entry.kind == DeckKind::Nombor && id != std::to_string(deck.size() + 1)) {
      cells.Fail(idColumn, "'" + id + "' stands where the count " +
                               std::to_string(deck.size() + 1) +
                               " belongs (the numbers run from 1 in order)");
    }
    Json card = MakeCard(entry.kind, cells, id, deck.size(), voices);
    if (entry.kind == DeckKind::LetterBoard) {
      const std::string sound = card["name"].get<std::string>();
      soundFirstLine.emplace(sound, row.line);
      if (usualMarked) {
        const std::string& usual = cells.Required("usual");
        if (usual != "ya" && usual != "tidak")
          cells.Fail("usual", "'" + usual + "' is neither 'ya' nor 'tidak'");
        if (usual == "tidak") continue;
        if (!sounds.insert(sound).second)
          cells.Fail("usual", "a second usual letter for the sound '" + sound + "'");
      } else if (!sounds.insert(sound).second) {
        continue;  // a later letter of a sound already shown (ain after alif)
      }
    }
    // A card without its picture would show an empty frame: the row waits for its drawing.
    for (const char* field : kPictureFields) {
      const auto it = card.find(field);
      if (it == card.end()) continue;
      const std::string picture = it->get<std::string>();
      if (!std::filesystem::is_regular_file(assets / picture)) {
        // A word's picture is named by its Rumi spelling, so that is the field to mend.
        const bool word = entry.kind == DeckKind::Kata || entry.kind == DeckKind::WordQuiz ||
                          entry.kind == DeckKind::WordBoard || entry.kind == DeckKind::JawiBoard;
        cells.Fail(word ? "rumi" : idColumn, "'" + (word ? cells["rumi"] : id) +
                                                 "' has no picture " + picture + " (not found in " +
                                                 assets.string() + ")");
      }
    }
    deck.push_back(Card{id, row.line, std::move(card)});
  }
  if (usualMarked) {
    for (const auto& [sound, line] : soundFirstLine) {
      if (!sounds.count(sound)) {
        throw DeckError(table.name() + ":" + std::to_string(line) + ": field 'usual': no letter " +
                        "of the sound '" + sound + "' is marked 'ya', so the board would lack it");
      }
    }
  }
  return deck;
}

}  // namespace taman::decks
