/*
 * Keeps children's answers and play time, and works out from the answers when each item is due
 * again. Open chooses between a file and memory; either way the record talks to a Backend and
 * keeps its own copy, from which all queries are answered. Load rebuilds the boxes by replaying
 * the stored answers, and Add applies the same step to each new one, so the two must stay alike.
 * Activities reach the record through Of, which looks up what Attach registered for their world.
 * Sessions live in memory only and end after a pause.
 */
#include "learning/LearningRecord.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "learning/RecordFile.hpp"
#include "platform/Component.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/prefs/MoveAside.hpp"

namespace taman {

namespace fs = std::filesystem;

// Wall-clock time, because due times are compared across runs of the program. It is the clock used
// when the constructor is given none.
std::int64_t SystemUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace leitner {

// A first-try answer moves the item up one box, stopping at kKnown; anything else sends it back to
// box 1 however high it was. So box 3 goes to 4 or to 1.
int NextBox(int box, bool firstTry) noexcept {
  if (!firstTry) return 1;
  return std::clamp(box + 1, 1, kKnown);
}

// Waiting time in milliseconds, added to the time of the answer to get the due time. Box 2 gives
// 1,800,000. A box outside 1 to 5 gives 0, which makes the due time the answer's own time.
std::int64_t Interval(int box) noexcept {
  constexpr std::int64_t kMinute = 60'000;
  constexpr std::int64_t kDay = 24 * 60 * kMinute;
  // Box 1 comes back within the session; each box after waits some five times longer.
  switch (box) {
    case 1:
      return 2 * kMinute;
    case 2:
      return 30 * kMinute;
    case 3:
      return 1 * kDay;
    case 4:
      return 4 * kDay;
    case 5:
      return 21 * kDay;
    default:
      return 0;
  }
}

}  // namespace leitner

std::string ItemId(std::string_view table, std::string_view id) {
  return std::string(table) + ":" + std::string(id);
}

// Finds the item an asset stands for from its folder and file name. A file buku.png in a folder
// ending in pictures/words gives kata:buku, and warna_merah.ogg under a narration folder gives
// warna:merah. An empty result means the asset belongs to no item.
std::string ItemOfAsset(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  // Only the last extension is cut off, and only within the file name, so a dot in a folder's name
  // does no harm.
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  auto endsWith = [](std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
  };
  if (endsWith(folder, "pictures/words")) return name.empty() ? "" : ItemId("kata", name);
  if (endsWith(folder, "pictures/colours")) return name.empty() ? "" : ItemId("warna", name);
  // Narration clips are named <prefix><id> after the table they are made from.
  static constexpr std::pair<std::string_view, std::string_view> kClipPrefixes[] = {
      {"huruf_jawi_", "jawi"}, {"huruf_hijaiyah_", "hijaiyah"},
      {"huruf_rumi_", "rumi"}, {"nombor_", "nombor"},
      {"warna_", "warna"},     {"kata_", "kata"}};
  if (folder.find("narration") == std::string_view::npos) return {};
  for (const auto& [prefix, table] : kClipPrefixes)
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
      return ItemId(table, name.substr(prefix.size()));
  // Also the result for a clip whose name is a bare prefix, as nothing is left to serve as an id.
  return {};
}

bool FollowsProgress(const PreferenceStore& prefs) { return prefs.GetInt(kFollowProgressKey) != 0; }

namespace {

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Looks at the path itself without following a link, so a dangling link counts as existing. So
// does a path that cannot be examined, which keeps Open from taking it for a missing file.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Days since 1970-01-01 of a civil date, and back (Howard Hinnant's algorithm).
long DaysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end, where it shifts no other month.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days. For 1970-01-01 the era is 4 and doe is 135080, together
  // 719468, so the result is 0.
  return era * 146097 + static_cast<long>(doe) - 719468;
}

std::string CivilFromDays(long z) {
  z += 719468;
  // Integer division rounds towards zero, so negative days are shifted first to land in the era
  // below.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  char buf[40];
  // The zero padding matters: PlayTimeByDay uses this text as the key into the stored days, so
  // AddPlayTime must be given days written the same way.
  std::snprintf(buf, sizeof buf, "%04ld-%02u-%02u", y + (m <= 2), m, d);
  return buf;
}

// The record a world's activities use, found by the world; the holder takes it out on the way.
std::unordered_map<const World*, LearningRecord*>& Registry() {
  // Holds plain pointers; each record is owned by its RecordHolder.
  static std::unordered_map<const World*, LearningRecord*> registry;
  return registry;
}

// Ties a record's life to a world: the component owns the record, registers it when made and
// removes the entry when destroyed. References from LearningRecord::Of end with it.
class RecordHolder final : public Component {
 public:
  RecordHolder(World& world, std::unique_ptr<LearningRecord> record)
      : world_(&world), record_(std::move(record)) {
    Registry()[world_] = record_.get();
  }
  ~RecordHolder() override {
    auto it = Registry().find(world_);
    // A later Attach for the same world replaces the entry, and the older holder must not remove
    // the newer record when it goes.
    if (it != Registry().end() && it->second == record_.get()) Registry().erase(it);
  }

