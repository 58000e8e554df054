/*
 * Carries result records from older stores into the ResultDatabase. One source is the list once
 * kept in the preferences; the other is single records left in "results.unstored-N.json" files.
 * Each mover first asks hasMoved about the exact source text, then stores the records through
 * insertMoved. insertMoved notes that text in the same transaction. A run cut short at any point
 * is finished by the next without storing a record twice. Backups and unstored files are written
 * atomically, readable by their owner only.
 */
#include "app/results/result_move.h"

#include "app/model/result_store.h"
#include "app/platform/atomic_file.h"
#include "app/platform/preferences_store.h"
#include "app/results/result_database.h"
#include "app/text/json_writer.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace orvanta {

namespace {

bool holds(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    // Sizes are compared first, so a file of another length is rejected without being read; an
    // error reading the size also rejects it.
    if (std::filesystem::file_size(file, error) != text.size() || error) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // Reading to the end sets eof, which still counts as a full read; any other stream failure
    // rejects the file.
    return in.good() || in.eof() ? content == text : false;
}

// The backup holding `text`: one an interrupted earlier move already wrote, else
// a new one under the first free number.
std::optional<std::filesystem::path> keepBackup(const std::filesystem::path& folder,
                                                const std::string& text) {
    // Numbers are tried from 1 upward. A free one gets a new backup, one already holding the same
    // text is reused, and one holding anything else is passed over. An error checking existence or
    // writing gives none.
    for (int n = 1;; ++n) {
        const std::filesystem::path file =
            folder / ("preferences.results-backup-" + std::to_string(n) + ".json");
        std::error_code error;
        if (!std::filesystem::exists(file, error)) {
            if (error || !writeFileAtomically(file, text, FileAccess::OwnerOnly)) {
                return std::nullopt;
            }
            return file;
        }
        if (holds(file, text)) {
            return file;
        }
    }
}

} // namespace

ResultMove moveStoredResults(PreferencesStore& preferences, ResultDatabase& database,
                             const std::filesystem::path& folder) {
    ResultMove out;
    const std::optional<std::string> text = preferences.getString(ResultStore::kKey);
    // No stored text means nothing to move, and the result reports no failure.
    if (!text) {
        return out;
    }
    if (database.hasMoved(*text)) {
        // Moved before the key could be removed.
        out.failed = !preferences.remove(ResultStore::kKey);
        return out;
    }
    // The backup is written before the database, so when it cannot be made nothing is moved and
    // the key stays for the next start.
    const std::optional<std::filesystem::path> backup = keepBackup(folder, *text);
    if (!backup) {
        out.failed = true;
        return out;
    }
    out.backup = backup;
    const std::optional<std::vector<ResultRecord>> records = ResultStore::parse(*text);
    out.unreadable = !records;
    // Unreadable text still goes through insertMoved with no records, so the text is noted as
    // moved and its key removed; the backup keeps it.
    if (!database.insertMoved(records.value_or(std::vector<ResultRecord>{}), *text)) {
        out.failed = true;
        return out;
    }
    out.moved = records ? records->size() : 0;
    // The records are stored by now; a failed removal only leaves the key for the hasMoved branch
    // next time.
    out.failed = !preferences.remove(ResultStore::kKey);
    return out;
}

namespace {

constexpr std::string_view kUnstoredPrefix = "results.unstored-";

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::optional<std::filesystem::path> keepUnstoredResult(const ResultRecord& record,
                                                        const std::filesystem::path& folder) {
    // The record is wrapped in a one-element list, the shape ResultStore::parse reads back in
    // moveUnstoredResults.
    Json list = Json::array();
    list.push_back(record.toJson());
    const std::string text = toJsonText(list, JsonStyle::Compact);
    // The first name from 1 to 99999 that neither exists nor gives an error is used. A failed
    // write there gives none without trying further numbers, and running out of numbers gives none
    // too.
    for (int n = 1; n < 100000; ++n) {
        const std::filesystem::path file =
            folder / (std::string(kUnstoredPrefix) + std::to_string(n) + ".json");
        std::error_code error;
        if (!std::filesystem::exists(file, error) && !error) {
            if (writeFileAtomically(file, text, FileAccess::OwnerOnly)) {
                return file;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::size_t moveUnstoredResults(ResultDatabase& database, const std::filesystem::path& folder) {
    std::size_t moved = 0;
    std::error_code error;
    // With `error` passed, an unreadable folder yields no entries, so the result is then 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kUnstoredPrefix) || !name.ends_with(".json")) {
            continue;
        }
        const std::string text = fileText(entry.path());
        const std::optional<std::vector<ResultRecord>> records = ResultStore::parse(text);
        if (!records) {
            continue; // not ours to judge; left for the user
        }
        // Stored and noted in one transaction, so a file left by an interruption
        // is only removed the next time.
        const bool already = database.hasMoved(text);
        // A file already noted is removed without counting its records again, and a failed insert
        // leaves the file for the next start. A failed removal is ignored, as hasMoved will route
        // the file here again.
        if (already || database.insertMoved(*records, text)) {
            moved += already ? 0 : records->size();
            std::filesystem::remove(entry.path(), error);
        }
    }
    return moved;
}

} // namespace orvanta
