// The books' page strip is scene data beside the menus: it must offer exactly the menu's pages
// (a page added to a menu and forgotten in its book's strip, or listed twice, is caught here),
// each on the book's canvas, and each tap must also close the strip.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace taman::colouringtest {
namespace {

using Json = nlohmann::json;

// Reads each menu's and book's scene file as plain JSON, without building a world, and compares
// the pages they name. Walk visits the objects with their paths and Component picks out the parts
// that matter. The test first counts the menu's pages, then walks the book, counting the strip's
// pages and checking each entry's wiring on the way.
Json ReadScene(const std::string& name) {
  std::ifstream in(std::string(TAMAN_SOURCE_DIR) + "/assets/activities/" + name + "/scene.json");
  // With exceptions off, a missing or malformed file gives a discarded value, which the check
  // below reports by scene name.
  Json j = Json::parse(in, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << name << " is not valid JSON";
  return j;
}

// Calls `visit(object, path)` for every object below `objects`.
template <class F>
void Walk(const Json& objects, const std::string& path, F&& visit) {
  if (!objects.is_array()) return;
  for (const Json& o : objects) {
    // Pages Panel under Canvas becomes "Canvas/Pages Panel", the form in which the "go" fields
    // name their target.
    const std::string here = path.empty() ? o.value("name", "") : path + "/" + o.value("name", "");
    visit(o, here);
    if (o.contains("children")) Walk(o["children"], here, visit);
  }
}

// Returns the first component of that type, or null. The pointer leads into `object` and lasts
// only as long as that JSON does.
const Json* Component(const Json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const Json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

struct StripCase {
  const char* menu;
  const char* iconComponent;
  const char* book;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.book; }

class PageStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(PageStrip, OffersEveryPageOfTheMenuOnceAndClosesOnEachTap) {
  const StripCase& c = GetParam();
  std::map<std::string, int> menuPages;
  // The parsed scene is a temporary that dies when this statement ends, so only copied page names
  // are kept.
  Walk(ReadScene(c.menu)["objects"], "", [&](const Json& o, const std::string&) {
    if (const Json* icon = Component(o, c.iconComponent)) ++menuPages[icon->value("Page", "")];
  });
  // An empty map here would equal the map of a book without a strip, and the final comparison
  // would prove nothing.
  ASSERT_FALSE(menuPages.empty()) << c.menu << " has no page icons";

  const std::string panel = "Canvas/Pages Panel";
  std::map<std::string, int> stripPages;
  bool panelFound = false, opener = false;
  Walk(ReadScene(c.book)["objects"], "", [&](const Json& o, const std::string& path) {
    if (path == panel) {
      panelFound = true;
      // A missing "active" key counts as active, so the panel must be switched off explicitly.
      EXPECT_FALSE(o.value("active", true)) << c.book << ": the strip shows before it is asked for";
    }
    const Json* show = Component(o, "SetActiveOnClickController");
    // Flag 0 is taken as opening and 1 as closing; the default -1 matches neither, so a missing
    // flag cannot pass.
    if (show && show->value("go", "") == panel && show->value("flag", -1) == 0) opener = true;
    const Json* page = Component(o, "SetActivePageconfig");
    if (!page) return;
    ++stripPages[page->value("page", "")];
    EXPECT_EQ(page->value("canvas", ""), "Page") << c.book << " at " << path;
    // rfind from position 0 tests for a prefix, and the slash keeps out siblings whose names
    // merely begin like the panel's.
    EXPECT_EQ(path.rfind(panel + "/", 0), 0u) << c.book << ": " << path << " is outside the strip";
    EXPECT_TRUE(show && show->value("go", "") == panel && show->value("flag", -1) == 1)
        << c.book << " at " << path << ": a tap does not close the strip";
    EXPECT_TRUE(Component(o, "Button")) << c.book << " at " << path << ": no button to sound";
  });
  EXPECT_TRUE(panelFound) << c.book << " has no " << panel;
  EXPECT_TRUE(opener) << c.book << ": nothing opens the strip";
  // A page listed twice in the strip counts 2 against the menu's 1 and fails here.
  EXPECT_EQ(stripPages, menuPages) << c.book << "'s strip and " << c.menu << " list other pages";
}

INSTANTIATE_TEST_SUITE_P(
    Books, PageStrip,
    ::testing::Values(StripCase{"menu mewarna", "IconMewarnaButtonController", "buku mewarna"},
                      StripCase{"menu menulis", "IconMenulisButtonController", "buku menulis"}));

}  // namespace
}  // namespace taman::colouringtest
