/*
 * Parses JSON in one forward pass by recursive descent and sends each value to a SceneTreeReader
 * as soon as it is read, with no document built in between. Value looks at one character and picks
 * the method for it; Object and Array call Value again for their members. The methods share the
 * cursor p_, and each that succeeds leaves it just past what it took. A false at any level goes
 * straight up through the callers and ends the run, with the events already sent still held by the
 * builder. Linking containers to their members is a later step, LinkMembers, which is not called
 * here.
 */
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/scene/SceneTreeReader.hpp"

namespace taman {
namespace {

// The common case read directly: JSON exactly as nlohmann's reader takes it, with the same values
// (numbers converted from the same text, correctly rounded either way). Anything it does not take
// (a fault, a byte order mark, numbers past a double, deep nesting) sends the file through
// nlohmann's reader instead, which then takes it or gives its own error text.
class FastSceneReader {
 public:
  // Only pointers into the text are kept, so the text must outlive the run.
  FastSceneReader(std::string_view text, SceneTreeReader& out)
      : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

  // Exactly one value is allowed, with space around it: "1 2" reads the 1, then fails because the
  // cursor is not at the end.
  bool Run() {
    SkipSpace();
    if (!Value(0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  // Bounds the recursion, and so the stack. The outermost container has depth 1, so 512 nested
  // containers pass and the 513th is refused.
  static constexpr int kMaxDepth = 512;

  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  // The length is checked first so that the comparison cannot read past the end. What follows the
  // word is left to the caller: "truex" passes here and fails on the x.
  bool Literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  bool Value(int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Object(depth + 1);
      case '[':
        return Array(depth + 1);
      case '"': {
        std::string_view text;
        return String(text) && out_.Text(text);
      }
      case 't':
        return Literal("true") && out_.boolean(true);
      case 'f':
        return Literal("false") && out_.boolean(false);
      case 'n':
        return Literal("null") && out_.null();
      default:
        return Number();
    }
  }

  bool Object(int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;
    // The builder ignores the size argument, so 0 serves for a count not yet known.
    out_.start_object(0);
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return out_.end_object();
    }
    while (true) {
      std::string_view key;
      // A key must follow every comma, so {"a":1,} fails here on the closing brace.
      if (p_ == end_ || *p_ != '"' || !String(key)) return false;
      // Must come before Value: the key may be a view of scratch_, which the next string with
      // escapes overwrites. The builder copies it at once.
      out_.Key(key);
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      // The depth goes on unchanged because Value adds the one for a nested container.
      if (!Value(depth)) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return out_.end_object();
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  bool Array(int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;
    out_.start_array(0);
    SkipSpace();
    // Empty arrays are handled apart because the loop demands a value each time round. That also
    // refuses [1,]: Value meets the bracket, tries Number and finds no digit.
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return out_.end_array();
    }
    while (true) {
      if (!Value(depth)) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        return out_.end_array();
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Checks the JSON grammar by hand first, since from_chars is looser and would take forms such as
  // "1." or "01".
  bool Number() {
    const char* start = p_;
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_ || !Digit(*p_)) return false;
    // A leading zero stands alone: of "01" only the 0 is taken, and the caller then refuses the 1.
    if (*p_ == '0')
      ++p_;
    else
      while (p_ != end_ && Digit(*p_)) ++p_;
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    // As nlohmann: a whole number that does not fit its integer type is read as a double.
    if (whole) {
      // The sign picks the type: 5 is sent as unsigned, -5 as signed. 18446744073709551616 is one
      // past the unsigned range, so from_chars reports an error and the double below takes it.
      if (*start == '-') {
        std::int64_t v = 0;
        auto r = std::from_chars(start, p_, v);
        if (r.ec == std::errc() && r.ptr == p_) return out_.number_integer(v);
      } else {
        std::uint64_t v = 0;
        auto r = std::from_chars(start, p_, v);
        if (r.ec == std::errc() && r.ptr == p_) return out_.number_unsigned(v);
      }
    }
    double v = 0;
    auto r = std::from_chars(start, p_, v);
    // A number too large for a double, such as 1e400, is refused here rather than stored as
    // infinity.
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(v)) return false;
    return out_.number_float(v, empty_);
  }

  // Well-formed UTF-8, as nlohmann checks it: no overlong forms, no surrogates, up to U+10FFFF.
  bool Utf8() {
    const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    // Tests the remaining length before reading byte i, so a sequence cut off by the end of the
    // text fails without reading beyond it.
    const auto in = [&](std::ptrdiff_t i, unsigned lo, unsigned hi) {
      return end_ - p_ > i && byte(i) >= lo && byte(i) <= hi;
    };
    const unsigned c = byte(0);
    // Stays 0 for lead bytes no branch names (0x80 to 0xC1 and 0xF5 up), which makes the result
    // false and leaves the cursor still.
    int n = 0;
    if (c >= 0xC2 && c <= 0xDF)
      n = in(1, 0x80, 0xBF) ? 2 : 0;
    else if (c == 0xE0)
      n = in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
      n = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xED)
      n = in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xF0)
      n = in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    else if (c >= 0xF1 && c <= 0xF3)
      n = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    else if (c == 0xF4)
      n = in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    p_ += n;
    return n != 0;
  }

