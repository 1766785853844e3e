// Assets: finds asset files (scenes, pictures, clips, fonts) under the asset roots and caches what
// was loaded from them. A type T is loadable when it has
//   static std::shared_ptr<T> Load(const std::filesystem::path&, std::string* error);
// Several roots allow build-time generated files (narration, effects) to sit beside the sources.
// The cache does not keep anything alive by itself: what no scene holds any more is freed.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace taman {

class Assets {
 public:
  Assets() = default;
  explicit Assets(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
  void AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
  [[nodiscard]] const std::vector<std::filesystem::path>& roots() const noexcept { return roots_; }

  // The first existing file for a path relative to the roots; empty when none has it, or when
  // the path leads outside them.
  [[nodiscard]] std::filesystem::path Resolve(std::string_view relative) const;
  // True for a path from data that would leave the roots: with "..", or absolute and elsewhere.
  [[nodiscard]] bool Escapes(std::string_view relative) const;

  template <class T>
  [[nodiscard]] std::shared_ptr<const T> Load(std::string_view relative, std::string* error) {
    auto key = std::make_pair(std::type_index(typeid(T)), std::string(relative));
    if (auto it = cache_.find(key); it != cache_.end())
      if (auto live = it->second.lock()) return std::static_pointer_cast<const T>(live);
    if (Escapes(relative)) {
      if (error) *error = "'" + std::string(relative) + "' leads outside the asset folders";
      return nullptr;
    }
    std::filesystem::path file = Resolve(relative);
    if (file.empty()) {
      if (error) *error = "no file '" + std::string(relative) + "' under the asset folders";
      return nullptr;
    }
    std::shared_ptr<const T> loaded = T::Load(file, error);
    if (loaded) {
      if (++loadsSincePrune_ >= kPruneEvery) PruneExpired();
      cache_[key] = loaded;
    }
    return loaded;
  }

 private:
  void PruneExpired();

  static constexpr int kPruneEvery = 256;
  std::vector<std::filesystem::path> roots_;
  // Weak: an asset lives as long as something uses it (the scene, a template, a cache of the
  // front end), so the clips and pictures of scenes left behind are freed, while the objects of
  // one scene still share one copy.
  std::map<std::pair<std::type_index, std::string>, std::weak_ptr<const void>> cache_;
  int loadsSincePrune_ = 0;
};

}  // namespace taman
