#include "learning/LearningRecord.hpp"

#include <sqlite3.h>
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

#include "platform/Component.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/prefs/MoveAside.hpp"

namespace taman {

namespace fs = std::filesystem;

std::int64_t SystemUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace leitner {

int NextBox(int box, bool firstTry) noexcept {
  if (!firstTry) return 1;
  return std::clamp(box + 1, 1, kKnown);
}

std::int64_t Interval(int box) noexcept {
  constexpr std::int64_t kMinute = 60'000;
  constexpr std::int64_t kDay = 24 * 60 * kMinute;
  // Box 1 comes back within the session; each box after waits some five times longer.
  switch (box) {
    case 1: return 2 * kMinute;
    case 2: return 30 * kMinute;
    case 3: return 1 * kDay;
    case 4: return 4 * kDay;
    case 5: return 21 * kDay;
    default: return 0;
  }
}

}  // namespace leitner

std::string ItemId(std::string_view table, std::string_view id) {
  return std::string(table) + ":" + std::string(id);
}

std::string ItemOfAsset(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  auto endsWith = [](std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
  };
  if (endsWith(folder, "pictures/words")) return name.empty() ? "" : ItemId("kata", name);
  if (endsWith(folder, "pictures/colours")) return name.empty() ? "" : ItemId("warna", name);
  // Narration clips are named <prefix><id> after the table they are made from.
  static constexpr std::pair<std::string_view, std::string_view> kClipPrefixes[] = {
      {"huruf_jawi_", "jawi"}, {"huruf_hijaiyah_", "hijaiyah"}, {"huruf_rumi_", "rumi"},
      {"nombor_", "nombor"},   {"warna_", "warna"},             {"kata_", "kata"}};
  if (folder.find("narration") == std::string_view::npos) return {};
  for (const auto& [prefix, table] : kClipPrefixes)
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
      return ItemId(table, name.substr(prefix.size()));
  return {};
}

bool FollowsProgress(const PreferenceStore& prefs) {
  return prefs.GetInt(kFollowProgressKey) != 0;
}

// Where answers go: an SQLite file, or nowhere (an in-memory record keeps them in its caches).
class LearningRecord::Backend {
 public:
  virtual ~Backend() = default;
  virtual bool persistent() const { return false; }
  virtual bool AddAnswer(const Answer&) { return true; }
  virtual bool AddPlayTime(std::string_view, std::string_view, int) { return true; }
  virtual void LoadAnswers(std::vector<Answer>&) {}
  virtual void LoadPlayTime(std::map<std::string, std::map<std::string, int>, std::less<>>&) {}
};

namespace {

constexpr int kWriteWaitMs = 200;

// Each step takes the tables from the version before it to its own number; a file is brought up
// to the last one when it is opened, inside one transaction.
constexpr const char* kMigrations[] = {
    // 1: answers and play time.
    "CREATE TABLE answers ("
    "  id INTEGER PRIMARY KEY,"
    "  child TEXT NOT NULL,"
    "  activity TEXT NOT NULL,"
    "  item TEXT NOT NULL,"
    "  first_try INTEGER NOT NULL,"
    "  seconds REAL NOT NULL,"
    "  at INTEGER NOT NULL);"
    "CREATE INDEX answers_by_child ON answers (child, id);"
    "CREATE TABLE play_time ("
    "  child TEXT NOT NULL,"
    "  day TEXT NOT NULL,"
    "  seconds INTEGER NOT NULL,"
    "  PRIMARY KEY (child, day)) WITHOUT ROWID;",
};
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

std::string Text(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)))
              : std::string();
}

