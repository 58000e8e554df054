#pragma once

#include "app/results/result_database.h"
#include "app/results/results_csv.h"

#include <filesystem>
#include <optional>
#include <string>

namespace orvanta {

// Writes the attempts `filter` covers, newest first, as CSV into `target`,
// readable by its owner only, a page of records at a time. The file appears
// whole or not at all. Gives the reason when it could not be written.
std::optional<std::string> exportResultsCsv(const ResultDatabase& database,
                                            const ResultFilter& filter, ResultsCsv::Rows rows,
                                            const std::filesystem::path& target);

} // namespace orvanta
