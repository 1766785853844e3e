/*
 * Drops the milliseconds, splits the seconds into calendar fields in the chosen zone and has
 * strftime write them into a fixed buffer.
 */
#include "shell/TimeText.hpp"

#include <ctime>

namespace taman {

std::string FormatUnixMs(std::int64_t unixMs, const char* format, TimeZone zone) {
  const std::time_t t = static_cast<std::time_t>(unixMs / 1000);
  std::tm tm{};
  if (zone == TimeZone::local)
    localtime_r(&t, &tm);
  else
    gmtime_r(&t, &tm);
  char buf[64];
  return std::strftime(buf, sizeof buf, format, &tm) ? std::string(buf) : std::string();
}

}  // namespace taman
