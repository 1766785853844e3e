// RecordExport: a child's answers as a CSV file a parent can open in a spreadsheet, written to
// the user's documents folder. One row an answer after a header row: child's name, activity,
// item, right at the first try, seconds to answer, and when (ISO 8601, UTC). Fields holding a
// comma, a quote or a line break are quoted, quotes doubled. The file is written beside its
// final name and renamed into place, so a half-written export never shows up. It goes to the
// documents folder (UserFolder::Documents()).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace taman {

struct Answer;

// 2026-12-25T06:15:49Z
[[nodiscard]] std::string IsoTime(std::int64_t unixMs);
// One CSV field, quoted when it must be.
[[nodiscard]] std::string CsvField(std::string_view value);
// The whole file's text.
[[nodiscard]] std::string AnswersCsv(std::string_view childName,
                                     const std::vector<Answer>& answers);
// taman-<name>-<day>.csv, the name kept to letters, digits and '-'.
[[nodiscard]] std::string ExportFileName(std::string_view childName, std::string_view day);
// Writes `text` to `file` through a temporary beside it; false with `error` set on failure.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string* error);

}  // namespace taman
