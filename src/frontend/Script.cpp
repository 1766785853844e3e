#include "frontend/Script.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace taman {

namespace {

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

constexpr double kMaxSeconds = 24 * 60 * 60;

// Error lines quote the script's own words; its raw control bytes (an escape sequence, say) are
// shown as \xNN so they cannot rewrite the terminal or forge a line.
std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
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

// Builds one command from its words, or says what is wrong with them.
bool Build(const std::vector<std::string>& w, ScriptCommand& c, std::string& error,
           const std::function<std::string_view(const std::string&)>& intern) {
  using K = ScriptCommand::Kind;
  const std::string& verb = w[0];
  const std::size_t n = w.size() - 1;
  auto arity = [&](std::size_t want, const char* form) {
    if (n == want) return true;
    error = "'" + verb + "' takes " + form;
    return false;
  };
  auto seconds = [&](const std::string& s, double& out) {
    if (!ToDouble(s, out) || !(out >= 0)) {
      error = "'" + s + "' is not a number of seconds";
      return false;
    }
    // A longer wait is a typo that would leave a test running for days.
    if (out > kMaxSeconds) {
      error = "'" + s + "' seconds is more than a day";
      return false;
    }
    return true;
  };
  auto coord = [&](const std::string& s, float& out) {
    double d = 0;
    if (!ToDouble(s, d)) {
      error = "'" + s + "' is not a screen coordinate";
      return false;
    }
    out = static_cast<float>(d);
    return true;
  };

  if (verb == "wait") {
    c.kind = K::Wait;
    return arity(1, "SECONDS") && seconds(w[1], c.seconds);
  }
  if (verb == "frames") {
    c.kind = K::Frames;
    if (!arity(1, "N")) return false;
    if (!ToLong(w[1], c.count) || c.count < 0) {
      error = "'" + w[1] + "' is not a number of frames";
      return false;
    }
    return true;
  }
  if (verb == "tap" || verb == "press" || verb == "move") {
    c.kind = verb == "tap" ? K::Tap : verb == "press" ? K::Press : K::Move;
    if (!arity(1, "OBJECT")) return false;
    c.object = intern(w[1]);
    return true;
  }
  if (verb == "press-at" || verb == "move-at") {
    c.kind = verb == "press-at" ? K::PressAt : K::MoveAt;
    return arity(2, "X Y") && coord(w[1], c.x) && coord(w[2], c.y);
  }
  if (verb == "release") {
    c.kind = K::Release;
    return arity(0, "nothing");
  }
  if (verb == "drag") {
    c.kind = K::Drag;
    if (n != 2 && n != 3) {
      error = "'drag' takes OBJECT OBJECT [SECONDS]";
      return false;
    }
    c.object = intern(w[1]);
    c.object2 = intern(w[2]);
    c.seconds = 0.5;
    return n == 2 || seconds(w[3], c.seconds);
  }
  if (verb == "key") {
    c.kind = K::KeyBack;
    if (n != 1 || w[1] != "back") {
      error = "'key' takes 'back'";
      return false;
    }
    return true;
  }
  if (verb == "screenshot") {
    c.kind = K::Screenshot;
    if (!arity(1, "FILE.png")) return false;
    c.text = intern(w[1]);
    if (c.text.size() < 5 || c.text.substr(c.text.size() - 4) != ".png") {
      error = "screenshot file must end in .png";
      return false;
    }
    return true;
  }
  if (verb == "quit") {
    c.kind = K::Quit;
    return arity(0, "nothing");
  }
  if (verb == "expect") {
    if (n == 0) {
      error = "'expect' needs scene, active, text, pref or log";
      return false;
    }
    const std::string& what = w[1];
    if (what == "scene") {
      c.kind = K::ExpectScene;
      if (n != 2) return error = "'expect scene' takes NAME", false;
      c.text = intern(w[2]);
      return true;
    }
    if (what == "active") {
      c.kind = K::ExpectActive;
      if (n != 3 || (w[3] != "true" && w[3] != "false"))
        return error = "'expect active' takes OBJECT true|false", false;
      c.object = intern(w[2]);
      c.flag = w[3] == "true";
      return true;
    }
    if (what == "text") {
      c.kind = K::ExpectText;
      if (n != 3) return error = "'expect text' takes OBJECT \"TEXT\"", false;
      c.object = intern(w[2]);
      c.text = intern(w[3]);
      return true;
    }
    if (what == "pref") {
      c.kind = K::ExpectPref;
      if (n != 3) return error = "'expect pref' takes KEY VALUE", false;
      c.text = intern(w[2]);
      c.value = intern(w[3]);
      return true;
    }
    if (what == "log") {
      c.kind = K::ExpectLog;
      if (n != 2) return error = "'expect log' takes \"LINE\"", false;
      c.text = intern(w[2]);
      return true;
    }
    error = "unknown expectation '" + what + "' (scene, active, text, pref or log)";
    return false;
  }
  error = "unknown command '" + verb + "'";
  return false;
}

}  // namespace

bool Script::Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    if (ch == '#') break;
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

std::string_view Script::Intern(const std::string& word) { return *words_.insert(word).first; }

std::optional<Script> Script::Parse(std::string_view text, ScriptError& error) {
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Script script;
  int lineNo = 0;
  std::size_t start = 0;
  std::vector<std::string> words;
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
    script.commands_.push_back(std::move(c));
  }
  return script;
}

std::optional<Script> Script::Load(const std::string& file, ScriptError& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = {0, "the script '" + Escaped(file) + "' is a folder, not a file"};
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = {0, "cannot read the script '" + Escaped(file) + "'"};
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = {0, "cannot read the script '" + Escaped(file) + "'"};
    return std::nullopt;
  }
  return Parse(text.str(), error);
}

}  // namespace taman
