/*
 * Gives two sources of result rows behind one interface: a list held in memory, whose ids are
 * positions in it, and a database query under a fixed filter. Callers take the count, then read
 * pages of summary rows, and fetch one full record by id when it is to be shown. Both factory
 * functions hand back shared, const objects, so one source can feed several readers.
 */
#include "app/results/result_rows.h"

#include <algorithm>

namespace orvanta {

namespace {

class ListedRows final : public ResultRows {
public:
    explicit ListedRows(std::vector<ResultRecord> records) : records_(std::move(records)) {}

    std::int64_t count() const override { return static_cast<std::int64_t>(records_.size()); }

    // A negative offset starts at 0, and the end is clamped to the list's size. For example, with
    // 10 records, offset 8 and limit 5 give rows 8 and 9. An offset past the end yields an empty
    // page.
    std::vector<StoredResult> page(std::int64_t offset, std::int64_t limit) const override {
        std::vector<StoredResult> rows;
        const std::int64_t end = std::min(count(), offset + limit);
        for (std::int64_t i = std::max<std::int64_t>(offset, 0); i < end; ++i) {
            // The id is the row's position, which record() accepts back. Details are cleared so
            // that a page row carries only the summary, as the interface promises.
            StoredResult row{i, records_[static_cast<std::size_t>(i)]};
            row.record.details.clear();
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::optional<ResultRecord> record(std::int64_t id) const override {
        if (id < 0 || id >= count()) {
            return std::nullopt;
        }
        return records_[static_cast<std::size_t>(id)];
    }

private:
    std::vector<ResultRecord> records_;
};

class DatabaseRows final : public ResultRows {
public:
    // The count is taken once, here. count() keeps reporting this figure even if the database
    // changes afterwards.
    DatabaseRows(std::shared_ptr<const ResultDatabase> database, ResultFilter filter)
        : database_(std::move(database)), filter_(std::move(filter)),
          count_(database_->count(filter_)) {}

    std::int64_t count() const override { return count_; }

    std::vector<StoredResult> page(std::int64_t offset, std::int64_t limit) const override {
        return database_->newest(filter_, offset, limit);
    }

    std::optional<ResultRecord> record(std::int64_t id) const override {
        std::optional<ResultRecord> found = database_->record(id);
        // Only what this list covers, however the id came about.
        if (found && ((filter_.username && found->username != *filter_.username) ||
                      (filter_.examTitle && found->examTitle != *filter_.examTitle))) {
            // A record outside the filter's user or exam reads as gone, just like a missing one.
            return std::nullopt;
        }
        return found;
    }

private:
    std::shared_ptr<const ResultDatabase> database_;
    ResultFilter filter_;
    std::int64_t count_;
};

} // namespace

std::shared_ptr<const ResultRows> listedRows(std::vector<ResultRecord> newestFirst) {
    return std::make_shared<ListedRows>(std::move(newestFirst));
}

std::shared_ptr<const ResultRows> databaseRows(std::shared_ptr<const ResultDatabase> database,
                                               ResultFilter filter) {
    return std::make_shared<DatabaseRows>(std::move(database), std::move(filter));
}

} // namespace orvanta
