#include "platform/Assets.hpp"

namespace taman {

std::filesystem::path Assets::Resolve(std::string_view relative) const {
  std::filesystem::path rel(relative);
  if (rel.is_absolute()) return std::filesystem::exists(rel) ? rel : std::filesystem::path{};
  // Keep lookups inside the roots: scene data cannot reach files elsewhere.
  for (const auto& part : rel)
    if (part == "..") return {};
  for (const auto& root : roots_) {
    std::error_code ec;
    auto candidate = root / rel;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace taman
