/*
 * Shapes text in two faces, Latin and Arabic, and draws it white on transparent. Render breaks the
 * text into lines, RenderLine splits each line into runs of one face and direction, and the runs'
 * surfaces are joined on a common baseline. Each face has one open font that is resized and
 * redirected as needed, so size, direction and script are state shared by measuring and drawing,
 * and every run asks Font for its settings anew. Arabic is enlarged by a scale, given or measured
 * once, that brings its letter bodies to the Latin x-height.
 */
#include "frontend/TextShaper.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "platform/TextPieces.hpp"

namespace taman {

namespace {

// Decodes one UTF-8 code point at `i` and moves past it; bad bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
  const bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= s.size();
  // A bad lead byte or a sequence cut off by the end uses up a single byte, so a caller's loop
  // always moves on.
  if (extra < 0 || truncated) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: for D9 85, extra is 1, D9 & 1F gives 19, and 19
  // shifted by six with 05 added is U+0645.
  char32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += extra + 1;
  return cp;
}

enum class Class { Latin, Arabic, ArabicDigit, Neutral };

Class Classify(char32_t c) {
  // Tested before the Arabic letters, whose first range contains both sets of digits.
  if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return Class::ArabicDigit;
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
      (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
    return Class::Arabic;
  if (c < 0x80 && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return Class::Neutral;
  if (c == 0x00A0 || (c >= 0x2000 && c <= 0x206F)) return Class::Neutral;  // spaces, punctuation
  // Whatever is left counts as Latin, other scripts and U+FFFD included.
  return Class::Latin;
}

// Top and bottom inked rows of a white-on-transparent surface; false when it has no ink.
bool InkedRows(const SDL_Surface* s, int& first, int& last) {
  first = last = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    // One pixel of at least half alpha marks the row as inked; the faint edge of antialiasing does
    // not count. The alpha is taken from the top byte, so the surface must be ARGB8888.
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) >= 128) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  }
  return first >= 0;
}

// Height of the ink above the baseline of a text shaped in one font; 0 when nothing is drawn.
int InkAboveBaseline(TTF_Font* font, const char* text) {
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  if (!s) return 0;
  int first = 0, last = 0;
  // The baseline lies `ascent` rows below the surface's top: with an ascent of 185 and the first
  // ink in row 60, the ink rises 125 rows.
  const int height = InkedRows(s, first, last) ? TTF_FontAscent(font) - first : 0;
  SDL_FreeSurface(s);
  return height;
}

// A font file mapped once for the whole run: each size is a font of its own, and opened from
// the mapping it does not read the file again in small pieces (only the pages used are loaded).
// Empty when it cannot be mapped.
std::string_view FontFile(const std::string& path) {
  static std::map<std::string, std::string_view> files;
  if (auto it = files.find(path); it != files.end()) return it->second;
  std::string_view bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // The limit keeps the size within the int that SDL_RWFromConstMem takes.
  if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1 << 30)) {
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED)
      bytes = {static_cast<const char*>(p), static_cast<std::size_t>(st.st_size)};
  }
  if (fd >= 0) ::close(fd);
  // A failure is remembered as well, so a path is tried once. The mapping is never undone, because
  // open fonts go on reading from it; closing the descriptor does not end it.
  files[path] = bytes;
  return bytes;
}

TTF_Font* OpenFont(const std::string& path, int pixelSize) {
  const std::string_view bytes = FontFile(path);
  if (bytes.empty()) return TTF_OpenFont(path.c_str(), pixelSize);  // says why it cannot
  // The 1 hands the stream to the font, which closes it when it is closed itself.
  return TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                        pixelSize);
}

}  // namespace

TextShaper::TextShaper() : TextShaper(Fonts{}) {}
TextShaper::TextShaper(Fonts fonts) : fonts_(std::move(fonts)) {
  if (!TTF_WasInit()) TTF_Init();
  // A scale given by the caller is used as it is, and nothing is measured.
  if (fonts_.arabicScale > 0) arabicScale_ = fonts_.arabicScale;
}

float TextShaper::ArabicScale() {
  // The measured value is at least 1, so this measures once.
  if (arabicScale_ <= 0) arabicScale_ = MeasureArabicScale();
  return arabicScale_;
}

