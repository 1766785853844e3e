// Script: the headless runner's command file, one command a line ("#" starts a comment outside
// quotes). Parsing is separate from running so that a bad line is reported before anything runs.
// The verbs, their argument forms and what runs them are one table (ScriptVerbs()), read by both
// the parser and the runner: a new verb is one entry there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace taman {

class ScriptRunner;
struct ScriptCommand;

struct ScriptVerb {
  std::string_view name;  // "tap", "expect scene": one word, or a group word and one more
  // The arguments, word by word: OBJECT (object, then object2), SECONDS, N (count), X Y, WxH,
  // TOL (tolerance), VOLUME (number), #RRGGBB (colour), FILE.png, Component.field, a|b (one of
  // these words), a lowercase word (that word itself) and any other placeholder ("TEXT", KEY,
  // NAME, VALUE...: text, then value). [ ... ] is optional and may only end the form.
  std::string_view form;
  std::string_view help;  // one line: what it does
  bool (*run)(ScriptRunner& runner, const ScriptCommand& command);
  double defaultSeconds = 0;  // SECONDS left out
  bool afterQuit = false;     // may run once the app has quit (restart, kill, quit)
};

// Every verb, in the order the README lists them.
[[nodiscard]] std::span<const ScriptVerb> ScriptVerbs();
// The verbs with their arguments and help, a verb a line (longer help on lines indented to the
// help's column), each line starting with `indent` spaces: --help's list and the README's.
[[nodiscard]] std::string ScriptVerbsHelp(int indent);

struct ScriptCommand {
  const ScriptVerb* verb = nullptr;
  int line = 0;  // 1-based line in the file
  // Views into the script's own pool of words, where each distinct word is kept once: a soak
  // script of hundreds of thousands of lines repeats the same few names.
  std::string_view object;
  std::string_view object2;
  std::string_view text;
  std::string_view value;
  double seconds = 0;
  double number = 0;
  double tolerance = -1;  // -1: none given
  long count = 0;
  float x = 0, y = 0;
  int width = 0, height = 0;
  std::uint32_t colour = 0;  // 0xRRGGBB
  bool flag = false;         // a true|false word was "true"
  [[nodiscard]] std::string_view name() const noexcept { return verb ? verb->name : ""; }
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
  // The screen size the script asks for with `size WxH` (its first command), if any.
  [[nodiscard]] std::optional<std::pair<int, int>> size() const;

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
