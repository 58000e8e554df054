#include "app/results/stored_item_analysis.h"

#include "app/results/result_database.h"

namespace orvanta {

ItemAnalysis analyseStoredItems(const ResultDatabase& database, const ItemAnalysisOptions& options,
                                const std::function<bool(double)>& progress) {
    std::vector<ResultRecord> rows;
    std::vector<std::int64_t> ids;
    ResultFilter filter;
    filter.examTitle = options.examTitle;
    database.forEach(filter, false, [&](StoredResult&& row) {
        ids.push_back(row.id);
        rows.push_back(std::move(row.record));
        return true;
    });
    std::string details;
    return analyseItems(
        rows, options,
        [&](std::size_t index) {
            details = database.details(ids[index]);
            return std::string_view(details);
        },
        progress);
}

} // namespace orvanta
