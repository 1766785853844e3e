// LearningRecord: what each child answered and what each child knows. Every answer is one row,
// committed at once (WAL), so a crash loses at most the answer being written; from the answers
// each (child, item) pair keeps a Leitner box and the time it is due again. Kept in an SQLite
// file of its own, apart from the preference store, so a damaged record never costs the stars.
// When the file cannot be had, the record lives in memory and says so in one notice line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace taman {

class World;
class PreferenceStore;

// Unix time in milliseconds. Injected so tests replay days and weeks in no time.
using RecordClock = std::function<std::int64_t()>;
[[nodiscard]] std::int64_t SystemUnixMs();

struct Answer {
  std::string child;      // the child's id ("1" for the first child)
  std::string activity;   // the scene the answer was given in
  std::string item;       // the content table's id of the letter, number, colour or word
  bool firstTry = false;  // right at the first try
  double seconds = 0;     // from the question being shown to the answer
  std::int64_t when = 0;  // unix ms; 0 means "now" by the record's clock
};

struct BoxState {
  int box = 0;            // 0 not seen ... 5 known
  std::int64_t due = 0;   // unix ms when it should be practised again; 0 for box 0
  std::int64_t last = 0;  // unix ms of the last answer
};

struct PlayDay {
  std::string day;  // "YYYY-MM-DD"
  int seconds = 0;
};

// The Leitner rules, pure so they can be checked as a table.
namespace leitner {
inline constexpr int kNotSeen = 0;
inline constexpr int kKnown = 5;
// Up one box on a first-try right answer (at most kKnown), back to box 1 on a wrong one.
[[nodiscard]] int NextBox(int box, bool firstTry) noexcept;
// How long an item in `box` waits before it is due again (ms); 0 for box 0.
[[nodiscard]] std::int64_t Interval(int box) noexcept;
}  // namespace leitner

// An item of the content tables as the record names it: "<table>:<id>", the table being the
// file's name under content/ without ".tsv" (jawi, hijaiyah, rumi, nombor, warna, kata) and the
// id its first column, e.g. "jawi:alif", "nombor:3", "kata:kuda".
[[nodiscard]] std::string ItemId(std::string_view table, std::string_view id);
// The item an asset of the app stands for: a narration clip ("audio/narration/Tamsa/
// huruf_jawi_alif.wav" is "jawi:alif", "kata_kuda.wav" "kata:kuda") or a word's or colour's
// picture ("pictures/words/kuda.svg" is "kata:kuda"). Empty when it names no item.
[[nodiscard]] std::string ItemOfAsset(std::string_view path);

// The parents' switch: when on, activities choose what to practise from the record.
inline constexpr std::string_view kFollowProgressKey = "Ikut Kemajuan";
[[nodiscard]] bool FollowsProgress(const PreferenceStore& prefs);

class LearningRecord {
 public:
  static constexpr const char* kFileName = "record.db";
  static constexpr const char* kFirstChild = "1";

  // Opens or creates the record at `path`. A damaged file is moved aside and a fresh record
  // started; a file that cannot be had at all leaves the record in memory. `notice` then holds
  // the one line to log. Never throws for a bad file.
  [[nodiscard]] static std::unique_ptr<LearningRecord> Open(const std::filesystem::path& path,
                                                            std::string* notice = nullptr,
                                                            RecordClock clock = {});
  [[nodiscard]] static std::unique_ptr<LearningRecord> InMemory(RecordClock clock = {});

  // The record the activities of `world` use: the one attached to it (a scene object that
  // survives loads holds it), else one in-memory record shared by every unattached world.
  [[nodiscard]] static LearningRecord& Of(World& world);
  static void Attach(World& world, std::unique_ptr<LearningRecord> record);

  virtual ~LearningRecord();
  LearningRecord(const LearningRecord&) = delete;
  LearningRecord& operator=(const LearningRecord&) = delete;

  // Stores the answer (committed before it returns) and moves the item's box. False when the
  // row could not be written to the file (it is still kept in memory for this run).
  bool Add(Answer answer);

  [[nodiscard]] std::map<std::string, BoxState> Boxes(std::string_view child) const;
  [[nodiscard]] BoxState Box(std::string_view child, std::string_view item) const;
  // Every answer of the child, oldest first.
  [[nodiscard]] std::vector<Answer> Answers(std::string_view child) const;

  void AddPlayTime(std::string_view child, std::string_view day, int seconds);
  // The last `lastNDays` days ending with `today` ("YYYY-MM-DD"), oldest first, days without
  // play as 0.
  [[nodiscard]] std::vector<PlayDay> PlayTimeByDay(std::string_view child, int lastNDays,
                                                   std::string_view today) const;

  [[nodiscard]] const std::string& CurrentChild() const noexcept { return currentChild_; }
  void SetCurrentChild(std::string id) { currentChild_ = std::move(id); }

  // Unix ms by the record's clock.
  [[nodiscard]] std::int64_t Now() const;
  // True when answers reach a file; false for an in-memory record.
  [[nodiscard]] bool persistent() const noexcept;

  // What one sitting of an activity has asked so far, for the choice of the next items. A
  // sitting ends when the activity has had no answer for kSessionGap.
  struct Session {
    int asked = 0;                         // questions (or boards) chosen so far
    std::map<std::string, int> lastAsked;  // item -> the question it was last chosen for
    std::map<std::string, int> wrongAt;    // items answered wrong and not right since
    std::vector<std::string> introduced;   // items first met in this sitting
    std::int64_t lastUsed = 0;             // unix ms of the last choice or answer
  };
  static constexpr std::int64_t kSessionGap = 30 * 60 * 1000;
  // The current child's sitting of `activity`; a fresh one when the last ended.
  [[nodiscard]] Session& SessionOf(std::string_view activity);

  class Backend;

 private:
  LearningRecord(std::unique_ptr<Backend> backend, RecordClock clock);
  void Load();

  std::unique_ptr<Backend> backend_;
  RecordClock clock_;
  std::string currentChild_ = kFirstChild;
  std::map<std::string, std::map<std::string, BoxState>, std::less<>> boxes_;
  std::vector<Answer> answers_;
  std::map<std::string, std::map<std::string, int>, std::less<>> playSeconds_;
  std::map<std::string, Session, std::less<>> sessions_;  // by "<child>\n<activity>"
};

}  // namespace taman