float TextShaper::MeasureArabicScale() {
  // A large size keeps the rounding of the ink small; the faces are set to it unscaled.
  constexpr int kProbe = 200;
  float scale = 1;
  // Sized is used rather than Font, which would ask for the Arabic scale and so call back here
  // without end. The size and direction left behind do no harm, as Font sets both again.
  if (TTF_Font* arabic = Sized(Face::Arabic, kProbe)) {
    TTF_SetFontDirection(arabic, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(arabic, "Arab");
    // Medial forms between tatweels: teeth and bowls without dots, ascenders or tails.
    static constexpr const char* kBody[] = {"ـسـ", "ـصـ", "ـعـ", "ـمـ", "ـهـ"};
    int sum = 0, count = 0;
    for (const char* letter : kBody)
      if (const int h = InkAboveBaseline(arabic, letter); h > 0) {
        sum += h;
        ++count;
      }
    TTF_Font* latin = Sized(Face::Latin, kProbe);
    if (latin) TTF_SetFontDirection(latin, TTF_DIRECTION_LTR);
    const int xHeight = latin ? InkAboveBaseline(latin, "x") : 0;
    // The x-height over the mean body height: bodies summing to 400 over 5 letters and an x-height
    // of 104 give 104 * 5 / 400 = 1.3. Without a font or any ink the scale stays 1.
    if (count > 0 && xHeight > 0) scale = xHeight * count / static_cast<float>(sum);
  }
  return std::clamp(scale, 1.0f, 4.0f);
}

TextShaper::~TextShaper() { CloseFonts(); }

void TextShaper::CloseFonts() {
  for (Open& o : open_) {
    if (o.font) TTF_CloseFont(o.font);
    // The slot is reset so that a second call does not close the font again.
    o = {};
  }
}

std::size_t TextShaper::openFonts() const noexcept {
  return static_cast<std::size_t>(std::count_if(std::begin(open_), std::end(open_),
                                                [](const Open& o) { return o.font != nullptr; }));
}

bool TextShaper::HasArabicScript(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Class c = Classify(NextCodePoint(text, i));
    if (c == Class::Arabic || c == Class::ArabicDigit) return true;
  }
  return false;
}

// The runs, joined in order, give back the line's bytes. ASCII digits, spaces and punctuation stay
// with the run before them, so "abc 12 " is one Latin run even when Arabic follows. Arabic digits
// use the Arabic face but run left to right, so they part from the letters around them.
std::vector<TextShaper::Run> TextShaper::SplitRuns(std::string_view line, bool& rightToLeft) {
  std::vector<Run> runs;
  std::string pendingNeutral;  // neutrals before the first strong letter
  bool decided = false;
  rightToLeft = false;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t start = i;
    const Class c = Classify(NextCodePoint(line, i));
    const std::string_view bytes = line.substr(start, i - start);
    if (c == Class::Neutral) {
      if (runs.empty())
        pendingNeutral += bytes;
      else
        runs.back().text += bytes;
      continue;
    }
    // The first letter sets the line's direction; Arabic digits before it do not.
    if (!decided && c != Class::ArabicDigit) {
      rightToLeft = c == Class::Arabic;
      decided = true;
    }
    const Face face = c == Class::Latin ? Face::Latin : Face::Arabic;
    const bool rtl = c == Class::Arabic;
    if (runs.empty() || runs.back().face != face || runs.back().rightToLeft != rtl) {
      // Neutrals that open the line join its first run, so a bracket before an Arabic word is
      // drawn in the Arabic face.
      runs.push_back({pendingNeutral + std::string(bytes), face, rtl});
      pendingNeutral.clear();
    } else {
      runs.back().text += bytes;
    }
  }
  if (runs.empty() && !pendingNeutral.empty()) runs.push_back({pendingNeutral, Face::Latin, false});
  // No letter decided it: a line with Arabic digits alone goes right to left, one of neutrals
  // alone left to right.
  if (!decided && !runs.empty()) rightToLeft = runs.front().face == Face::Arabic;
  return runs;
}

