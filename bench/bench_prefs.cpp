// Costs of the preference store on a real file: a write (one WAL commit, no fsync), a cached read,
// and Save (checkpoint with fsync), alone and after a write as the star wallet does it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/PreferenceStore.hpp"

namespace {

namespace fs = std::filesystem;

class StoreFile {
 public:
  StoreFile()
      : dir_(fs::temp_directory_path() / ("taman-bench-prefs-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    std::string notice;
    store_ = taman::PreferenceStore::Open(dir_ / "prefs.db", &notice);
    if (!notice.empty()) throw std::runtime_error(notice);
    // A store about the size the app keeps.
    for (int i = 0; i < 20; ++i) store_->SetInt("Unlocked Item " + std::to_string(i), i);
    store_->SetFloat("Sfx Volume", 0.75f);
    store_->Save();
  }
  ~StoreFile() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  taman::PreferenceStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<taman::PreferenceStore> store_;
};

void BM_SetInt(benchmark::State& state) {
  StoreFile store;
  int value = 0;
  for (auto _ : state) (*store).SetInt("Total Star Collected", ++value);
}
BENCHMARK(BM_SetInt);

void BM_GetFloat(benchmark::State& state) {
  StoreFile store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetFloat("Sfx Volume"));
}
BENCHMARK(BM_GetFloat);

void BM_SaveIdle(benchmark::State& state) {
  StoreFile store;
  for (auto _ : state) (*store).Save();
}
BENCHMARK(BM_SaveIdle);

// The write is part of the timing: the first commit after a checkpoint also syncs a new log
// header, so this is what one "add stars, then save" really costs.
void BM_SetIntThenSave(benchmark::State& state) {
  StoreFile store;
  int value = 0;
  for (auto _ : state) {
    (*store).SetInt("Total Star Collected", ++value);
    (*store).Save();
  }
}
BENCHMARK(BM_SetIntThenSave);

}  // namespace
