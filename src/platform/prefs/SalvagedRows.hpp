// SalvagedRows: what can still be read from a preference file that failed its checks. A damaged
// page loses the rows on it, not the whole wallet: rows are read in key order up to the first
// error, and a row whose type and value do not agree is skipped. The file itself is not touched;
// the reading happens on a copy (with its write-ahead log), which is removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/MemoryPreferenceStore.hpp"

namespace taman {

[[nodiscard]] std::vector<std::pair<std::string, PrefValue>> SalvagedRows(
    const std::filesystem::path& damaged);

}  // namespace taman