 private:
  const World* world_;
  std::unique_ptr<LearningRecord> record_;
};

}  // namespace

LearningRecord::LearningRecord(std::unique_ptr<Backend> backend, RecordClock clock)
    : backend_(std::move(backend)), clock_(clock ? std::move(clock) : RecordClock(SystemUnixMs)) {
  Load();
}

LearningRecord::~LearningRecord() = default;

std::unique_ptr<LearningRecord> LearningRecord::InMemory(RecordClock clock) {
  return std::unique_ptr<LearningRecord>(
      new LearningRecord(std::make_unique<Backend>(), std::move(clock)));
}

// Always returns a usable record; `notice` tells the user when it is not the expected one and is
// empty otherwise. The checks run from harmless to drastic, so a file is moved aside only after
// the reasons to leave it alone are ruled out.
std::unique_ptr<LearningRecord> LearningRecord::Open(const fs::path& path, std::string* notice,
                                                     RecordClock clock) {
  // Moves the clock away, so it may run only once per call; each use is therefore a return.
  auto inMemory = [&](const std::string& why) {
    if (notice) *notice = why + ", so answers are kept in memory only until the app closes.";
    return InMemory(std::move(clock));
  };
  auto opened = [&](std::unique_ptr<Backend> backend) {
    return std::unique_ptr<LearningRecord>(new LearningRecord(std::move(backend), clock));
  };
  if (notice) notice->clear();

  if (std::string why = PreferenceStore::MakeFolderOf(path); !why.empty()) return inMemory(why);
  if (std::string why = PreferenceStore::NotAFile(path); !why.empty())
    return inMemory("The learning record " + Quoted(path) + " cannot be used (" + why +
                    ") and was left as it is");
  // Tested before opening, so that missing permissions are not mistaken for a damaged file and the
  // file moved.
  if (Exists(path) && ::access(path.c_str(), R_OK | W_OK) != 0)
    return inMemory("The learning record " + Quoted(path) + " cannot be read and written (" +
                    std::strerror(errno) + ") and was left as it is");

  RecordFileFailure failure;
  if (auto backend = OpenRecordFile(path, failure)) return opened(std::move(backend));
  // A busy file or one marked newer is not damaged. Moving it would take the answers away from
  // whoever can still use it.
  if (failure.busy || failure.newer)
    return inMemory("The learning record " + Quoted(path) + " cannot be used now (" +
                    failure.reason + ") and was left as it is");
  // With no file there after the failed attempt, creating it was what failed, and there is nothing
  // to move aside.
  if (!Exists(path))
    return inMemory("The learning record " + Quoted(path) + " could not be created (" +
                    failure.reason + ")");

  const MoveAsideResult moved = MoveAside(path, "unreadable");
  const std::string unreadable =
      "The learning record " + Quoted(path) + " could not be read (" + failure.reason + ")";
  if (moved.to.empty())
    return inMemory(unreadable + " and could not be moved aside (" + moved.error + ")");
  const std::string movedText = unreadable + " and was moved to " + Quoted(moved.to);
  // Here the file has been moved but something else went wrong, so no fresh record is tried in its
  // place.
  if (!moved.error.empty()) return inMemory(movedText + ", but " + moved.error);
  RecordFileFailure again;
  if (auto backend = OpenRecordFile(path, again)) {
    if (notice) *notice = movedText + "; a fresh record was started in its place.";
    return opened(std::move(backend));
  }
  return inMemory(movedText + ", but no fresh record could be created there (" + again.reason +
                  ")");
}

// Worlds without an attached record all share one in-memory record, so answers added through one
// are seen through the others.
LearningRecord& LearningRecord::Of(World& world) {
  auto it = Registry().find(&world);
  if (it != Registry().end()) return *it->second;
  // No scene object is made here: tests look at a world's roots, and a record nobody attached
  // has nothing to keep beyond the run.
  static const std::unique_ptr<LearningRecord> unattached = InMemory();
  return *unattached;
}

