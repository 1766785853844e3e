// The scene loader reads files into its own flat nodes; they must hold exactly what nlohmann's
// DOM would, since field codecs and error messages see them as nlohmann::json again.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/SceneTree.hpp"

namespace taman {
namespace {

TEST(SceneTree, HoldsTheSameValuesAsAParsedDom) {
  const char* texts[] = {
      // every kind of value, nested both ways
      R"({"a": [1, -2, 3.5, "x", true, false, null, [], {}], "b": {"c": {"d": [[[]]]}}})",
      // keys out of order, and repeated keys: the last one is kept, in key order
      R"({"zeta": 1, "alpha": 2, "mid": 3, "alpha": 4, "zeta": {"k": 5}})",
      // more members than the short sort handles
      R"({"t": 1, "s": 2, "r": 3, "q": 4, "p": 5, "o": 6, "n": 7, "m": 8, "l": 9, "k": 10,
          "j": 11, "i": 12, "h": 13, "g": 14, "f": 15, "e": 16, "d": 17, "c": 18, "b": 19,
          "a": 20, "k": "again", "": "empty key", "A": "upper"})",
      // numbers at the edges of each kind
      R"([0, -0, -0.0, 18446744073709551615, -9223372036854775808, 18446744073709551616,
          1e308, 5e-324, 1.5e-3, 16777217])",
      // escapes and multi-byte characters
      R"({"s": "tab\t quote\" back\\ slash\/ \u00e9t\u00e9 \ud83d\ude00 jawi \u0627", "k\u00e9y": "\u0000"})",
      R"("a lone string")",
      "42",
      "null",
      "[]",
      "{}",
      " \t\r\n [ true ] \n",
      // past the range of their kind: whole numbers become doubles, tiny ones round to zero
      R"([99999999999999999999, -9223372036854775809, 1e-400, -1e-400, 2.2250738585072011e-308,
          0.1, 123456789012345678901234567890e-10, 1E+2, 1e-2])",
      // raw multi-byte text of every length, and escapes next to it
      "{\"w\": \"\u0628\u0627\u0628\u0627 \xd8\xa8\xd8\xa7 \xe2\x82\xac \xf0\x9f\x98\x80 "
      "\\u20ac\\n\"}",
      // a byte order mark before the value
      "\xef\xbb\xbf{\"bom\": 1}",
      R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "T", "v": [1, 2]}]}],
          "templates": [{"id": "t"}]})",
  };
  for (const char* text : texts) {
    SceneTree tree;
    std::string error;
    ASSERT_TRUE(tree.Parse(text, error)) << text << "\n" << error;
    const nlohmann::json expected = nlohmann::json::parse(text);
    const nlohmann::json got = ToJson(tree.root());
    EXPECT_EQ(got, expected) << text;
    EXPECT_EQ(got.dump(), expected.dump()) << text;  // same number kinds and key order
  }
}

TEST(SceneTree, MembersAreFoundByKeyAndSurviveAMove) {
  SceneTree first;
  std::string error;
  ASSERT_TRUE(first.Parse(R"({"b": [10, 20, 30], "a": {"x": "deep"}, "b": [1, 2]})", error));
  SceneTree tree = std::move(first);
  const SceneNode& root = tree.root();
  ASSERT_TRUE(root.is_object());
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root[0].key, "a");
  const SceneNode* b = root.find("b");
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->is_array());
  ASSERT_EQ(b->size(), 2u);  // the later "b"
  EXPECT_EQ(b->members[1].whole, 2u);
  const SceneNode* x = root.find("a")->find("x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->text, "deep");
  EXPECT_EQ(root.find("missing"), nullptr);
  EXPECT_EQ(b->find("0"), nullptr);  // an array has no keys
}

TEST(SceneTree, RefusesWhatTheDomRefusesWithTheSameText) {
  const char* texts[] = {
      "",
      "{",
      R"({"a": })",
      R"({"a": 1,})",
      "[1 2]",
      R"({"a" 1})",
      "{} extra",
      "[1e999]",
      "[-1e400]",
      R"(["\ud800"])",
      R"(["\x"])",
      "[01]",
      "[tru]",
      "[1.]",
      "\"unterminated",
      "[\"a\tb\"]",
      "[\"\xc0\xaf\"]",
      "[\"\xed\xa0\x80\"]",
      "[\"\xf4\x90\x80\x80\"]",
      "[\"\xe2\x82\"]",
      R"(["\udc00"])",
      R"(["\ud83d\u0041"])",
      R"(["\u12G4"])",
      "[-]",
      "[-01]",
      "[1e]",
      "[.5]",
      "[1,]",
      R"({"a":1,})",
      R"({,})",
      "[] []",
      "/* c */ []",
      "[nul]",
  };
  for (const char* text : texts) {
    SceneTree tree;
    std::string error;
    EXPECT_FALSE(tree.Parse(text, error)) << text;
    std::string expected;
    try {
      const nlohmann::json parsed = nlohmann::json::parse(text);
      ADD_FAILURE() << "nlohmann took it: " << parsed.dump();
    } catch (const nlohmann::json::exception& e) {
      expected = e.what();
    }
    EXPECT_FALSE(expected.empty()) << text;
    EXPECT_EQ(error, expected) << text;
  }
}

TEST(SceneTree, DeepNestingIsRead) {
  const std::string text = std::string(5000, '[') + std::string(5000, ']');
  SceneTree tree;
  std::string error;
  ASSERT_TRUE(tree.Parse(text, error)) << error;
  const SceneNode* n = &tree.root();
  int depth = 0;
  while (n->is_array() && n->size() == 1) {
    n = &(*n)[0];
    ++depth;
  }
  EXPECT_EQ(depth, 4999);
  EXPECT_TRUE(n->is_array());
  EXPECT_EQ(n->size(), 0u);
}

}  // namespace
}  // namespace taman
