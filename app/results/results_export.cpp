/*
 * Streams a filtered CSV export into a sibling file named after the target with .part appended.
 * That file is renamed onto the target only after every chunk has been written without a stream
 * error; on any failure it is removed. Each record from forEach is added and its chunk written at
 * once, so only one record's text is buffered at a time.
 */
#include "app/results/results_export.h"

#include <fstream>
#include <system_error>

namespace orvanta {

std::optional<std::string> exportResultsCsv(const ResultDatabase& database,
                                            const ResultFilter& filter, ResultsCsv::Rows rows,
                                            const std::filesystem::path& target) {
    std::filesystem::path part = target;
    part += ".part";
    std::error_code error;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            return "cannot write " + target.filename().string();
        }
        // Results name people.
        std::filesystem::permissions(
            part, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
        ResultsCsv csv(rows);
        out << csv.take();
        // Details are requested only for the per-answer layout. The callback returns the stream's
        // state, which turns false once a write has failed.
        database.forEach(filter, rows == ResultsCsv::Rows::Answers, [&](StoredResult&& row) {
            csv.add(row.record);
            out << csv.take();
            return bool(out);
        });
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(part, error);
            return "cannot write " + target.filename().string() + " (is the disk full?)";
        }
    }
    // The stream was closed at the end of the block above, so the file is complete before it is
    // renamed.
    std::filesystem::rename(part, target, error);
    if (error) {
        std::filesystem::remove(part, error);
        return "cannot write " + target.filename().string();
    }
    return std::nullopt;
}

} // namespace orvanta
