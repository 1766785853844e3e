#include "shell/PlayTime.hpp"

#include <algorithm>
#include <cmath>

#include "learning/LearningRecord.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "shell/TimeText.hpp"

namespace taman {

void PlayTimeKeeper::Describe(TypeBuilder<PlayTimeKeeper>& t) {
  t.Field("restScene", &PlayTimeKeeper::restScene);
  t.Field("notCounted", &PlayTimeKeeper::notCounted);
  t.Field("flushSeconds", &PlayTimeKeeper::flushSeconds);
}
TAMAN_REGISTER_COMPONENT(PlayTimeKeeper);

std::string LocalDay(std::int64_t unixMs) {
  return FormatUnixMs(unixMs, "%Y-%m-%d", TimeZone::local);
}

std::string Today(World& world) { return LocalDay(LearningRecord::Of(world).Now()); }

std::string PlayingChild(World& world) { return LearningRecord::Of(world).CurrentChild(); }

int PlayedToday(World& world) {
  const auto days = LearningRecord::Of(world).PlayTimeByDay(PlayingChild(world), 1, Today(world));
  return days.empty() ? 0 : days.back().seconds;
}

bool LimitReached(World& world, double extraSeconds) {
  const int minutes = Get(world.prefs(), kDailyLimitMinutes);
  if (minutes <= 0) return false;
  const std::string today = Today(world);
  if (Get(world.prefs(), kLimitLiftedDay) == today) return false;
  return PlayedToday(world) + extraSeconds + 1e-6 >= minutes * 60.0;
}

PlayTimeKeeper& PlayTimeKeeper::Ensure(World& world) {
  if (auto* kept = world.FindObjectOfType<PlayTimeKeeper>(true)) return *kept;
  SceneObject& o = world.CreateObject("PlayTimeKeeper");
  return o.AddComponent<PlayTimeKeeper>();
}

void PlayTimeKeeper::Awake() { world().DontDestroyOnLoad(object()); }

bool PlayTimeKeeper::Counts(std::string_view scene) const {
  return !scene.empty() &&
         std::find(notCounted.begin(), notCounted.end(), scene) == notCounted.end();
}

void PlayTimeKeeper::Flush() {
  // Whole seconds go to the record; the part of a second stays for the next time.
  const int whole = static_cast<int>(std::floor(pending_));
  if (whole > 0 && !child_.empty() && !day_.empty()) {
    LearningRecord::Of(world()).AddPlayTime(child_, day_, whole);
    pending_ -= whole;
  }
}

void PlayTimeKeeper::Update() {
  World& w = world();
  const std::string& scene = w.scenes().activeSceneName();
  const std::string child = PlayingChild(w);
  // The day's name is worked out again once a second of the record's clock, or when the clock
  // goes back: formatting it every frame was a fifth of an idle frame's step.
  const std::int64_t now = LearningRecord::Of(w).Now();
  if (!todayKnown_ || now < todayAt_ || now - todayAt_ >= 1000) {
    today_ = LocalDay(now);
    todayAt_ = now;
    todayKnown_ = true;
  }
  const std::string& day = today_;
  // Time belongs to the child and the day it was played on.
  if (scene != scene_ || child != child_ || day != day_) {
    Flush();
    if (child != child_ || day != day_) pending_ = 0;
    scene_ = scene;
    child_ = child;
    day_ = day;
  }
  if (!Counts(scene) || w.scenes().loadPending()) return;
  pending_ += w.time().deltaTime;
  if (pending_ >= flushSeconds) Flush();
  if (LimitReached(w, pending_)) {
    Flush();
    w.log().Write("PlayTime: the day's " + std::to_string(Get(w.prefs(), kDailyLimitMinutes)) +
                  " minutes are played; time to rest");
    w.scenes().LoadScene(restScene);
  }
}

void PlayTimeKeeper::OnApplicationPause(bool paused) {
  if (paused) Flush();
}

void PlayTimeKeeper::OnDestroy() { Flush(); }

}  // namespace taman
