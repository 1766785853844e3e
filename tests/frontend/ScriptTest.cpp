#include <gtest/gtest.h>

#include "frontend/Script.hpp"

namespace taman {
namespace {

TEST(Script, ParsesEveryCommandOfTheFormat) {
  const char* text = R"(# a comment line
wait 0.25
frames 3
tap "Play Button"   # trailing comment
press Canvas/Panel/Ok
press-at 10 20.5
move Target
move-at -1 2
release
drag A B
drag A B 1.5
key back
expect scene home
expect active Panel false
expect text Title "Say \"hi\" # not a comment"
expect pref Stars 12
expect log "scene loaded"
screenshot out/shot.png
quit
)";
  ScriptError error;
  auto script = Script::Parse(text, error);
  ASSERT_TRUE(script) << error.line << ": " << error.message;
  const auto& c = script->commands();
  ASSERT_EQ(c.size(), 18u);
  EXPECT_EQ(c[0].name(), "wait");
  EXPECT_DOUBLE_EQ(c[0].seconds, 0.25);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].count, 3);
  EXPECT_EQ(c[2].name(), "tap");
  EXPECT_EQ(c[2].object, "Play Button");
  EXPECT_EQ(c[3].object, "Canvas/Panel/Ok");
  EXPECT_EQ(c[4].name(), "press-at");
  EXPECT_FLOAT_EQ(c[4].y, 20.5f);
  EXPECT_EQ(c[6].name(), "move-at");
  EXPECT_FLOAT_EQ(c[6].x, -1);
  EXPECT_EQ(c[7].name(), "release");
  EXPECT_DOUBLE_EQ(c[8].seconds, 0.5);  // the default drag time
  EXPECT_DOUBLE_EQ(c[9].seconds, 1.5);
  EXPECT_EQ(c[9].object2, "B");
  EXPECT_EQ(c[10].name(), "key");
  EXPECT_EQ(c[11].text, "home");
  EXPECT_EQ(c[12].name(), "expect active");
  EXPECT_FALSE(c[12].flag);
  // Inside quotes a # is plain text and a backslash keeps the quote mark; outside them, as after
  // "Play Button", the # starts a comment.
  EXPECT_EQ(c[13].text, "Say \"hi\" # not a comment");
  EXPECT_EQ(c[14].text, "Stars");
  EXPECT_EQ(c[14].value, "12");
  EXPECT_EQ(c[15].text, "scene loaded");
  EXPECT_EQ(c[16].text, "out/shot.png");
  EXPECT_EQ(c[17].name(), "quit");
  EXPECT_EQ(c[17].line, 19);
}

TEST(Script, ABadLineFailsWithItsNumber) {
  struct Case {
    const char* line;
    const char* says;  // part of the message
  };
  // A day is 86400 seconds, so 86401 is just over the limit, and the time of a drag is held to the
  // same one.
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "SECONDS"},
      {"wait -1", "seconds"},
      {"wait 86401", "more than a day"},
      {"wait 1e9", "more than a day"},
      {"wait nan", "not a number of seconds"},
      {"drag A B 100000", "more than a day"},
      {"wait soon", "seconds"},
      {"frames 2.5", "frames"},
      {"tap", "OBJECT"},
      {"tap A B", "OBJECT"},
      {"press-at 1", "X Y"},
      {"move-at 1 y", "coordinate"},
      {"release now", "nothing"},
      {"drag A", "OBJECT OBJECT"},
      {"drag A B C", "seconds"},
      {"key home", "back"},
      {"expect", "needs"},
      {"expect colour red", "unknown expectation"},
      {"expect active Panel maybe", "true|false"},
      {"expect text Title", "TEXT"},
      {"expect pref Stars", "KEY VALUE"},
      {"expect log \"never closed", "not closed"},
      {"screenshot shot.jpg", ".png"},
      {"quit now", "nothing"},
  };
  for (const Case& c : cases) {
    ScriptError error;
    // The bad line is the third, after a command and an empty line; a parser that skipped empty
    // lines in its count would report 2.
    const std::string text = std::string("wait 1\n\n") + c.line + "\nquit\n";
    EXPECT_FALSE(Script::Parse(text, error)) << c.line;
    EXPECT_EQ(error.line, 3) << c.line;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.line << " -> " << error.message;
  }
}

TEST(Script, TokenizerKeepsQuotedSpacesAndEscapes) {
  std::vector<std::string> words;
  std::string error;
  ASSERT_TRUE(Script::Tokenize("expect text  \"A  b\"\t\"c\\\\d\"", words, error));
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[2], "A  b");
  EXPECT_EQ(words[3], "c\\d");
  // An empty pair of quotes is a word too. The vector is used a second time, so the size of 2 also
  // shows that Tokenize drops the words of the call before.
  ASSERT_TRUE(Script::Tokenize("tap \"\"", words, error));
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1], "");
}

TEST(Script, WindowsLineEndsAndAByteOrderMarkAreFine) {
  ScriptError error;
  // The three bytes of the mark must not become part of "wait", nor the carriage return upset the
  // number or the closing quote.
  auto script = Script::Parse("\xEF\xBB\xBFwait 1\r\nexpect text A \"b c\"\r\n", error);
  ASSERT_TRUE(script) << error.message;
  ASSERT_EQ(script->commands().size(), 2u);
  EXPECT_EQ(script->commands()[1].text, "b c");
}

TEST(Script, MissingFileIsAnError) {
  ScriptError error;
  EXPECT_FALSE(Script::Load("/nonexistent/dir/x.script", error));
  EXPECT_EQ(error.line, 0);
  EXPECT_NE(error.message.find("cannot read"), std::string::npos);
}

// A folder opens as a stream on Linux and reads as nothing: it must not pass as an empty script.
TEST(Script, AFolderIsNotAScript) {
  ScriptError error;
  EXPECT_FALSE(Script::Load(testing::TempDir(), error));
  EXPECT_EQ(error.line, 0);
  EXPECT_NE(error.message.find("is a folder"), std::string::npos) << error.message;
}

// A soak script repeats a few names over hundreds of thousands of lines: each is kept once.
TEST(Script, RepeatedWordsAreKeptOnce) {
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "tap Canvas/Activities/HurufRumi\nscreenshot /tmp/soak/shot.png\n";
  ScriptError error;
  auto script = Script::Parse(text, error);
  ASSERT_TRUE(script) << error.message;
  const auto& c = script->commands();
  ASSERT_EQ(c.size(), 200u);
  EXPECT_EQ(c[0].object, "Canvas/Activities/HurufRumi");
  // Equal data pointers mean one shared copy and not merely equal text. Taps have even indexes and
  // screenshots odd ones, so 198 is held against 0 and 199 against 1.
  EXPECT_EQ(c[198].object.data(), c[0].object.data());
  EXPECT_EQ(c[199].text.data(), c[1].text.data());
  Script moved = std::move(*script);
  EXPECT_EQ(moved.commands()[198].object, "Canvas/Activities/HurufRumi") << "views survive a move";
}

TEST(Script, ControlBytesInAnErrorAreShownEscaped) {
  ScriptError error;
  EXPECT_FALSE(Script::Parse("wait 1\n\x1b[2Jjump\x07 \x7f\n", error));
  EXPECT_EQ(error.line, 2);
  // Only the first word is quoted, so the 0x7f after the space does not appear; the two control
  // bytes come out as four printable characters each.
  EXPECT_EQ(error.message, "unknown command '\\x1b[2Jjump\\x07'");
  for (unsigned char c : error.message) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << int(c);
}

}  // namespace
}  // namespace taman