// Gives the face's one font at exactly this size, or null. The pointer is shared: a later call for
// the same face may resize it, so it must be used before then. A font that fails to open is not
// tried at each call, and one warning covers both faces.
TTF_Font* TextShaper::Sized(Face face, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  Open& o = open_[face == Face::Arabic ? 1 : 0];
  if (!o.font && !o.tried) {
    o.tried = true;
    const std::string& file = face == Face::Arabic ? fonts_.arabic : fonts_.latin;
    o.font = OpenFont(file, pixelSize);
    o.size = pixelSize;
    if (!o.font && !warned_) {
      warned_ = true;
      std::fprintf(stderr, "taman: cannot open the font %s: %s\n", file.c_str(), TTF_GetError());
    }
  }
  // Resizing empties the font's glyph cache; shaped texts are kept by the caller.
  if (o.font && o.size != pixelSize && TTF_SetFontSize(o.font, pixelSize) == 0) o.size = pixelSize;
  return o.font && o.size == pixelSize ? o.font : nullptr;
}

TTF_Font* TextShaper::Font(Face face, int pixelSize, bool rightToLeft) {
  // With a scale of 1.3, Arabic in a 20 pixel text is set at 26.
  if (face == Face::Arabic) pixelSize = static_cast<int>(std::lround(pixelSize * ArabicScale()));
  TTF_Font* font = Sized(face, pixelSize);
  if (font) {
    // Set at every call, since the Arabic face serves both letters (right to left) and digits
    // (left to right).
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, face == Face::Arabic ? "Arab" : "Latn");
  }
  return font;
}

int TextShaper::LineHeight(int pixelSize, bool arabic) {
  TTF_Font* f = Font(arabic ? Face::Arabic : Face::Latin, pixelSize, arabic);
  // Without a font the pixel size stands in, so a layout still gets a usable height.
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

int TextShaper::MeasureLine(std::string_view line, int pixelSize) {
  bool rtl = false;
  int width = 0;
  // Runs are shaped separately here as in RenderLine, so the sum matches the width drawn; a run
  // without a font adds nothing in either.
  for (const Run& run : SplitRuns(line, rtl)) {
    TTF_Font* f = Font(run.face, pixelSize, run.rightToLeft);
    int w = 0, h = 0;
    if (f && TTF_SizeUTF8(f, run.text.c_str(), &w, &h) == 0) width += w;
  }
  return width;
}

std::vector<std::string> TextShaper::BreakLines(std::string_view text, int pixelSize,
                                                int wrapWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // `<=` lets a text that ends in a newline yield a last empty line: "a\n" gives "a" and "". With
  // no newline left, start becomes size + 1 and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    start = end + 1;
    if (wrapWidth <= 0 || MeasureLine(para, pixelSize) <= wrapWidth) {
      lines.emplace_back(para);
      continue;
    }
    // Greedy: add words while the line fits; a single word wider than the box stays whole.
    std::string current;
    ForEachPiece(para, ' ', [&](std::string_view word) {
      // The whole candidate is measured anew rather than adding word widths, since the space and
      // the shaping across it count too.
      std::string candidate =
          current.empty() ? std::string(word) : current + " " + std::string(word);
      if (!current.empty() && MeasureLine(candidate, pixelSize) > wrapWidth) {
        lines.push_back(current);
        current = std::string(word);
      } else {
        current = std::move(candidate);
      }
    });
    lines.push_back(current);
  }
  return lines;
}

