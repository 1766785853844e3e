// The script verbs' help comes from the verb table: --help and the README list it, and its layout
// is what the manual page maker reads.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "frontend/CommandLine.hpp"
#include "frontend/Script.hpp"

namespace taman {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first fenced block after the README's "## Scripts" heading.
std::string ReadmeVerbList() {
  std::ifstream in(std::string(TAMAN_SOURCE_DIR) + "/README.md");
  std::string line, list;
  int state = 0;
  while (std::getline(in, line)) {
    if (state == 0 && line == "## Scripts")
      state = 1;
    else if (state == 1 && line == "```")
      state = 2;
    else if (state == 2 && line == "```")
      return list;
    else if (state == 2)
      list += line + "\n";
  }
  return "(no fenced list under ## Scripts)";
}

TEST(ScriptHelp, TheReadmeListsTheVerbTable) {
  EXPECT_EQ(ReadmeVerbList(), ScriptVerbsHelp(0))
      << "README.md's script commands differ from the verb table (src/frontend/ScriptVerbs.cpp); "
         "write them in with: scripts/readme-verbs.sh BUILD_DIR";
}

TEST(ScriptHelp, EveryVerbHasAnEntryInTheHelpsLayout) {
  const std::string usage = CommandLine::Usage();
  EXPECT_NE(usage.find("\nScript commands:\n" + ScriptVerbsHelp(2)), std::string::npos) << usage;
  // As the manual page maker reads a section: "  TERM   WHAT", longer WHAT on lines indented
  // further; a line over 100 columns does not fit the README's block.
  const std::regex entry("  (\\S+( \\S+)*)   *\\S.*");
  const std::regex more("      +\\S.*");
  const auto lines = Lines(ScriptVerbsHelp(2));
  std::size_t verb = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 100u) << line;
    std::smatch m;
    if (std::regex_match(line, m, entry) && verb < ScriptVerbs().size()) {
      const ScriptVerb& v = ScriptVerbs()[verb++];
      EXPECT_EQ(m[1].str(),
                std::string(v.name) + (v.form.empty() ? "" : " " + std::string(v.form)));
      EXPECT_FALSE(v.help.empty()) << v.name;
    } else {
      EXPECT_TRUE(std::regex_match(line, more)) << "neither an entry nor its next line: " << line;
    }
  }
  EXPECT_EQ(verb, ScriptVerbs().size()) << "a verb without its entry";
}

TEST(ScriptHelp, ScriptVerbsIsAnOptionOfItsOwn) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse({"--script-verbs"}, cl, error)) << error;
  EXPECT_TRUE(cl.scriptVerbs);
  EXPECT_FALSE(CommandLine::Parse({"--script-verbs", "--bogus"}, cl, error));
}

}  // namespace
}  // namespace taman
