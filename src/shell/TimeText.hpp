// Unix milliseconds as text, for the parent's day totals and the record export.
#pragma once

#include <cstdint>
#include <string>

namespace taman {

enum class TimeZone { local, utc };

// `format` is strftime's; a text longer than 63 bytes comes back empty.
[[nodiscard]] std::string FormatUnixMs(std::int64_t unixMs, const char* format, TimeZone zone);

}  // namespace taman