// The holder is kept across scene changes, and the record with it. Attaching again makes Of return
// the newer record, while the older one lives on until its holder is destroyed.
void LearningRecord::Attach(World& world, std::unique_ptr<LearningRecord> record) {
  SceneObject& holder = world.CreateObject("LearningRecord");
  world.DontDestroyOnLoad(holder);
  holder.AddComponent<RecordHolder>(world, std::move(record));
}

// Replays the answers in the order the backend gives them, and that order matters: starting from
// box 0, right, right, wrong ends in box 1, but wrong, right, right ends higher.
void LearningRecord::Load() {
  backend_->LoadAnswers(answers_);
  for (const Answer& a : answers_) {
    BoxState& state = boxes_[a.child][a.item];
    state.box = leitner::NextBox(state.box, a.firstTry);
    state.last = a.when;
    state.due = a.when + leitner::Interval(state.box);
  }
  backend_->LoadPlayTime(playSeconds_);
}

// A time of 0 means now. The answer counts in memory even if the backend could not store it; the
// result only tells whether it was stored.
bool LearningRecord::Add(Answer answer) {
  if (answer.when == 0) answer.when = Now();
  const bool stored = backend_->AddAnswer(answer);
  BoxState& state = boxes_[answer.child][answer.item];
  state.box = leitner::NextBox(state.box, answer.firstTry);
  state.last = answer.when;
  state.due = answer.when + leitner::Interval(state.box);
  // Moved last, since the lines above still read the answer's fields.
  answers_.push_back(std::move(answer));
  return stored;
}

std::map<std::string, BoxState> LearningRecord::Boxes(std::string_view child) const {
  auto it = boxes_.find(child);
  return it == boxes_.end() ? std::map<std::string, BoxState>{} : it->second;
}

BoxState LearningRecord::Box(std::string_view child, std::string_view item) const {
  auto it = boxes_.find(child);
  if (it == boxes_.end()) return {};
  // The inner map compares plain strings only, so the view has to be copied into a key.
  auto found = it->second.find(std::string(item));
  return found == it->second.end() ? BoxState{} : found->second;
}

std::vector<Answer> LearningRecord::Answers(std::string_view child) const {
  std::vector<Answer> out;
  for (const Answer& a : answers_)
    if (a.child == child) out.push_back(a);
  return out;
}

// Zero or negative time is ignored, so a day's total can only grow.
void LearningRecord::AddPlayTime(std::string_view child, std::string_view day, int seconds) {
  if (seconds <= 0) return;
  backend_->AddPlayTime(child, day, seconds);
  playSeconds_[std::string(child)][std::string(day)] += seconds;
}

// Gives one entry per day, oldest first and ending with `today`, with 0 seconds for days without
// play, so a chart has no gaps. Three days up to 1 March in a leap year are 28 February, 29
// February and 1 March. A malformed date or a count below 1 gives an empty list.
std::vector<PlayDay> LearningRecord::PlayTimeByDay(std::string_view child, int lastNDays,
                                                   std::string_view today) const {
  std::vector<PlayDay> out;
  int y = 0;
  unsigned m = 0, d = 0;
  if (lastNDays <= 0 || std::sscanf(std::string(today).c_str(), "%d-%u-%u", &y, &m, &d) != 3 ||
      m < 1 || m > 12 || d < 1 || d > 31)
    return out;
  const long last = DaysFromCivil(y, m, d);
  auto it = playSeconds_.find(child);
  // The + 1 makes today one of the days counted: with last at 100, seven days run from 94 to 100.
  for (long day = last - lastNDays + 1; day <= last; ++day) {
    PlayDay entry{CivilFromDays(day), 0};
    if (it != playSeconds_.end()) {
      auto found = it->second.find(entry.day);
      if (found != it->second.end()) entry.seconds = found->second;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

// Finds or starts the current child's session in an activity. Each call renews lastUsed, so the
// gap is measured from the last use, not from the start. A session that has expired is reset in
// place, which earlier references to it will see too.
LearningRecord::Session& LearningRecord::SessionOf(std::string_view activity) {
  // The line break keeps the two parts apart, so "ab" with "c" and "a" with "bc" get different
  // keys.
  std::string key = currentChild_ + "\n" + std::string(activity);
  Session& session = sessions_[key];
  const std::int64_t now = Now();
  if (session.lastUsed != 0 && now - session.lastUsed > kSessionGap) session = Session{};
  session.lastUsed = now;
  return session;
}

std::int64_t LearningRecord::Now() const { return clock_(); }

bool LearningRecord::persistent() const noexcept { return backend_->persistent(); }

}  // namespace taman
