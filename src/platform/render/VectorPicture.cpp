/*
 * Reads just enough of an SVG document to learn its size: the prolog is skipped, the root tag's
 * attributes are collected, and width, height and viewBox are turned into pixels. Parse does this
 * work for text in memory, and Load runs a file through Parse and then drops the text. The helpers
 * take views into the document, while RootTag owns its strings, so Parse may move the text into
 * the picture at the end. Errors pass up as phrases such as "has an empty size", and Parse puts
 * the source name in front.
 */
#include "platform/render/VectorPicture.hpp"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "platform/Assets.hpp"
#include "platform/FieldCodecs.hpp"

namespace taman {

namespace {

// The four white space characters of XML. Unlike std::isspace, this does not depend on the locale
// and accepts negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the argument's characters, so it must not outlive them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A number at the front of `s`; moves `s` past it.
std::optional<float> TakeNumber(std::string_view& s) {
  float v = 0;
  // from_chars ignores the locale, so the decimal separator is a point everywhere. It stops at the
  // first character that cannot belong to the number: "16em" gives 16 and leaves "em" for the unit
  // lookup.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc()) return std::nullopt;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  return v;
}

// An absolute SVG length in CSS pixels. Percentages (relative to a viewport we do not have) and
// malformed values count as absent, as librsvg falls back to the viewBox then.
std::optional<float> ParseLength(std::string_view text) {
  std::string_view s = Trim(text);
  // SVG allows a leading plus sign, but from_chars does not.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::optional<float> number = TakeNumber(s);
  if (!number) return std::nullopt;
  // CSS pixels per unit. "72pt" gives 72 * 96 / 72 = 96, and so does "1in"; a bare number counts
  // as pixels. "50%" leaves "%", which is not in the table, so the length counts as absent.
  static const std::map<std::string_view, float> units = {
      {"", 1},    {"px", 1},          {"pt", 96.0f / 72}, {"pc", 16},
      {"in", 96}, {"cm", 96 / 2.54f}, {"mm", 96 / 25.4f}, {"em", 16},
      {"ex", 8}};
  auto it = units.find(Trim(s));
  if (it == units.end()) return std::nullopt;
  return *number * it->second;
}

// Attributes of the root element, or an error message.
struct RootTag {
  std::string name;
  std::map<std::string, std::string, std::less<>> attributes;
};

std::optional<RootTag> ReadRootTag(std::string_view doc, std::string& error) {
  std::size_t i = 0;
  if (doc.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // UTF-8 byte order mark
  // Moves `i` just past the next `end`; when there is none, `i` stays put and the caller reports
  // the document as cut short.
  auto skipTo = [&](std::string_view end) {
    std::size_t at = doc.find(end, i);
    if (at == std::string_view::npos) return false;
    i = at + end.size();
    return true;
  };
  const std::string cutShort = "is not an SVG file (cut short before the svg element)";
  // Each pass skips one declaration, comment or DOCTYPE; the loop ends at the first other tag,
  // which is the root element.
  while (true) {
    while (i < doc.size() && IsSpace(doc[i])) ++i;
    if (i >= doc.size() || doc[i] != '<') {
      error = i >= doc.size() ? cutShort : "is not an SVG file (no svg element)";
      return std::nullopt;
    }
    std::string_view rest = doc.substr(i);
    bool skipped = true;
    if (rest.starts_with("<?")) {
      skipped = skipTo("?>");
    } else if (rest.starts_with("<!--")) {
      skipped = skipTo("-->");
    } else if (rest.starts_with("<!")) {
      // A DOCTYPE, possibly with an internal subset in brackets.
      int depth = 0;
      std::size_t k = i + 1;
      // A '>' inside the brackets does not end the DOCTYPE: in <!DOCTYPE svg [<!ENTITY a "b">]>
      // the first one is met at depth 1 and passed over, the second at depth 0 ends it.
      for (; k < doc.size(); ++k) {
        if (doc[k] == '[') ++depth;
        if (doc[k] == ']') --depth;
        if (doc[k] == '>' && depth <= 0) break;
      }
      skipped = k < doc.size();
      i = k + 1;
    } else {
      break;  // the root element
    }
    if (!skipped) {
      error = cutShort;
      return std::nullopt;
    }
  }
  RootTag tag;
  ++i;
  std::size_t nameStart = i;
  while (i < doc.size() && !IsSpace(doc[i]) && doc[i] != '>' && doc[i] != '/') ++i;
  tag.name = std::string(doc.substr(nameStart, i - nameStart));
  std::string_view local = tag.name;
  // A namespace prefix is dropped for the comparison, so <svg:svg> is accepted too; the error
  // message shows the full name.
  if (auto colon = local.find(':'); colon != std::string_view::npos) local.remove_prefix(colon + 1);
  if (local != "svg") {
    error = "is not an SVG file (the root element is <" + tag.name + ">)";
    return std::nullopt;
  }
  while (true) {
    while (i < doc.size() && IsSpace(doc[i])) ++i;
    if (i >= doc.size()) {
      error = "has an unterminated svg tag";
      return std::nullopt;
    }
    // Reading stops at the end of the start tag, so the drawing itself is not checked here.
    if (doc[i] == '>' || doc[i] == '/') return tag;
    std::size_t keyStart = i;
    while (i < doc.size() && doc[i] != '=' && !IsSpace(doc[i]) && doc[i] != '>') ++i;
    std::string key(doc.substr(keyStart, i - keyStart));
    while (i < doc.size() && IsSpace(doc[i])) ++i;
    if (i >= doc.size() || doc[i] != '=') {
      error = "has a malformed attribute '" + key + "' on the svg element";
      return std::nullopt;
    }
    ++i;
    while (i < doc.size() && IsSpace(doc[i])) ++i;
    if (i >= doc.size() || (doc[i] != '"' && doc[i] != '\'')) {
      error = "has an unquoted attribute '" + key + "' on the svg element";
      return std::nullopt;
    }
    char quote = doc[i++];
    // The value runs to the same kind of quote that opened it, so the other kind may appear
    // inside. It is stored as written, with entities left undecoded.
    std::size_t end = doc.find(quote, i);
    if (end == std::string_view::npos) {
      error = "has an unterminated attribute '" + key + "' on the svg element";
      return std::nullopt;
    }
    tag.attributes[key] = std::string(doc.substr(i, end - i));
    i = end + 1;
  }
}

std::optional<VectorPicture::ViewBox> ParseViewBox(std::string_view text) {
  float v[4];
  std::string_view s = text;
  // Numbers may be separated by spaces, commas or both: "0,0 200 100" gives x 0, y 0, width 200,
  // height 100. Fewer than four numbers, or anything but space after the fourth, makes the whole
  // box malformed.
  for (int k = 0; k < 4; ++k) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
    std::optional<float> n = TakeNumber(s);
    if (!n) return std::nullopt;
    v[k] = *n;
  }
  if (!Trim(s).empty()) return std::nullopt;
  return VectorPicture::ViewBox{v[0], v[1], v[2], v[3]};
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on disk, without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

std::shared_ptr<VectorPicture> VectorPicture::Load(const std::filesystem::path& file,
                                                   std::string* error) {
  std::optional<std::string> text = ReadFile(file);
  if (!text) {
    if (error) *error = file.string() + ": cannot be read";
    return nullptr;
  }
  std::shared_ptr<VectorPicture> picture = Parse(std::move(*text), file, error);
  // Parse leaves the text in the picture. Swapping with a temporary string frees the buffer, which
  // clear() need not do, and fromFile_ must be set along with it, or text() would return the
  // emptied member.
  if (picture) {
    picture->fromFile_ = true;
    // The text is read again when it is drawn.
    std::string().swap(picture->text_);
  }
  return picture;
}

std::string VectorPicture::text() const {
  if (!fromFile_) return text_;
  // Nothing is cached, so each call reads the disk and sees the file's present content, which may
  // differ from what the size was taken from.
  std::optional<std::string> now = ReadFile(path_);
  return now ? std::move(*now) : std::string();
}

std::shared_ptr<VectorPicture> VectorPicture::Parse(std::string text, std::filesystem::path source,
                                                    std::string* error) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<VectorPicture> {
    if (error) *error = source.string() + ": " + what;
    return nullptr;
  };
  std::string why;
  std::optional<RootTag> root = ReadRootTag(text, why);
  if (!root) return fail(why);

  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<VectorPicture> picture(new VectorPicture());
  if (auto it = root->attributes.find("viewBox"); it != root->attributes.end()) {
    std::optional<ViewBox> box = ParseViewBox(it->second);
    // Sides above 0 are required because the aspect calculations below divide by them.
    if (!box || box->width <= 0 || box->height <= 0)
      return fail("has a malformed viewBox \"" + it->second +
                  "\" (want four numbers, width and height above 0)");
    picture->viewBox_ = *box;
    picture->hasViewBox_ = true;
  }
  std::optional<float> w, h;
  if (auto it = root->attributes.find("width"); it != root->attributes.end())
    w = ParseLength(it->second);
  if (auto it = root->attributes.find("height"); it != root->attributes.end())
    h = ParseLength(it->second);
  // A missing side follows the viewBox's aspect, as in a browser.
  const ViewBox& vb = picture->viewBox_;
  // With viewBox "0 0 100 50" and width 200 alone, the height becomes 200 * 50 / 100 = 100. With
  // neither side given, the size is the box's own, 100 by 50.
  if (picture->hasViewBox_) {
    if (w && !h) h = *w * vb.height / vb.width;
    if (h && !w) w = *h * vb.width / vb.height;
    if (!w && !h) {
      w = vb.width;
      h = vb.height;
    }
  }
  // Reached without a viewBox when either side is absent or unreadable, as with width="100%".
  if (!w || !h) return fail("has no size: give the svg element width and height, or a viewBox");
  if (*w <= 0 || *h <= 0) return fail("has an empty size");
  picture->width_ = *w;
  picture->height_ = *h;
  picture->path_ = source.string();
  picture->text_ = std::move(text);
  return picture;
}

void FieldCodec<VectorPictureRef>::Read(const Json& j, VectorPictureRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  // The lines below count on Fail not returning, since they take `j` to be a string.
  if (!j.is_string()) ctx.Fail("a picture path (\"pictures/name.svg\") or null", j);
  std::string error;
  v = ctx.assets().Load<VectorPicture>(j.get<std::string>(), &error);
  if (!v) ctx.Fail(error);
}

}  // namespace taman
