/*
 * Turns the text of a script into a list of commands and stops at the first line that is wrong.
 * Load reads the file and passes its text to Parse, which cuts it into lines. Tokenize splits a
 * line into words, FindVerb matches the first one or two with a verb, and Build checks the rest
 * one by one against the placeholders in that verb's form. Words a command keeps go through
 * Intern, which stores them in the script, because the word list is reused for the next line.
 */
#include "frontend/Script.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace taman {

namespace {

// The whole word must be the number: "1.5s" stops at the s and fails, as do an empty word, inf and
// nan. A failed call may still have written to `out`, so callers must not use it then.
bool ToDouble(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end && !s.empty() && std::isfinite(out);
}

bool ToLong(const std::string& s, long& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end && !s.empty();
}

// The limit itself is allowed: 86400 passes and anything above is refused.
constexpr double kMaxSeconds = 24 * 60 * 60;

// Error lines quote the script's own words; its raw control bytes (an escape sequence, say) are
// shown as \xNN so they cannot rewrite the terminal or forge a line.
std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    // Byte 0x1b becomes \x1b: the high half gives 1 and the low half, 11, gives b. Bytes from 0x80
    // up pass unchanged, so UTF-8 text stays readable.
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The error text in Build spells this number out, so the two have to change together.
constexpr int kMaxScreenSide = 8192;

// Splits at the first x, so "800x600x2" leaves "600x2" for the height and fails. The range is
// checked while the values are still long, before the casts to int, and w and h are written only
// on success.
bool ParseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  long lw = 0, lh = 0;
  if (!ToLong(text.substr(0, x), lw) || !ToLong(text.substr(x + 1), lh)) return false;
  if (lw <= 0 || lh <= 0 || lw > kMaxScreenSide || lh > kMaxScreenSide) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

// Tells a fixed word of a form from a placeholder. Capitals, brackets or a bar make it false, so
// brackets must be stripped before the test.
bool IsLiteral(std::string_view t) {
  return !t.empty() &&
         std::all_of(t.begin(), t.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
}

// The verb the line's first words name; `used` is how many words that took.
const ScriptVerb* FindVerb(const std::vector<std::string>& w, std::size_t& used,
                           std::string& error) {
  const auto verbs = ScriptVerbs();
  // Two words are tried before one, so a verb such as "expect x" wins over a plain verb "expect".
  // The code below reads w[0] unchecked; Parse skips lines without words.
  if (w.size() >= 2) {
    const std::string two = w[0] + " " + w[1];
    for (const ScriptVerb& v : verbs)
      if (v.name == two) {
        used = 2;
        return &v;
      }
  }
  for (const ScriptVerb& v : verbs)
    if (v.name == w[0]) {
      used = 1;
      return &v;
    }
  // A group word ("expect", "wait-for", "set") with no known second word.
  std::vector<std::string_view> seconds;
  const std::string group = w[0] + " ";
  for (const ScriptVerb& v : verbs)
    if (v.name.starts_with(group)) seconds.push_back(v.name.substr(group.size()));
  if (seconds.empty()) {
    error = "unknown command '" + w[0] + "'";
    return nullptr;
  }
  std::string list;
  // Three second words a, b, c read "a, b or c"; two read "a or b".
  for (std::size_t i = 0; i < seconds.size(); ++i)
    list += (i == 0 ? "" : i + 1 == seconds.size() ? " or " : ", ") + std::string(seconds[i]);
  if (w.size() == 1)
    error = "'" + w[0] + "' needs " + list;
  else if (w[0] == "expect")
    error = "unknown expectation '" + w[1] + "' (" + list + ")";
  else
    error = "unknown '" + w[0] + "' '" + w[1] + "' (" + list + ")";
  return nullptr;
}

// Fills one command from its words as its verb's form says, or says what is wrong with them.
bool Build(const std::vector<std::string>& w, ScriptCommand& c, std::string& error,
           const std::function<std::string_view(const std::string&)>& intern) {
  std::size_t used = 0;
  const ScriptVerb* verb = FindVerb(w, used, error);
  if (!verb) return false;
  c.verb = verb;
  // Set before the words are read, so a form whose SECONDS is optional keeps the verb's default
  // when the line leaves it out.
  c.seconds = verb->defaultSeconds;
  const std::string name(verb->name);
  const std::size_t n = w.size() - used;
  auto arity = [&] {
    error = "'" + name + "' takes " + (verb->form.empty() ? "nothing" : std::string(verb->form));
    return false;
  };
  std::vector<std::string_view> form;
  // Cuts the form at single spaces. After the last word `at` becomes size + 1, which ends the
  // loop.
  for (std::size_t at = 0; at < verb->form.size();) {
    std::size_t end = verb->form.find(' ', at);
    if (end == std::string_view::npos) end = verb->form.size();
    form.push_back(verb->form.substr(at, end - at));
    at = end + 1;
  }
  bool optional = false;
  int objects = 0, strings = 0;
  std::size_t i = 0;
  for (std::string_view t : form) {
    // The flag is never cleared, so every form word after the first bracket is optional too. A
    // form "A [b C]" splits into "A", "[b" and "C]", and the line may end after A.
    if (t.starts_with('[')) {
      optional = true;
      t.remove_prefix(1);
    }
    if (t.ends_with(']')) t.remove_suffix(1);
    if (i >= n) {
      if (optional) break;
      return arity();
    }
    const std::string& a = w[used + i++];
    if (IsLiteral(t)) {
      if (a != t) return arity();
    } else if (t == "OBJECT") {
      (objects++ == 0 ? c.object : c.object2) = intern(a);
    } else if (t == "SECONDS") {
      if (!ToDouble(a, c.seconds) || !(c.seconds >= 0)) {
        error = "'" + a + "' is not a number of seconds";
        return false;
      }
      // A longer wait is a typo that would leave a test running for days.
      if (c.seconds > kMaxSeconds) {
        error = "'" + a + "' seconds is more than a day";
        return false;
      }
    } else if (t == "N") {
      if (!ToLong(a, c.count) || c.count < 0) {
        error = "'" + a + "' is not a " + (name == "frames" ? "number of frames" : "count");
        return false;
      }
    } else if (t == "X" || t == "Y") {
      double d = 0;
      if (!ToDouble(a, d)) {
        error = "'" + a + "' is not a screen coordinate";
        return false;
      }
      (t == "X" ? c.x : c.y) = static_cast<float>(d);
    } else if (t == "WxH") {
      if (!ParseSize(a, c.width, c.height)) {
        error = "'" + a + "' is not WIDTHxHEIGHT up to 8192x8192";
        return false;
      }
    } else if (t == "TOL" || t == "VOLUME") {
      double d = 0;
      if (!ToDouble(a, d) || d < 0) {
        error = "'" + a + "' is not a number of 0 or more";
        return false;
      }
      (t == "TOL" ? c.tolerance : c.number) = d;
    } else if (t == "#RRGGBB") {
      // Exactly six digits are taken here; the eight-digit colour that Tokenize also lets through
      // as a word has nine characters and is refused.
      const bool hex = a.size() == 7 && a[0] == '#' &&
                       std::all_of(a.begin() + 1, a.end(),
                                   [](unsigned char ch) { return std::isxdigit(ch) != 0; });
      if (!hex) {
        error = "'" + a + "' is not a colour #RRGGBB";
        return false;
      }
      // The check above leaves only hex digits, so stoul cannot throw. "#ff8000" gives 0xff8000,
      // with red in the highest of the three bytes.
      const unsigned long rgb = std::stoul(a.substr(1), nullptr, 16);
      c.colour = static_cast<std::uint32_t>(rgb);
    } else {
      if (t == "FILE.png" && (a.size() < 5 || !a.ends_with(".png"))) {
        error = "'" + a + "': the file must end in .png";
        return false;
      }
      if (t == "Component.field") {
        const auto dot = a.find('.');
        // Needs text on both sides of the first dot: ".x" and "x." both fail.
        if (dot == std::string::npos || dot == 0 || dot + 1 == a.size()) {
          error = "'" + a + "' is not Component.field";
          return false;
        }
      }
      if (t.find('|') != std::string_view::npos) {
        bool known = false;
        // Compares the word with each choice between the bars. For "a|b" `at` goes 0, 2, 4 and
        // passes the size of 3.
        for (std::size_t at = 0; at <= t.size();) {
          std::size_t bar = t.find('|', at);
          if (bar == std::string_view::npos) bar = t.size();
          known = known || t.substr(at, bar - at) == a;
          at = bar + 1;
        }
        if (!known) return arity();
        c.flag = a == "true";
      }
      (strings++ == 0 ? c.text : c.value) = intern(a);
    }
  }
  // Words left over once the form is used up are an error, not ignored.
  if (i < n) return arity();
  return true;
}

}  // namespace

// Blanks separate words only outside quotes, and "" gives an empty word that still counts as an
// argument. A # inside an unquoted word belongs to it; only one at the start of a word can open a
// comment.
bool Script::Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    // A colour word (#RRGGBB, #RRGGBBAA) is no comment.
    if (ch == '#') {
      std::size_t hex = i + 1;
      while (hex < line.size() && std::isxdigit(static_cast<unsigned char>(line[hex]))) ++hex;
      // "#ff8000" is a word; "#abc" has three digits and "#ff8000x" runs on, so both start a
      // comment. A comment written as "#facade" would count as a colour.
      const bool word =
          hex == line.size() || line[hex] == ' ' || line[hex] == '\t' || line[hex] == '\r';
      if (!word || (hex - i - 1 != 6 && hex - i - 1 != 8)) break;
    }
    std::string word;
    if (ch == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        // A backslash escapes only a quote or another backslash; before any other character it is
        // kept as it stands.
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
        word += q;
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

// Equal words share one stored string. The view points into words_, so it must not outlive that
// element.
std::string_view Script::Intern(const std::string& word) { return *words_.insert(word).first; }

std::optional<Script> Script::Parse(std::string_view text, ScriptError& error) {
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Script script;
  int lineNo = 0;
  std::size_t start = 0;
  std::vector<std::string> words;
  // The <= lets the last line through without a newline: "a\nb" has size 3, and `start` goes 0, 2,
  // 4.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++lineNo;
    start = end + 1;
    std::string why;
    if (!Tokenize(line, words, why)) {
      error = {lineNo, Escaped(why)};
      return std::nullopt;
    }
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    if (!Build(words, c, why, [&](const std::string& word) { return script.Intern(word); })) {
      error = {lineNo, Escaped(why)};
      return std::nullopt;
    }
    // The size is the screen's before the first frame; later it would only stretch a laid-out
    // scene.
    if (c.name() == "size" && !script.commands_.empty()) {
      error = {lineNo, "'size' must be the first command"};
      return std::nullopt;
    }
    script.commands_.push_back(std::move(c));
  }
  return script;
}

// Looking at the first command is enough, since Parse refuses "size" anywhere else.
std::optional<std::pair<int, int>> Script::size() const {
  if (commands_.empty() || commands_.front().name() != "size") return std::nullopt;
  return std::pair{commands_.front().width, commands_.front().height};
}

std::optional<Script> Script::Load(const std::string& file, ScriptError& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = {0, "the script '" + Escaped(file) + "' is a folder, not a file"};
    return std::nullopt;
  }
  // Binary mode leaves line ends alone; Tokenize treats the \r of a \r\n as a blank.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = {0, "cannot read the script '" + Escaped(file) + "'"};
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file adds nothing to `text`, and Parse then returns a script without commands.
  text << in.rdbuf();
  if (in.bad()) {
    error = {0, "cannot read the script '" + Escaped(file) + "'"};
    return std::nullopt;
  }
  return Parse(text.str(), error);
}

}  // namespace taman
