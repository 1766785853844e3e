#include "shell/ChildSession.hpp"

#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

namespace {

ChildSession* g_active = nullptr;

// What the world holds: every read and write goes to the store of the child playing now.
class ChildStore final : public PreferenceStore {
 public:
  explicit ChildStore(std::shared_ptr<PreferenceStore> target) : target_(std::move(target)) {}
  [[nodiscard]] bool HasKey(std::string_view key) const override { return target_->HasKey(key); }
  [[nodiscard]] int GetInt(std::string_view key) const override { return target_->GetInt(key); }
  [[nodiscard]] float GetFloat(std::string_view key) const override {
    return target_->GetFloat(key);
  }
  [[nodiscard]] std::string GetString(std::string_view key) const override {
    return target_->GetString(key);
  }
  void SetInt(std::string_view key, int value) override { target_->SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { target_->SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    target_->SetString(key, value);
  }
  void Save() override { target_->Save(); }

 private:
  // Shared, so a world that outlives its session still has a store to write to.
  std::shared_ptr<PreferenceStore> target_;
};

}  // namespace

ChildSession::ChildSession(std::unique_ptr<Profiles> profiles) : profiles_(std::move(profiles)) {}

ChildSession::~ChildSession() {
  if (g_active == this) g_active = nullptr;
}

ChildSession* ChildSession::Active() noexcept { return g_active; }

void ChildSession::MakeActive() noexcept { g_active = this; }

void ChildSession::SetOnChildChanged(std::function<void(int)> listener) {
  onChildChanged_ = std::move(listener);
}

std::shared_ptr<PreferenceStore> ChildSession::StoreOf(int id, World& world) {
  auto& store = stores_[id];
  if (!store) {
    const auto file = profiles_->PrefsFileOf(id);
    std::string notice;
    store = file.empty() ? PreferenceStore::InMemory() : PreferenceStore::Open(file, &notice);
    if (!notice.empty()) world.log().Write(notice);
    // The sound service set itself up once, from the first store; a child new to the device
    // starts with the sound settings in use, not with a volume of 0.
    if (!store->HasKey(kFirstTime.name) && openId_ != 0) {
      const PreferenceStore& now = world.prefs();
      if (now.HasKey(kFirstTime.name)) {
        Set(*store, kFirstTime, 1);
        for (const FloatKey& key : {kMusicVolume, kSfxVolume}) Set(*store, key, Get(now, key));
        for (const IntKey& key : {kMusicStatus, kSfxStatus}) Set(*store, key, Get(now, key));
      }
    }
  }
  return store;
}

void ChildSession::Apply(World& world) {
  const int id = profiles_->currentId();
  world.SetPrefs(std::make_unique<ChildStore>(StoreOf(id, world)));
  // Saves still waiting belong to the child before: they go to that child's folder first.
  PaintingStore::Shared().Flush();
  PaintingStore::Shared().SetFolder(profiles_->PaintingsFolderOf(id));
  openId_ = id;
  if (onChildChanged_) onChildChanged_(id);
}

void ChildSession::Begin(World& world) { Apply(world); }

bool ChildSession::Switch(World& world, int id, std::string* reason) {
  if (id == openId_ && profiles_->currentId() == id) return true;
  const Profiles::Result r = profiles_->SetCurrent(id);
  if (!r.ok) {
    if (reason) *reason = r.reason;
    return false;
  }
  Apply(world);
  return true;
}

Profiles::Result ChildSession::Remove(World& world, int id) {
  if (!profiles_->Find(id) || profiles_->size() == 1) return profiles_->Remove(id);
  if (id == openId_) {
    int other = 0;
    for (const auto& child : profiles_->children())
      if (child.id != id) {
        other = child.id;
        break;
      }
    Switch(world, other);
  }
  // Its paintings may still be saving, and its store must be closed before its files go.
  PaintingStore::Shared().Flush();
  stores_.erase(id);
  return profiles_->Remove(id);
}

}  // namespace taman