SDL_Surface* TextShaper::RenderLine(std::string_view line, int pixelSize, int* baseline) {
  bool rtl = false;
  std::vector<Run> runs = SplitRuns(line, rtl);
  struct Piece {
    SDL_Surface* surface;
    int ascent;
  };
  std::vector<Piece> pieces;
  int width = 0, ascent = 0, descent = 0;
  const SDL_Color white{255, 255, 255, 255};
  for (const Run& run : runs) {
    TTF_Font* f = Font(run.face, pixelSize, run.rightToLeft);
    if (!f) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), white);
    if (!s) continue;
    pieces.push_back({s, TTF_FontAscent(f)});
    width += s->w;
    ascent = std::max(ascent, TTF_FontAscent(f));
    // The line takes the largest ascent and the largest descent separately. Runs of ascent 18,
    // height 24 and ascent 26, height 38 give a baseline at 26 and a height of 26 + 12 = 38; the
    // first is then placed 8 rows down.
    descent = std::max(descent, s->h - TTF_FontAscent(f));
  }
  if (pieces.empty()) return nullptr;
  if (baseline) *baseline = ascent;
  // Each piece is already shaped in its own direction, so only their order changes: the first run
  // read ends up rightmost.
  if (rtl) std::reverse(pieces.begin(), pieces.end());
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
      0, std::max(width, 1), std::max(ascent + descent, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) SDL_FillRect(out, nullptr, 0);
  int x = 0;
  for (const Piece& p : pieces) {
    if (out) {
      // Copies colour and alpha unchanged; blending onto the transparent surface would multiply
      // the white by its alpha and darken the edges.
      SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
      SDL_Rect dst{x, ascent - p.ascent, p.surface->w, p.surface->h};
      SDL_BlitSurface(p.surface, nullptr, out, &dst);
    }
    x += p.surface->w;
    // Freed even when `out` could not be made, so nothing leaks on that path.
    SDL_FreeSurface(p.surface);
  }
  return out;
}

bool TextShaper::InkRows(std::string_view line, int pixelSize, int& top, int& bottom) {
  int baseline = 0;
  SDL_Surface* s =
      line.empty() || pixelSize <= 0 ? nullptr : RenderLine(line, pixelSize, &baseline);
  if (!s) return false;
  int first = 0, last = 0;
  const bool inked = InkedRows(s, first, last);
  SDL_FreeSurface(s);
  if (!inked) return false;
  // Both are heights above the baseline. With the baseline at 26 and ink in rows 8 to 31, top is
  // 18 and bottom is -6, six rows below it.
  top = baseline - first;
  bottom = baseline - last - 1;
  return true;
}

int TextShaper::QuantizeSize(float pixels) noexcept {
  // Written this way round so that NaN also gives 0.
  if (!(pixels > 0)) return 0;
  if (pixels <= 12) return std::max(1, static_cast<int>(std::lround(pixels)));
  const float step = std::log(1.1f);
  // Rounds to the nearest power of 1.1, so sizes that change smoothly pass through few values: 21
  // and 22 both become 21, and 20 becomes 19. Up to 12, where a tenth is about a pixel or less,
  // whole pixels are used instead.
  return static_cast<int>(std::lround(std::exp(std::round(std::log(pixels) / step) * step)));
}

SDL_Surface* TextShaper::Render(std::string_view text, int pixelSize, float align, int wrapWidth,
                                float lineSpacing) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  const std::vector<std::string> lines = BreakLines(text, pixelSize, wrapWidth);
  // One height for all lines: Arabic anywhere in the text spaces the Latin lines by the Arabic
  // face as well.
  const int lineHeight =
      std::max(1, static_cast<int>(std::lround(LineHeight(pixelSize, HasArabicScript(text)) *
                                               std::max(lineSpacing, 0.0f))));
  std::vector<SDL_Surface*> rendered;
  int width = 0;
  for (const std::string& l : lines) {
    // An empty line has no surface but keeps its index, and so its place in the block.
    SDL_Surface* s = l.empty() ? nullptr : RenderLine(l, pixelSize);
    rendered.push_back(s);
    if (s) width = std::max(width, s->w);
  }
  if (width == 0) {
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    return nullptr;
  }
  int height = 0;
  for (std::size_t i = 0; i < rendered.size(); ++i)
    height = std::max(
        height, static_cast<int>(i) * lineHeight + (rendered[i] ? rendered[i]->h : lineHeight));
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, width, std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) SDL_FillRect(out, nullptr, 0);
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    SDL_Surface* s = rendered[i];
    if (!s) continue;
    if (out) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_Rect dst{static_cast<int>((width - s->w) * align + 0.5f),
                   static_cast<int>(i) * lineHeight, s->w, s->h};
      SDL_BlitSurface(s, nullptr, out, &dst);
    }
    SDL_FreeSurface(s);
  }
  return out;
}

}  // namespace taman
