#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace orvanta {

// The usage lines of `orvanta-tool results`.
extern const char* const kResultsUsage;

// Runs `orvanta-tool results ARGS...` over the results stored in `dataFolder`.
// Output goes to `out`; an error is one line "error: ..." on `err` (exit 1), a
// call that does not fit the usage prints the usage there (exit 2).
int runResultsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
                      std::ostream& out, std::ostream& err);

} // namespace orvanta
