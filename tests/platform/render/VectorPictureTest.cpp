/*
 * Checks how an SVG picture gets its size, what is refused, and when its text is kept. Text goes
 * in through Parse, together with a path that serves as its name, or a file goes in through Load;
 * both give null on failure and write an error that names the path. The table tests run one row at
 * a time under SCOPED_TRACE, so a failure shows the SVG text that caused it. The last test writes
 * its own files into a temporary folder and removes one midway.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../support/TempDir.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {
namespace {

TEST(VectorPictureTest, IntrinsicSizeComesFromWidthHeightOrTheViewBox) {
  struct Case {
    const char* text;
    float width, height;
  };
  // Absolute units become pixels at 96 to the inch: 2in gives 192, while 72pt and 25.4mm are one
  // inch each and give 96. The 1cm row gives 96 / 2.54, about 37.8.
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"/>)", 120, 80},
      {R"(<svg width='120px' height = "80.5px" ></svg>)", 120, 80.5f},
      {R"(<svg viewBox="0 0 50 25"></svg>)", 50, 25},
      {R"(<svg viewBox="-10,-10, 40,20"></svg>)", 40, 20},
      {R"(<svg width="2in" height="72pt"></svg>)", 192, 96},
      {R"(<svg width="25.4mm" height="1cm"></svg>)", 96, 96 / 2.54f},
      // One side given: the other follows the viewBox's aspect.
      {R"(<svg width="80" viewBox="0 0 40 20"></svg>)", 80, 40},
      {R"(<svg height="10" viewBox="0 0 40 20"></svg>)", 20, 10},
      // Percentages have no viewport here: the viewBox decides.
      {R"(<svg width="100%" height="100%" viewBox="0 0 30 60"></svg>)", 30, 60},
      // What may come before the root element.
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by hand -->\n"
       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" [ <!ENTITY a \"b\"> ]>\n"
       "<svg width=\"10\" height=\"20\"/>",
       10, 20},
      {R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="7" height="9"/>)", 7, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto p = VectorPicture::Parse(c.text, "inline.svg", &error);
    // A null picture has to stop the test here, since the lines below dereference p.
    ASSERT_NE(p, nullptr) << error;
    EXPECT_NEAR(p->width(), c.width, 1e-3);
    EXPECT_NEAR(p->height(), c.height, 1e-3);
    // The text comes back unchanged, including the byte order mark and the prolog in the longer
    // row.
    EXPECT_EQ(p->text(), c.text);
  }
}

TEST(VectorPictureTest, KeepsTheViewBox) {
  // The width of 64 differs from the viewBox's 32, so a viewBox rescaled to the picture's size
  // would show up below.
  auto p = VectorPicture::Parse(R"(<svg width="64" viewBox="1 2 32 16"/>)", "a.svg", nullptr);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->hasViewBox());
  EXPECT_EQ(p->viewBox().x, 1);
  EXPECT_EQ(p->viewBox().y, 2);
  EXPECT_EQ(p->viewBox().width, 32);
  EXPECT_EQ(p->viewBox().height, 16);
  EXPECT_FALSE(
      VectorPicture::Parse(R"(<svg width="1" height="1"/>)", "b.svg", nullptr)->hasViewBox());
}

TEST(VectorPictureTest, RefusesWhatItCannotSize) {
  struct Case {
    const char* text;
    const char* error;
  };
  // A width alone is not enough without a viewBox to give the aspect, and percentages count as no
  // size at all. A width of 0 is a different failure: a size was given, but it is empty.
  const Case cases[] = {
      {"<html><svg width='1' height='1'/></html>", "root element is <html>"},
      {"just text", "no svg element"},
      {"<svg>", "no size"},
      {"<svg width='10'></svg>", "no size"},
      {"<svg width='100%' height='50%'/>", "no size"},
      {"<svg viewBox='0 0 -4 4'/>", "malformed viewBox"},
      {"<svg viewBox='0 0 4'/>", "malformed viewBox"},
      {"<svg width='0' height='5'/>", "empty size"},
      {"<svg width='10' height='10", "unterminated"},
      {"<!-- never closed <svg width='1' height='1'/>", "cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(VectorPicture::Parse(c.text, "pictures/bad.svg", &error), nullptr);
    EXPECT_NE(error.find("pictures/bad.svg"), std::string::npos) << error;
    // Only a fragment of the reason is matched, so a row fixes which failure is reported and not
    // its full wording.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(VectorPictureTest, LoadsAFileAndNamesAMissingOne) {
  std::string error;
  auto star =
      VectorPicture::Load(TAMAN_TEST_DIR "/platform/render/assets/pictures/star.svg", &error);
  ASSERT_NE(star, nullptr) << error;
  EXPECT_EQ(star->width(), 64);
  EXPECT_EQ(star->height(), 48);
  EXPECT_NE(star->text().find("<polygon"), std::string::npos);
  EXPECT_EQ(star->path().filename(), "star.svg");

  EXPECT_EQ(VectorPicture::Load("/nonexistent/none.svg", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/none.svg"), std::string::npos) << error;
}

// A picture loaded from a file keeps its size and path, not its text: the text is read again when
// asked for (empty once the file cannot be read), while a broken file is still refused at load.
TEST(VectorPictureTest, AFilePictureReadsItsTextWhenAskedFor) {
  testkit::TempDir dir("taman-picture");
  const auto file = dir / "kuda.svg";
  const std::string svg = R"(<svg width="40" height="30"><rect width="40" height="30"/></svg>)";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load reads it.
  std::ofstream(file) << svg;
  std::string error;
  auto picture = VectorPicture::Load(file, &error);
  ASSERT_NE(picture, nullptr) << error;
  EXPECT_FALSE(picture->holdsText());
  EXPECT_EQ(picture->text(), svg);
  EXPECT_EQ(picture->source(), file.string());
  EXPECT_EQ(picture->path(), file);
  std::filesystem::remove(file);
  EXPECT_EQ(picture->text(), "");
  EXPECT_EQ(picture->width(), 40);
  EXPECT_EQ(picture->height(), 30);

  // The file is already gone, so the path is only a name here and the text can come from nowhere
  // but memory.
  auto held = VectorPicture::Parse(svg, file, &error);
  ASSERT_NE(held, nullptr) << error;
  EXPECT_TRUE(held->holdsText());
  EXPECT_EQ(held->text(), svg) << "text parsed from memory does not depend on the file";

  std::ofstream(dir / "broken.svg") << "<html><svg width='1' height='1'/></html>";
  EXPECT_EQ(VectorPicture::Load(dir / "broken.svg", &error), nullptr);
  // The whole message is compared this time: the path, a colon, then the reason.
  EXPECT_EQ(error,
            (dir / "broken.svg").string() + ": is not an SVG file (the root element is <html>)");
}

}  // namespace
}  // namespace taman
