// TextShaper: turns a UTF-8 text into pixels with SDL2_ttf and HarfBuzz. The text is cut into
// runs by script: Arabic-script runs (Jawi, Arabic) are shaped right to left in Scheherazade, the
// rest left to right in Andika. A paragraph whose first strong letter is Arabic-script lays its
// runs out from the right. Lines break at '\n' and, given a width, between words.
// Scheherazade's letters are short for their em, so Arabic-script runs are drawn larger by a
// scale taken from the two fonts' own ink: the body of a few medial letters is brought to
// Andika's x-height. Sizes given to the shaper are nominal (Rumi) sizes everywhere.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace taman {

class TextShaper {
 public:
  struct Fonts {
    std::string latin = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
    std::string arabic = "/usr/share/fonts/truetype/scheherazade/Scheherazade-Regular.ttf";
    // Size of Arabic-script runs against the nominal size; 0 measures it from the fonts.
    float arabicScale = 0;
  };
  enum class Face { Latin, Arabic };
  struct Run {
    std::string text;
    Face face = Face::Latin;
    bool rightToLeft = false;
  };

  TextShaper();
  explicit TextShaper(Fonts fonts);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Runs of one line in logical order, and whether the line reads right to left.
  [[nodiscard]] static std::vector<Run> SplitRuns(std::string_view line, bool& rightToLeft);
  [[nodiscard]] static bool HasArabicScript(std::string_view text);

  // Width in pixels of one line as shaped.
  [[nodiscard]] int MeasureLine(std::string_view line, int pixelSize);
  // White text on a transparent surface (tinted later); `align` 0 left, 0.5 centre, 1 right
  // places each line in the block. `wrapWidth` <= 0: no wrapping. Null for an empty text or
  // when the fonts are missing. The caller frees the surface.
  [[nodiscard]] SDL_Surface* Render(std::string_view text, int pixelSize, float align,
                                    int wrapWidth, float lineSpacing = 1);
  // Sizes are shaped in steps of about 10 %, so a text that grows in a tween is not shaped anew
  // every frame; the texture is scaled to the exact size when drawn.
  [[nodiscard]] static int QuantizeSize(float pixels) noexcept;
  // Lines after breaking at '\n' and, with wrapWidth > 0, between words.
  [[nodiscard]] std::vector<std::string> BreakLines(std::string_view text, int pixelSize,
                                                    int wrapWidth);
  // The font of a face set to a nominal size (the Arabic face at ArabicScale() times it) and a
  // direction, valid until the next call; null when the file cannot be opened. Each face is one
  // font, resized as needed: a font of its own per size held its shaping tables once a size
  // (Scheherazade's Graphite tables, about 0.6 MB each).
  [[nodiscard]] TTF_Font* Font(Face face, int pixelSize, bool rightToLeft);
  // Closes the fonts; the next text opens what it needs again. Called when a new scene is shown.
  void CloseFonts();
  [[nodiscard]] std::size_t openFonts() const noexcept;
  [[nodiscard]] const Fonts& fonts() const noexcept { return fonts_; }
  // Andika's x-height over the body of Scheherazade's medial letters at one size; 1 when a
  // font is missing or its ink cannot be measured.
  [[nodiscard]] float ArabicScale();
  // Rows of ink of one line shaped at a nominal size: from its top to its bottom, in pixels
  // above the baseline (bottom negative below it). False for a text with no ink.
  [[nodiscard]] bool InkRows(std::string_view line, int pixelSize, int& top, int& bottom);
  // Distance between baselines; Arabic script needs the taller Scheherazade line.
  [[nodiscard]] int LineHeight(int pixelSize, bool arabic);

 private:
  // `baseline`, when given, receives the row of the baseline in the surface.
  [[nodiscard]] SDL_Surface* RenderLine(std::string_view line, int pixelSize,
                                        int* baseline = nullptr);

  [[nodiscard]] float MeasureArabicScale();
  // The face's font at `pixelSize` as given (no Arabic scale).
  [[nodiscard]] TTF_Font* Sized(Face face, int pixelSize);

  struct Open {
    TTF_Font* font = nullptr;
    int size = 0;
    bool tried = false;  // a file that cannot be opened is tried once until CloseFonts
  };
  Fonts fonts_;
  float arabicScale_ = 0;
  Open open_[2];
  bool warned_ = false;
};

}  // namespace taman
