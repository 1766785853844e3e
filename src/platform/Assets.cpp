#include "platform/Assets.hpp"

namespace taman {

bool Assets::Escapes(std::string_view relative) const {
  const std::filesystem::path rel(relative);
  if (rel.is_absolute()) {
    // An absolute path is taken only when it already lies inside a root.
    const auto normal = rel.lexically_normal();
    for (const auto& root : roots_) {
      const auto inside = normal.lexically_relative(root.lexically_normal());
      if (!inside.empty() && *inside.begin() != ".." && *inside.begin() != ".") return false;
    }
    return true;
  }
  for (const auto& part : rel)
    if (part == "..") return true;
  return false;
}

void Assets::PruneExpired() {
  loadsSincePrune_ = 0;
  std::erase_if(cache_, [](const auto& kv) { return kv.second.expired(); });
}

std::filesystem::path Assets::Resolve(std::string_view relative) const {
  // Keep lookups inside the roots: scene data cannot reach files elsewhere.
  if (Escapes(relative)) return {};
  std::filesystem::path rel(relative);
  if (rel.is_absolute())
    return std::filesystem::is_regular_file(rel) ? rel : std::filesystem::path{};
  for (const auto& root : roots_) {
    std::error_code ec;
    auto candidate = root / rel;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace taman
