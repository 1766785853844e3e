// OpenUrl hands web and mail links to the desktop, once a parent has passed the gate, and refuses
// everything else with a log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GateTestKit.hpp"
#include "shell/OpenUrl.hpp"

namespace taman::testing {
namespace {

using namespace std::string_literals;

TEST_F(FixtureWorld, OnlyHttpHttpsAndMailtoReachTheOpener) {
  std::vector<std::string> opened;
  w.platform().openUrl = [&](const std::string& url) {
    opened.push_back(url);
    // The result tells OpenUrl whether the link was opened; false would add a failure line to the
    // log, as the next test shows.
    return true;
  };
  auto& opener = w.CreateObject("Links").AddComponent<OpenUrl>();
  w.CreateObject("ParentGate").AddComponent<ParentGate>();
  const struct {
    std::string url;
    bool allowed;
  } cases[] = {
      {"https://example.org/ibu-bapa?lang=ms#top", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"mailto:hello@example.org?subject=Taman", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"ftp://example.org/file", false},
      {"example.org", false},
      {"/usr/bin/xcalc", false},
      {"--help", false},
      {"", false},
      {"https:", false},
      {"https:/example.org", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"mailto:", false},
      {" https://example.org", false},
      {"https://exam ple.org", false},
      {"https://example.org\n--new-window", false},
      {"https://example.org\0file:///x"s, false},
      // user information makes the text before '@' look like the host
      {"https://good@evil.example", false},
      {"https://good.example:x@evil.example/", false},
      {"https://example.org/a@b", true},
      {"https://example.org?from=a@b", true},
      {"https://@evil.example", false},
      {"https://good.example\\@evil.example", false},
      // mail headers: subject and body only
      {"mailto:?attach=/etc/passwd", false},
      {"mailto:a@b.org?attach=/etc/passwd", false},
      {"mailto:a@b.org?subject=Hi&attach=/etc/passwd", false},
      {"mailto:a@b.org?Subject=Hi&BODY=Salam", true},
      {"mailto:a@b.org?bcc=c@d.org", false},
      {"mailto:?subject=Hi", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    w.log().Clear();
    opener.OpenURL(c.url);
    w.Step(kDt);
    if (c.allowed) {
      EXPECT_TRUE(opened.empty()) << "not before the gate";
      PassGate(w);
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], c.url);
      // rfind from position 0 matches only at the start of the line, so lines from other parts of
      // the world don't count.
      for (const std::string& line : w.log().lines())
        EXPECT_EQ(line.rfind("OpenURL", 0), std::string::npos) << line;
    } else {
      EXPECT_TRUE(opened.empty());
      ASSERT_EQ(w.log().lines().size(), 1u);
      EXPECT_EQ(w.log().lines()[0].rfind("OpenURL: refused", 0), 0u) << w.log().lines()[0];
      // The row with a line break in its address would split the log entry if it were copied in as
      // it stands.
      EXPECT_EQ(w.log().lines()[0].find('\n'), std::string::npos) << "one line, whatever the URL";
    }
  }
}

TEST_F(FixtureWorld, AnOpenerThatFailsIsLogged) {
  w.platform().openUrl = [](const std::string&) { return false; };
  w.CreateObject("ParentGate").AddComponent<ParentGate>();
  w.CreateObject("Links").AddComponent<OpenUrl>().OpenURL("https://example.org");
  w.Step(kDt);
  PassGate(w);
  // The opener runs only after the gate, so its failure is the last line logged.
  ASSERT_FALSE(w.log().lines().empty());
  EXPECT_NE(w.log().lines().back().find("could not open"), std::string::npos);
}

}  // namespace
}  // namespace taman::testing
