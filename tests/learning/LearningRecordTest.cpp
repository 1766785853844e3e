/*
 * Pins how answers turn into review boxes and due times, and how the record that holds them
 * survives on disk or falls back to memory. Tests that depend on time hand the record a
 * HandClock's function; it shares its counter with the HandClock, so Advance moves the record's
 * time too. To see what reached the disk, the tests close the record by ending its scope or
 * resetting it, then look through a second record or a plain SQLite connection. The rest cover
 * play time by day, item ids from asset paths, the preference switch, the tie to a World and
 * sittings.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LearningTestKit.hpp"
#include "learning/LearningRecord.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"

namespace taman {
namespace {

using learningtest::HandClock;
using learningtest::TempDir;
namespace fs = std::filesystem;

// Activity and seconds are fixed, as the tests using this helper do not look at them. A zero time
// leaves the stamping to the record: an answer added with it while the clock stands at kStart
// reads back with when equal to kStart.
Answer A(std::string child, std::string item, bool right, std::int64_t when = 0) {
  return {std::move(child), "huruf besar", std::move(item), right, 2.5, when};
}

TEST(Leitner, BoxRules) {
  struct Case {
    int box;
    bool firstTry;
    int next;
  };
  // Both outcomes for boxes 0 to 5. A right answer climbs one box and stops at 5; a wrong one
  // lands in 1 from anywhere, even from 0, so an item that has been answered does not return to
  // box 0.
  const Case cases[] = {
      {0, true, 1}, {0, false, 1}, {1, true, 2}, {1, false, 1}, {2, true, 3}, {2, false, 1},
      {3, true, 4}, {3, false, 1}, {4, true, 5}, {4, false, 1}, {5, true, 5}, {5, false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(leitner::NextBox(c.box, c.firstTry), c.next)
        << "box " << c.box << (c.firstTry ? " right" : " wrong");
}

TEST(Leitner, WaitsGrowFromMinutesToWeeks) {
  // Box 0 has no wait. For the others just bounds and order are pinned: the first wait is one to
  // ten minutes, each further one is longer, and the last is at least two weeks.
  EXPECT_EQ(leitner::Interval(0), 0);
  EXPECT_GE(leitner::Interval(1), HandClock::kMinute);
  EXPECT_LE(leitner::Interval(1), 10 * HandClock::kMinute);
  for (int box = 2; box <= leitner::kKnown; ++box)
    EXPECT_GT(leitner::Interval(box), leitner::Interval(box - 1)) << "box " << box;
  EXPECT_GE(leitner::Interval(leitner::kKnown), 14 * HandClock::kDay);
}

TEST(LearningRecord, BoxesAndDueTimesFollowTheAnswersByTheClock) {
  HandClock clock;
  auto record = LearningRecord::InMemory(clock.clock());
  EXPECT_EQ(record->Box("1", "rumi:a").box, 0);
  // Right, right, right, wrong, right: 1, 2, 3, back to 1, 2.
  const bool answers[] = {true, true, true, false, true};
  const int boxes[] = {1, 2, 3, 1, 2};
  for (int i = 0; i < 5; ++i) {
    // Moves to the moment the item falls due, using the wait of the box the previous answer led
    // to. Before the fourth answer that is Interval(3); the first answer has no predecessor and
    // borrows the wait of box 1.
    clock.Advance(leitner::Interval(i == 0 ? 1 : boxes[i - 1]));
    record->Add(A("1", "rumi:a", answers[i]));
    const BoxState s = record->Box("1", "rumi:a");
    EXPECT_EQ(s.box, boxes[i]) << "answer " << i;
    EXPECT_EQ(s.last, clock.Now());
    // The due time counts from the answer just given, not from the earlier due time, and uses the
    // new box: after the wrong fourth answer it is now plus Interval(1).
    EXPECT_EQ(s.due, clock.Now() + leitner::Interval(boxes[i])) << "answer " << i;
  }
  // Another child and another item are untouched.
  EXPECT_EQ(record->Box("2", "rumi:a").box, 0);
  EXPECT_EQ(record->Box("1", "rumi:b").box, 0);
  // The Box calls above asked about items without answers. They must not leave entries behind, so
  // child 1 still has one box and child 2 none.
  EXPECT_EQ(record->Boxes("1").size(), 1u);
  EXPECT_TRUE(record->Boxes("2").empty());
}

TEST(LearningRecord, AnswersAndBoxesComeBackFromTheFile) {
  TempDir dir;
  HandClock clock;
  const fs::path file = dir / "record.db";
  {
    std::string notice;
    // Lives in its own scope so that the file is closed before it is opened again below; what is
    // read there has to come from disk.
    auto record = LearningRecord::Open(file, &notice, clock.clock());
    ASSERT_TRUE(record->persistent()) << notice;
    EXPECT_TRUE(notice.empty()) << notice;
    EXPECT_TRUE(record->Add(A("1", "jawi:alif", true)));
    clock.Advance(HandClock::kMinute);
    EXPECT_TRUE(record->Add(A("2", "jawi:alif", false)));
    clock.Advance(HandClock::kMinute);
    EXPECT_TRUE(record->Add(A("1", "jawi:alif", true)));
    // A time that is not zero is kept as given instead of being replaced by the clock's.
    EXPECT_TRUE(record->Add({"1", "siapa saya", "kata:kuda", false, 7.25, 123}));
  }
  auto again = LearningRecord::Open(file, nullptr, clock.clock());
  const std::vector<Answer> one = again->Answers("1");
  // Answers come back in the order they were added, not by time: the one stamped 123 is far older
  // than the others and still stands last.
  ASSERT_EQ(one.size(), 3u);
  EXPECT_EQ(one[0].item, "jawi:alif");
  EXPECT_EQ(one[0].when, HandClock::kStart);
  EXPECT_EQ(one[2].activity, "siapa saya");
  EXPECT_EQ(one[2].item, "kata:kuda");
  EXPECT_FALSE(one[2].firstTry);
  EXPECT_DOUBLE_EQ(one[2].seconds, 7.25);
  EXPECT_EQ(one[2].when, 123);
  EXPECT_EQ(again->Answers("2").size(), 1u);
  const BoxState alif = again->Box("1", "jawi:alif");
  EXPECT_EQ(alif.box, 2);
  // The second right answer fell two minutes after the start, because the clock moved once before
  // and once after child 2's answer. Its wait is that of box 2.
  EXPECT_EQ(alif.due, HandClock::kStart + 2 * HandClock::kMinute + leitner::Interval(2));
  EXPECT_EQ(again->Box("2", "jawi:alif").box, 1);
}

// A file standing where the folder would go: the record and the preferences both name that
// folder, say why it could not be made, and keep what they are given in memory.
TEST(LearningRecord, AFolderThatCannotBeMadeIsNamedAndBothStoresLiveInMemory) {
  TempDir dir;
  // An ordinary file takes the name of the parent folder, so creating "taken/Taman" fails for root
  // as well, and the test needs no permission bits.
  std::ofstream(dir / "taken") << "not a folder";
  const fs::path folder = dir / "taken" / "Taman";
  std::string recordNotice, prefsNotice;
  auto record = LearningRecord::Open(folder / "record.db", &recordNotice);
  auto prefs = PreferenceStore::Open(folder / "prefs.db", &prefsNotice);
  EXPECT_FALSE(record->persistent());
  EXPECT_TRUE(record->Add(A("1", "rumi:a", true)));
  EXPECT_EQ(record->Answers("1").size(), 1u);
  prefs->SetInt("k", 3);
  EXPECT_EQ(prefs->GetInt("k"), 3);
  for (const std::string& notice : {recordNotice, prefsNotice}) {
    // Finding the text at position 0 with rfind makes this a prefix check: the notice has to open
    // with the folder's name, and the reason follows in the bracket.
    EXPECT_EQ(notice.rfind("The folder \"" + folder.string() + "\" could not be created (", 0), 0u)
        << notice;
    EXPECT_NE(notice.find("kept in memory only"), std::string::npos) << notice;
  }
  EXPECT_NE(prefsNotice.find("preferences"), std::string::npos) << prefsNotice;
  EXPECT_NE(recordNotice.find("answers"), std::string::npos) << recordNotice;
}

// The tables carry their version; the answers live in tables of their own in WAL mode.
TEST(LearningRecord, FileHasItsSchemaVersionAndWal) {
  TempDir dir;
  const fs::path file = dir / "record.db";
  { auto record = LearningRecord::Open(file); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Gives the first column of the first row as text. A statement that fails to prepare or yields
  // no row gives an empty string, which matches none of the expected values.
  auto one = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
  };
  EXPECT_EQ(one("SELECT max(version) FROM schema_version"), "1");
  // SQLite stores WAL mode in the database file, so this separate connection sees what the record
  // set when it created the file.
  EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
  // Joins the sorted table names into one string, so a table added to or dropped from the schema
  // fails here and this list must change with it.
  EXPECT_EQ(one("SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE "
                "type = 'table' ORDER BY name)"),
            "answers,play_time,schema_version");
  sqlite3_close(db);
}

TEST(LearningRecord, StaysInMemoryWhenTheFileCannotBeHad) {
  TempDir dir;
  struct Case {
    const char* what;
    fs::path path;
  };
  fs::create_directories(dir / "a folder");
  // The mode 0500 set next lets the owner list and enter the folder but not create a file in it.
  fs::create_directories(dir / "locked");
  ::chmod((dir / "locked").c_str(), 0500);
  std::vector<Case> cases = {
      {"a folder at the path", dir / "a folder"},
      {"a folder that cannot be written", dir / "locked" / "record.db"},
  };
  // Takes out the last case, so the locked folder has to stay at the end of the list.
  if (::geteuid() == 0) cases.pop_back();  // root writes anywhere
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandClock clock;
    std::string notice;
    auto record = LearningRecord::Open(c.path, &notice, clock.clock());
    // Failing to get the file still yields a usable record: the answer added below moves its item
    // to box 1, just as it would on disk.
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->persistent());
    EXPECT_NE(notice.find("kept in memory"), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos) << "one line: " << notice;
    EXPECT_TRUE(record->Add(A("1", "rumi:a", true)));
    EXPECT_EQ(record->Box("1", "rumi:a").box, 1);
  }
  EXPECT_TRUE(fs::is_directory(dir / "a folder"));  // left as it was
}

TEST(LearningRecord, DamagedOrForeignFileIsMovedAsideAndAFreshOneStarted) {
  struct Case {
    const char* what;
    // Puts the unusable file at the given path; the loop below then opens a record on it.
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"not a database", [](const fs::path& p) { std::ofstream(p) << std::string(5000, 'x'); }},
      {"another program's database",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // This is a sound SQLite database, so opening it succeeds. It has to be recognised as
         // foreign by what it contains.
         sqlite3_exec(db, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('hi');", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a record with a page torn out",
       [](const fs::path& p) {
         {
           auto record = LearningRecord::Open(p);
           for (int i = 0; i < 300; ++i) record->Add(A("1", "rumi:" + std::to_string(i), true));
         }
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // Brings the logged pages into the main file and gives up the log. Otherwise SQLite could
         // read intact copies of pages from the log and the damage below might go unnoticed.
         sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
         // Page 2 onwards is the answers' tree; scribble over it.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // With pages of 4096 bytes this is the start of page 2, and the 8192 bytes of junk cover
         // pages 2 and 3. Page 1 with the file header stays whole, so the file still looks like a
         // database.
         f.seekp(4096);
         const std::string junk(8192, '\xA5');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir / "record.db";
    c.make(file);
    // Measured before Open touches the file; the same size afterwards shows that the old content
    // was set aside whole and not cut short.
    const auto before = fs::file_size(file);
    std::string notice;
    auto record = LearningRecord::Open(file, &notice);
    ASSERT_TRUE(record->persistent()) << notice;
    EXPECT_NE(notice.find("moved to"), std::string::npos) << notice;
    EXPECT_TRUE(record->Answers("1").empty());
    std::vector<fs::path> aside;
    // Matches by prefix because the rest of the name is chosen when the file is moved.
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with("record.db.unreadable-"))
        aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u) << notice;
    EXPECT_EQ(fs::file_size(aside[0]), before);
    EXPECT_TRUE(record->Add(A("1", "rumi:a", true)));
    // Closes the new record before the path is opened again. The single answer found then proves
    // that the fresh file was really written.
    record.reset();
    EXPECT_EQ(LearningRecord::Open(file)->Answers("1").size(), 1u);
  }
}

TEST(LearningRecord, RecordOfALaterVersionIsLeftAlone) {
  TempDir dir;
  const fs::path file = dir / "record.db";
  { auto record = LearningRecord::Open(file); }
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // The row joins version 1 already in the table, so the highest version becomes 9.
  sqlite3_exec(db, "INSERT INTO schema_version VALUES (9)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string notice;
  auto record = LearningRecord::Open(file, &notice);
  // A later version is not damage: the file keeps its place and name, and the answers of this run
  // go to memory instead.
  EXPECT_FALSE(record->persistent());
  EXPECT_NE(notice.find("later version"), std::string::npos) << notice;
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(e.path().filename().string().starts_with("record.db.unreadable"))
        << e.path() << " was moved aside";
  EXPECT_TRUE(fs::exists(file));
}

TEST(LearningRecord, PlayTimeByDayFillsTheDaysWithoutPlay) {
  TempDir dir;
  const fs::path file = dir / "record.db";
  {
    auto record = LearningRecord::Open(file);
    // Two amounts for one day and child add up: 60 and 30 seconds are read back as 90.
    record->AddPlayTime("1", "2026-12-30", 60);
    record->AddPlayTime("1", "2026-12-30", 30);
    record->AddPlayTime("1", "2027-01-02", 600);
    record->AddPlayTime("2", "2027-01-02", 5);
    record->AddPlayTime("1", "2026-12-01", 999);  // outside the window asked for
  }
  auto record = LearningRecord::Open(file);
  // The window includes its last day: 14 days ending on 2 January run from 20 December, twelve in
  // the old year and two in the new.
  const std::vector<PlayDay> days = record->PlayTimeByDay("1", 14, "2027-01-02");
  ASSERT_EQ(days.size(), 14u);
  EXPECT_EQ(days.front().day, "2026-12-20");
  EXPECT_EQ(days.back().day, "2027-01-02");
  int total = 0;
  for (const PlayDay& d : days) {
    total += d.seconds;
    if (d.day == "2026-12-30") {
      EXPECT_EQ(d.seconds, 90);
    }
    if (d.day == "2027-01-02") {
      EXPECT_EQ(d.seconds, 600);
    }
  }
  // 90 + 600. The 999 seconds of 1 December lie before the window, and the 5 seconds belong to
  // child 2.
  EXPECT_EQ(total, 690);
  // Stepping back over the end of February in a leap year must not skip the 29th.
  const auto leap = record->PlayTimeByDay("1", 3, "2028-03-01");
  ASSERT_EQ(leap.size(), 3u);
  EXPECT_EQ(leap[0].day, "2028-02-28");
  EXPECT_EQ(leap[1].day, "2028-02-29");
  EXPECT_TRUE(record->PlayTimeByDay("1", 14, "not a day").empty());
}

TEST(LearningRecord, ItemsOfAssets) {
  // Folders in front of "audio" or "pictures" do not matter. Clips take the kind from the file
  // name, pictures from their folder, so a word's picture and its narration share one id.
  // Syllables, phrases, effects and a clip outside the narration folder give an empty id.
  const struct {
    const char* path;
    const char* item;
  } cases[] = {
      {"audio/narration/Tamsa/huruf_jawi_alif.wav", "jawi:alif"},
      {"/usr/share/taman/generated/audio/narration/Dorvi/huruf_hijaiyah_ba.wav", "hijaiyah:ba"},
      {"audio/narration/Vessa/huruf_rumi_a.wav", "rumi:a"},
      {"audio/narration/Tamsa/nombor_10.wav", "nombor:10"},
      {"audio/narration/Tamsa/warna_merah.wav", "warna:merah"},
      {"audio/narration/Tamsa/kata_rama-rama.wav", "kata:rama-rama"},
      {"pictures/words/kucing.svg", "kata:kucing"},
      {"/x/assets/pictures/colours/biru.svg", "warna:biru"},
      {"audio/narration/Tamsa/suku_ku.wav", ""},
      {"audio/narration/Tamsa/ucapan_bagus.wav", ""},
      {"audio/sfx/pop.wav", ""},
      {"pictures/ui/panel.svg", ""},
      {"kata_kuda.wav", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemOfAsset(c.path), c.item) << c.path;
}

TEST(LearningRecord, SwitchIsAPreferenceOffByDefault) {
  auto prefs = PreferenceStore::InMemory();
  EXPECT_FALSE(FollowsProgress(*prefs));
  prefs->SetInt(kFollowProgressKey, 1);
  EXPECT_TRUE(FollowsProgress(*prefs));
  // The key is the name under which the choice is stored, so changing it would leave a saved
  // choice unread.
  EXPECT_EQ(std::string(kFollowProgressKey), "Ikut Kemajuan");
}

TEST(LearningRecord, WorldsReachTheRecordAttachedToThem) {
  HandClock clock;
  auto world = std::make_unique<World>();
  LearningRecord& unattached = LearningRecord::Of(*world);
  auto own = LearningRecord::InMemory(clock.clock());
  // Kept for comparing addresses, since Attach takes over the ownership. After the world is
  // destroyed it may be compared but not followed.
  LearningRecord* ownPtr = own.get();
  LearningRecord::Attach(*world, std::move(own));
  EXPECT_EQ(&LearningRecord::Of(*world), ownPtr);
  EXPECT_EQ(LearningRecord::Of(*world).CurrentChild(), "1");
  World other;
  // Worlds with no record attached share one, so attaching to the first world must not change what
  // the others get.
  EXPECT_EQ(&LearningRecord::Of(other), &unattached);
  world.reset();  // the record goes with its world
  World later;
  EXPECT_NE(&LearningRecord::Of(later), ownPtr);
}

TEST(LearningRecord, SittingEndsAfterAQuietHalfHour) {
  HandClock clock;
  auto record = LearningRecord::InMemory(clock.clock());
  // SessionOf returns a reference into the record, so the count written here is what later calls
  // see.
  record->SessionOf("huruf besar").asked = 4;
  clock.Advance(LearningRecord::kSessionGap);
  // A pause of exactly kSessionGap still belongs to the sitting; one millisecond more, as in the
  // last step, starts a new one with a count of zero. Sittings are also separate for each activity
  // and child.
  EXPECT_EQ(record->SessionOf("huruf besar").asked, 4);
  EXPECT_EQ(record->SessionOf("huruf kecil").asked, 0);
  record->SetCurrentChild("2");
  EXPECT_EQ(record->SessionOf("huruf besar").asked, 0);
  record->SetCurrentChild("1");
  clock.Advance(LearningRecord::kSessionGap + 1);
  EXPECT_EQ(record->SessionOf("huruf besar").asked, 0);
}

}  // namespace
}  // namespace taman
