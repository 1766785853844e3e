// Script: the headless runner's command file, one command a line ("#" starts a comment outside
// quotes). Parsing is separate from running so that a bad line is reported before anything runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace taman {

struct ScriptCommand {
  enum class Kind {
    Wait,     // seconds
    Frames,   // count
    Tap,      // object
    Press,    // object
    PressAt,  // x, y
    Move,     // object
    MoveAt,   // x, y
    Release,
    Drag,  // object, object2, seconds
    KeyBack,
    ExpectScene,   // text
    ExpectActive,  // object, flag
    ExpectText,    // object, text
    ExpectPref,    // text (key), value
    ExpectLog,     // text
    Screenshot,    // text (file)
    Quit,
  };
  Kind kind = Kind::Quit;
  int line = 0;  // 1-based line in the file
  // Views into the script's own pool of words, where each distinct word is kept once: a soak
  // script of hundreds of thousands of lines repeats the same few names.
  std::string_view object;
  std::string_view object2;
  std::string_view text;
  std::string_view value;
  double seconds = 0;
  long count = 0;
  float x = 0, y = 0;
  bool flag = false;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

class Script {
 public:
  Script() = default;
  // Moving keeps the pool's words where they are; a copy would leave the views pointing into
  // the original.
  Script(Script&&) noexcept = default;
  Script& operator=(Script&&) noexcept = default;
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // Parses the whole text; the first bad line stops parsing and is returned as the error.
  [[nodiscard]] static std::optional<Script> Parse(std::string_view text, ScriptError& error);
  [[nodiscard]] static std::optional<Script> Load(const std::string& file, ScriptError& error);
  [[nodiscard]] const std::vector<ScriptCommand>& commands() const noexcept { return commands_; }

  // Splits a line into words; quoted words keep spaces and take \" and \\ escapes. Returns false
  // with `error` set for an unterminated quote.
  [[nodiscard]] static bool Tokenize(std::string_view line, std::vector<std::string>& words,
                                     std::string& error);

 private:
  [[nodiscard]] std::string_view Intern(const std::string& word);

  std::vector<ScriptCommand> commands_;
  std::unordered_set<std::string> words_;  // node-based: a word's address never changes
};

}  // namespace taman
