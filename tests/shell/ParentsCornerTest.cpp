// The parents' corner as a parent uses it: reached through the gate from settings, its options
// stored, children added (names refused on screen when empty or too long), removed only on a
// second tap, and a child's record exported where the corner says.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CornerTestKit.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "shell/ChildSession.hpp"
#include "shell/ParentsCorner.hpp"
#include "shell/PlayTime.hpp"
#include "shell/TextEntry.hpp"

namespace taman::testing {
namespace {

namespace fs = std::filesystem;

// Works the parents' corner in the shipped scenes through taps and typed text, over profiles and a
// learning record held in memory. The constructor makes a ChildSession active and begins it on the
// world before any scene loads, so the corner finds its children when it opens. Tests then tap
// objects by path and compare labels on screen with the stored preferences and session.profiles().
// The child list is read one frame after a change. Every session starts with one child, so an
// added one appears as Child1.
class Corner : public ShippedWorld {
 protected:
  Corner() : session(Profiles::Open(ProfileLayout::InMemory())) {
    session.MakeActive();
    session.Begin(w);
  }
  // Loads the corner's scene directly; only the first test walks there through settings and the
  // gate.
  ParentsCorner& Open() {
    Load("ruang ibu bapa");
    auto* c = w.FindObjectOfType<ParentsCorner>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // A missing object fails the test, while an object without a Text simply reads as empty.
  std::string TextAt(std::string_view path) {
    SceneObject* o = FindAny(w, path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "";
  }
  // Replaces what the name box holds. It is emptied first because text from an earlier entry may
  // still be there, then tapped to take the focus, and the queued text arrives with the next
  // frame.
  void TypeName(const std::string& name) {
    auto* entry = FindAny(w, "Canvas/Anak/Name")->GetComponent<TextEntry>();
    entry->SetValue("");
    TapOn(w, "Canvas/Anak/Name");
    w.input().QueueText(name);
    w.Step(kDt);
  }

  ChildSession session;
};

TEST_F(Corner, SettingsLeadThroughTheGateIntoTheCorner) {
  Load("tetapan");
  TapOn(w, "Canvas/IbuBapa");
  EXPECT_EQ(Scene(), "tetapan") << "not before the gate";
  PassGate(w);
  // A scene load takes effect at the end of a frame, so the change gets one more frame to finish.
  w.Step(kDt);
  EXPECT_EQ(Scene(), "ruang ibu bapa");
}

TEST_F(Corner, TheOptionsAreStoredAndShown) {
  ParentsCorner& corner = Open();
  TapOn(w, "Canvas/TabPilihan");
  EXPECT_EQ(corner.shownTab(), 1);
  EXPECT_FALSE(FindAny(w, "Canvas/Bunyi")->activeInHierarchy());
  EXPECT_FALSE(FollowsProgress(w.prefs())) << "off until a parent turns it on";
  TapOn(w, "Canvas/Pilihan/FollowOn");
  EXPECT_TRUE(FollowsProgress(w.prefs()));
  TapOn(w, "Canvas/Pilihan/Limit30");
  EXPECT_EQ(Get(w.prefs(), kDailyLimitMinutes), 30);
  // Going from 30 back to 0 shows that "no limit" is really stored and not just the value of an
  // unset preference.
  TapOn(w, "Canvas/Pilihan/Limit0");
  EXPECT_EQ(Get(w.prefs(), kDailyLimitMinutes), 0);
  // Called in code because the value has to bypass the buttons; the stored limit must stay as it
  // was.
  corner.SetTimeLimit(45);  // not a choice
  EXPECT_EQ(Get(w.prefs(), kDailyLimitMinutes), 0);
  // The chosen buttons are marked, the others not.
  const Color on = FindAny(w, "Canvas/Pilihan/FollowOn")->GetComponent<Image>()->color;
  const Color off = FindAny(w, "Canvas/Pilihan/FollowOff")->GetComponent<Image>()->color;
  EXPECT_NE(on.r, off.r);
}

TEST_F(Corner, NamesAreRefusedOnScreenAndAGoodOneAddsAChild) {
  Open();
  TapOn(w, "Canvas/TabAnak");
  const std::string message = "Canvas/Anak/Message";
  struct Case {
    std::string name;
    bool added;
  };
  // The rows build on each other: "aminah" is refused because "Aminah" was added just before, so
  // names are compared without regard to case. Blank names fail, and the length limit lies between
  // 20 letters, accepted, and 21, refused.
  const Case cases[] = {{"", false},      {"   ", false},    {std::string(21, 'a'), false},
                        {"Aminah", true}, {"aminah", false}, {std::string(20, 'b'), true}};
  std::size_t children = session.profiles().size();
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    TypeName(c.name);
    TapOn(w, "Canvas/Anak/Add");
    if (c.added) {
      ++children;
      // rfind from position 0 asks whether the message starts with the welcome; the name may
      // follow it.
      EXPECT_EQ(TextAt(message).rfind("Selamat datang", 0), 0u) << TextAt(message);
    } else {
      EXPECT_FALSE(TextAt(message).empty()) << "a refusal is said on screen";
      EXPECT_EQ(TextAt(message).rfind("Selamat datang", 0), std::string::npos);
    }
    EXPECT_EQ(session.profiles().size(), children);
  }
  w.Step(kDt);
  EXPECT_EQ(TextAt("Canvas/Anak/List/Child1/Name/Label"), "Aminah");
  // The avatar picked is the new child's.
  TapOn(w, "Canvas/Anak/Avatars/Avatar3");
  TypeName("Ali");
  TapOn(w, "Canvas/Anak/Add");
  // Avatar buttons and choices both count from 0, so Avatar3 is the choice at index 3.
  EXPECT_EQ(session.profiles().children().back().avatar, Profiles::AvatarChoices()[3]);
}

TEST_F(Corner, ATapOnANameChangesItUnderTheSameRules) {
  ASSERT_TRUE(session.profiles().Add("Aminah", Profiles::AvatarChoices()[0]).ok);
  Open();
  TapOn(w, "Canvas/TabAnak");
  // A tap on a listed name puts it in the box that also serves for adding, and the button's label
  // changes to show which of the two it will do.
  TapOn(w, "Canvas/Anak/List/Child1/Name");
  auto* entry = FindAny(w, "Canvas/Anak/Name")->GetComponent<TextEntry>();
  EXPECT_EQ(entry->value(), "Aminah");
  EXPECT_TRUE(entry->focused());
  EXPECT_EQ(TextAt("Canvas/Anak/Add/Label"), "Simpan nama");
  // Takes the last letter off "Aminah"; the "h" that begins the queued text puts it back.
  w.input().QueueEraseKey();
  w.Step(kDt);
  w.input().QueueText("h Binti Ali yang pandai");  // the box keeps 21: "Aminah Binti Ali yang"
  w.Step(kDt);
  EXPECT_EQ(entry->value(), "Aminah Binti Ali yang");
  // The box holds one character more than a name may have, so a name that is too long reaches the
  // check and is refused, not quietly cut to fit.
  TapOn(w, "Canvas/Anak/Add");
  EXPECT_EQ(session.profiles().Find(session.profiles().children()[1].id)->name, "Aminah")
      << "a name past 20 characters is refused";
  EXPECT_FALSE(TextAt("Canvas/Anak/Message").empty());
  // The refusal leaves the renaming open, so the next tap still changes the same child.
  entry->SetValue("Siti Aminah");
  TapOn(w, "Canvas/Anak/Add");
  EXPECT_EQ(session.profiles().children()[1].name, "Siti Aminah");
  EXPECT_EQ(session.profiles().size(), 2u) << "renamed, not added";
  // With the rename done, the button is back to adding.
  EXPECT_EQ(TextAt("Canvas/Anak/Add/Label"), "Tambah");
  w.Step(kDt);
  EXPECT_EQ(TextAt("Canvas/Anak/List/Child1/Name/Label"), "Siti Aminah");
}

TEST_F(Corner, ARemoveAsksFirstAndTheLastChildStays) {
  // A second child is needed, since a lone child has no remove button to tap.
  ASSERT_TRUE(session.profiles().Add("Aminah", Profiles::AvatarChoices()[0]).ok);
  Open();
  TapOn(w, "Canvas/TabAnak");
  TapOn(w, "Canvas/Anak/List/Child1/Remove");
  EXPECT_EQ(session.profiles().size(), 2u) << "the first tap only asks";
  w.Step(kDt);
  EXPECT_EQ(TextAt("Canvas/Anak/List/Child1/Remove/Label"), "Pasti?");
  TapOn(w, "Canvas/Anak/List/Child1/Remove");
  EXPECT_EQ(session.profiles().size(), 1u);
  w.Step(kDt);
  EXPECT_EQ(FindAny(w, "Canvas/Anak/List/Child0/Remove"), nullptr)
      << "the last child has no remove button";
}

TEST_F(Corner, TheExportGoesToTheDocumentsFolderAndSaysWhere) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path docs =
      fs::temp_directory_path() / ("taman-corner-docs-" + std::to_string(getpid()));
  // The folder doesn't exist when the export starts, so the export has to create it.
  fs::remove_all(docs);
  ASSERT_EQ(setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1), 0);
  // The comma and the quotes test both the file name and the quoting inside the CSV.
  ASSERT_TRUE(session.profiles().Rename(1, "Siti, \"Comel\"").ok);
  record().Add({"1", "siapa saya", "kata:kucing", true, 3, now});
  record().Add({"1", "siapa saya", "kata:ikan", false, 4, now});
  Open();
  TapOn(w, "Canvas/TabKemajuan");
  TapOn(w, "Canvas/Kemajuan/Export");
  // Each run of characters unfit for a file name becomes one hyphen, and the closing quote leaves
  // none: Siti, "Comel" gives Siti-Comel.
  const fs::path file = docs / ("taman-Siti-Comel-" + Today(w) + ".csv");
  ASSERT_TRUE(fs::exists(file)) << TextAt("Canvas/Kemajuan/ExportMessage");
  EXPECT_NE(TextAt("Canvas/Kemajuan/ExportMessage").find(file.string()), std::string::npos);
  // Binary mode keeps the "\r\n" line ends as they were written.
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // The name is put in quotes because of its comma, and each quote inside it is doubled. Right and
  // wrong become 1 and 0, and the times are kNoon written in UTC.
  EXPECT_EQ(s.str(),
            "child,activity,item,first_try_right,seconds,when\r\n"
            "\"Siti, \"\"Comel\"\"\",siapa saya,kata:kucing,1,3.0,2026-12-25T12:00:00Z\r\n"
            "\"Siti, \"\"Comel\"\"\",siapa saya,kata:ikan,0,4.0,2026-12-25T12:00:00Z\r\n");
  // The variable belongs to the whole process and would otherwise reach tests that run later.
  unsetenv("XDG_DOCUMENTS_DIR");
  fs::remove_all(docs);
}

}  // namespace
}  // namespace taman::testing