  // Four hex digits in either case, highest first: "00e9" gives 0xE9.
  bool Hex4(unsigned& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Appends the code point as one to four UTF-8 bytes: 0x20AC takes the three-byte branch and
  // becomes E2 82 AC.
  void Encode(unsigned cp) {
    if (cp < 0x80) {
      scratch_ += static_cast<char>(cp);
    } else if (cp < 0x800) {
      scratch_ += static_cast<char>(0xC0 | (cp >> 6));
      scratch_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      scratch_ += static_cast<char>(0xE0 | (cp >> 12));
      scratch_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      scratch_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      scratch_ += static_cast<char>(0xF0 | (cp >> 18));
      scratch_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      scratch_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      scratch_ += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // At the opening quote; `text` points into the file, or into scratch_ when it had escapes.
  bool String(std::string_view& text) {
    ++p_;
    const char* start = p_;
    bool escaped = false;
    while (true) {
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      // Raw control characters, a line break included, must be written as escapes in JSON.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        if (!Utf8()) return false;
        continue;
      }
      if (c != '\\') {
        ++p_;
        continue;
      }
      // Plain runs are copied in one go when an escape ends them. The first escape uses assign,
      // which also drops what an earlier string left in scratch_; later ones append.
      if (!escaped) {
        scratch_.assign(start, p_);
        escaped = true;
      } else {
        scratch_.append(start, p_);
      }
      ++p_;
      if (p_ == end_) return false;
      const char e = *p_++;
      switch (e) {
        case '"':
          scratch_ += '"';
          break;
        case '\\':
          scratch_ += '\\';
          break;
        case '/':
          scratch_ += '/';
          break;
        case 'b':
          scratch_ += '\b';
          break;
        case 'f':
          scratch_ += '\f';
          break;
        case 'n':
          scratch_ += '\n';
          break;
        case 'r':
          scratch_ += '\r';
          break;
        case 't':
          scratch_ += '\t';
          break;
        case 'u': {
          unsigned cp = 0;
          if (!Hex4(cp)) return false;
          // A low surrogate with no high one before it is no character.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          Encode(cp);
          break;
        }
        default:
          return false;
      }
      // The next plain run starts after the escape, so its source characters are not copied too.
      start = p_;
    }
    if (escaped) {
      scratch_.append(start, p_);
      text = scratch_;
    } else {
      text = std::string_view(start, static_cast<std::size_t>(p_ - start));
    }
    // The closing quote is skipped only now, because the text above is measured up to p_.
    ++p_;
    return true;
  }

  const char* p_;
  const char* end_;
  SceneTreeReader& out_;
  // Reused between strings to save allocations; a view of it holds only until the next string with
  // escapes.
  std::string scratch_;
  const std::string empty_;
};

}  // namespace

bool ReadSceneTreeFast(std::string_view text, SceneTreeReader& out) {
  return FastSceneReader(text, out).Run();
}

}  // namespace taman
