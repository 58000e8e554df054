#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace orvanta {

class PreferencesStore;
struct ResultRecord;
class ResultDatabase;

// What moving the results of the preferences store into the database did.
struct ResultMove {
    std::size_t moved = 0;
    // The file the stored text is kept in.
    std::optional<std::filesystem::path> backup;
    // The stored text was no list of results: nothing was moved, the text is
    // kept in `backup`.
    bool unreadable = false;
    // The move could not be finished; the preferences still hold the records and
    // the next start tries again.
    bool failed = false;
};

// Moves the records that earlier versions kept under "results" in the
// preferences into the database, once. Every step can be interrupted: the text
// is first copied to "preferences.results-backup-N.json" in `folder`, then the
// records go into the database in one transaction that also notes the text, and
// only then is the key removed. A start after an interruption finds the text
// either not moved (and moves it) or noted (and only removes the key), so no
// record is lost or stored twice.
ResultMove moveStoredResults(PreferencesStore& preferences, ResultDatabase& database,
                             const std::filesystem::path& folder);

// Keeps a record the database could not take in a file of its own beside it,
// "results.unstored-N.json" (a list of one record, readable by its owner only),
// for the next start to move in. The file, or none when it could not be written.
std::optional<std::filesystem::path> keepUnstoredResult(const ResultRecord& record,
                                                        const std::filesystem::path& folder);

// Moves the records of every such file in `folder` into the database and removes
// the file; gives how many records were moved.
std::size_t moveUnstoredResults(ResultDatabase& database, const std::filesystem::path& folder);

} // namespace orvanta