void BindText(sqlite3_stmt* stmt, int col, std::string_view text) {
  sqlite3_bind_text64(stmt, col, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
}

bool IsBusy(int rc) noexcept {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

class SqliteBackend final : public LearningRecord::Backend {
 public:
  struct Failure {
    bool busy = false;
    bool newer = false;  // written by a later version: to be left alone
    std::string reason;
  };

  static std::unique_ptr<SqliteBackend> TryOpen(const fs::path& path, Failure& failure) {
    std::vector<fs::path> companions;
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path companion = path;
      companion += suffix;
      std::error_code ec;
      if (!fs::exists(companion, ec)) companions.push_back(std::move(companion));
    }
    auto backend = std::unique_ptr<SqliteBackend>(new SqliteBackend(path));
    failure.reason = backend->Prepare(failure);
    if (failure.reason.empty()) return backend;
    backend.reset();
    // A rejected file is moved aside as found: no companions of ours next to it.
    for (const auto& companion : companions) {
      std::error_code ec;
      fs::remove(companion, ec);
    }
    return nullptr;
  }

  ~SqliteBackend() override {
    sqlite3_finalize(insertAnswer_);
    sqlite3_finalize(addPlay_);
    sqlite3_close_v2(db_);
  }

  bool persistent() const override { return true; }

  bool AddAnswer(const Answer& a) override {
    BindText(insertAnswer_, 1, a.child);
    BindText(insertAnswer_, 2, a.activity);
    BindText(insertAnswer_, 3, a.item);
    sqlite3_bind_int(insertAnswer_, 4, a.firstTry ? 1 : 0);
    sqlite3_bind_double(insertAnswer_, 5, a.seconds);
    sqlite3_bind_int64(insertAnswer_, 6, a.when);
    return Step(insertAnswer_, "an answer");
  }

  bool AddPlayTime(std::string_view child, std::string_view day, int seconds) override {
    BindText(addPlay_, 1, child);
    BindText(addPlay_, 2, day);
    sqlite3_bind_int(addPlay_, 3, seconds);
    return Step(addPlay_, "play time");
  }

  void LoadAnswers(std::vector<Answer>& out) override {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT child, activity, item, first_try, seconds, at FROM answers "
                           "ORDER BY id",
                           -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        out.push_back({Text(stmt, 0), Text(stmt, 1), Text(stmt, 2),
                       sqlite3_column_int(stmt, 3) != 0, sqlite3_column_double(stmt, 4),
                       sqlite3_column_int64(stmt, 5)});
      }
    }
    sqlite3_finalize(stmt);
  }

  void LoadPlayTime(
      std::map<std::string, std::map<std::string, int>, std::less<>>& out) override {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT child, day, seconds FROM play_time", -1, &stmt,
                           nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW)
        out[Text(stmt, 0)][Text(stmt, 1)] = sqlite3_column_int(stmt, 2);
    }
    sqlite3_finalize(stmt);
  }

 private:
  explicit SqliteBackend(fs::path path) : path_(std::move(path)) {}

  template <typename Read>
  int QueryOne(const char* sql, Read read) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        read(stmt);
        rc = SQLITE_OK;
      } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(stmt);
    return rc;
  }

  std::string Prepare(Failure& failure) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    auto fail = [&](int code) {
      failure.busy = IsBusy(code);
      return std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db_, "main") == 1) return "it can only be opened read-only";

    std::string check;
    rc = QueryOne("PRAGMA quick_check", [&](sqlite3_stmt* s) { check = Text(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") return "it is damaged: " + check;

    int tables = 0;
    bool hasVersion = false;
    rc = QueryOne(
        "SELECT count(*), sum(name = 'schema_version') FROM sqlite_schema WHERE type = 'table' "
        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
        [&](sqlite3_stmt* s) {
          tables = sqlite3_column_int(s, 0);
          hasVersion = sqlite3_column_int(s, 1) > 0;
        });
    if (rc != SQLITE_OK) return fail(rc);
    if (tables > 0 && !hasVersion) return "it is not a learning record of this app";
    int version = 0;
    if (hasVersion) {
      rc = QueryOne("SELECT max(version) FROM schema_version",
                    [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
      if (rc != SQLITE_OK) return fail(rc);
    }
    if (version > kSchemaVersion) {
      failure.newer = true;
      return "it was written by a later version (schema " + std::to_string(version) + ")";
    }

    std::string mode;
    rc = QueryOne("PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = Text(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    // In WAL a commit reaches the OS without an fsync, so it survives the app being killed.
    rc = sqlite3_exec(db_, mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    if (version < kSchemaVersion) {
      std::string sql = "BEGIN IMMEDIATE;";
      if (!hasVersion) sql += "CREATE TABLE schema_version (version INTEGER NOT NULL);";
      for (int v = version; v < kSchemaVersion; ++v) {
        sql += kMigrations[v];
        sql += "INSERT INTO schema_version (version) VALUES (" + std::to_string(v + 1) + ");";
      }
      sql += "COMMIT;";
      rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        std::string reason = fail(rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return reason;
      }
    }

    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO answers (child, activity, item, first_try, seconds, at) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                            -1, SQLITE_PREPARE_PERSISTENT, &insertAnswer_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO play_time (child, day, seconds) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (child, day) DO UPDATE SET seconds = seconds + ?3",
                            -1, SQLITE_PREPARE_PERSISTENT, &addPlay_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    return {};
  }

  bool Step(sqlite3_stmt* stmt, const char* what) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    if (!complained_) {
      std::fprintf(stderr, "taman: learning record %s: could not store %s (%s); kept in memory\n",
                   path_.c_str(), what, sqlite3_errmsg(db_));
      complained_ = true;
    }
    return false;
  }

  fs::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insertAnswer_ = nullptr;
  sqlite3_stmt* addPlay_ = nullptr;
  bool complained_ = false;
};

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Days since 1970-01-01 of a civil date, and back (Howard Hinnant's algorithm).
long DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

std::string CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04ld-%02u-%02u", y + (m <= 2), m, d);
  return buf;
}

// The record a world's activities use, found by the world; the holder takes it out on the way.
std::unordered_map<const World*, LearningRecord*>& Registry() {
  static std::unordered_map<const World*, LearningRecord*> registry;
  return registry;
}

class RecordHolder final : public Component {
 public:
  RecordHolder(World& world, std::unique_ptr<LearningRecord> record)
      : world_(&world), record_(std::move(record)) {
    Registry()[world_] = record_.get();
  }
  ~RecordHolder() override {
    auto it = Registry().find(world_);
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

std::unique_ptr<LearningRecord> LearningRecord::Open(const fs::path& path, std::string* notice,
                                                     RecordClock clock) {
  auto inMemory = [&](const std::string& why) {
    if (notice) *notice = why + ", so answers are kept in memory only until the app closes.";
    return InMemory(std::move(clock));
  };
  auto opened = [&](std::unique_ptr<SqliteBackend> backend) {
    return std::unique_ptr<LearningRecord>(new LearningRecord(std::move(backend), clock));
  };
  if (notice) notice->clear();

  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec)
    return inMemory("The folder " + Quoted(folder) + " could not be created (" + ec.message() +
                    ")");
  if (std::string why = PreferenceStore::NotAFile(path); !why.empty())
    return inMemory("The learning record " + Quoted(path) + " cannot be used (" + why +
                    ") and was left as it is");
  if (Exists(path) && ::access(path.c_str(), R_OK | W_OK) != 0)
    return inMemory("The learning record " + Quoted(path) + " cannot be read and written (" +
                    std::strerror(errno) + ") and was left as it is");

  SqliteBackend::Failure failure;
  if (auto backend = SqliteBackend::TryOpen(path, failure)) return opened(std::move(backend));
  if (failure.busy || failure.newer)
    return inMemory("The learning record " + Quoted(path) + " cannot be used now (" +
                    failure.reason + ") and was left as it is");
  if (!Exists(path))
    return inMemory("The learning record " + Quoted(path) + " could not be created (" +
                    failure.reason + ")");

  const MoveAsideResult moved = MoveAside(path, "unreadable");
  const std::string unreadable =
      "The learning record " + Quoted(path) + " could not be read (" + failure.reason + ")";
  if (moved.to.empty())
    return inMemory(unreadable + " and could not be moved aside (" + moved.error + ")");
  const std::string movedText = unreadable + " and was moved to " + Quoted(moved.to);
  if (!moved.error.empty()) return inMemory(movedText + ", but " + moved.error);
  SqliteBackend::Failure again;
  if (auto backend = SqliteBackend::TryOpen(path, again)) {
    if (notice) *notice = movedText + "; a fresh record was started in its place.";
    return opened(std::move(backend));
  }
  return inMemory(movedText + ", but no fresh record could be created there (" + again.reason +
                  ")");
}

LearningRecord& LearningRecord::Of(World& world) {
  auto it = Registry().find(&world);
  if (it != Registry().end()) return *it->second;
  // No scene object is made here: tests look at a world's roots, and a record nobody attached
  // has nothing to keep beyond the run.
  static const std::unique_ptr<LearningRecord> unattached = InMemory();
  return *unattached;
}

void LearningRecord::Attach(World& world, std::unique_ptr<LearningRecord> record) {
  SceneObject& holder = world.CreateObject("LearningRecord");
  world.DontDestroyOnLoad(holder);
  holder.AddComponent<RecordHolder>(world, std::move(record));
}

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

bool LearningRecord::Add(Answer answer) {
  if (answer.when == 0) answer.when = Now();
  const bool stored = backend_->AddAnswer(answer);
  BoxState& state = boxes_[answer.child][answer.item];
  state.box = leitner::NextBox(state.box, answer.firstTry);
  state.last = answer.when;
  state.due = answer.when + leitner::Interval(state.box);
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
  auto found = it->second.find(std::string(item));
  return found == it->second.end() ? BoxState{} : found->second;
}

std::vector<Answer> LearningRecord::Answers(std::string_view child) const {
  std::vector<Answer> out;
  for (const Answer& a : answers_)
    if (a.child == child) out.push_back(a);
  return out;
}

void LearningRecord::AddPlayTime(std::string_view child, std::string_view day, int seconds) {
  if (seconds <= 0) return;
  backend_->AddPlayTime(child, day, seconds);
  playSeconds_[std::string(child)][std::string(day)] += seconds;
}

std::vector<PlayDay> LearningRecord::PlayTimeByDay(std::string_view child, int lastNDays,
                                                   std::string_view today) const {
  std::vector<PlayDay> out;
  int y = 0;
  unsigned m = 0, d = 0;
  if (lastNDays <= 0 ||
      std::sscanf(std::string(today).c_str(), "%d-%u-%u", &y, &m, &d) != 3 || m < 1 || m > 12 ||
      d < 1 || d > 31)
    return out;
  const long last = DaysFromCivil(y, m, d);
  auto it = playSeconds_.find(child);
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

LearningRecord::Session& LearningRecord::SessionOf(std::string_view activity) {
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
