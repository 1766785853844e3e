// Script: the headless runner's command file, one command a line ("#" starts a comment outside
// quotes). Parsing is separate from running so that a bad line is reported before anything runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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
  std::string object;
  std::string object2;
  std::string text;
  std::string value;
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
  // Parses the whole text; the first bad line stops parsing and is returned as the error.
  [[nodiscard]] static std::optional<Script> Parse(std::string_view text, ScriptError& error);
  [[nodiscard]] static std::optional<Script> Load(const std::string& file, ScriptError& error);
  [[nodiscard]] const std::vector<ScriptCommand>& commands() const noexcept { return commands_; }

  // Splits a line into words; quoted words keep spaces and take \" and \\ escapes. Returns false
  // with `error` set for an unterminated quote.
  [[nodiscard]] static bool Tokenize(std::string_view line, std::vector<std::string>& words,
                                     std::string& error);

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace taman
