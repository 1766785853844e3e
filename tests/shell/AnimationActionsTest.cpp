// AnimationActions: every entry with the given name is invoked, in array order, and only those.
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "ShellTestSupport.hpp"
#include "shell/AnimationActions.hpp"

namespace taman::testing {
namespace {

TEST_F(FixtureWorld, InvokesEveryMatchingEntryInOrder) {
  Load("helpers");
  auto* actions = w.Find("Actions")->GetComponent<AnimationActions>();
  auto* journal = w.Find("Journal")->GetComponent<Recorder>();
  ASSERT_TRUE(actions && journal);
  ASSERT_EQ(actions->events.size(), 6u);

  const struct {
    const char* name;
    std::vector<std::string> expect;
  } cases[] = {
      {"open", {"first", "second", "third"}},
      {"Open", {"case"}},  // names compare case-sensitively
      {"close", {"other"}},
      {"quiet", {}},  // an entry with no event list
      {"missing", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    journal->notes.clear();
    actions->InvokeAnimationAction(c.name);
    EXPECT_EQ(journal->notes, c.expect);
  }
}

}  // namespace
}  // namespace taman::testing
