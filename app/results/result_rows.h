#pragma once

#include "app/results/result_database.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

// The attempts a page lists, newest first, read a page at a time: the list may
// be far longer than what fits in memory.
class ResultRows {
public:
    virtual ~ResultRows() = default;

    virtual std::int64_t count() const = 0;
    // The rows [offset, offset + limit), without their details.
    virtual std::vector<StoredResult> page(std::int64_t offset, std::int64_t limit) const = 0;
    // One listed attempt, details included; none when it is gone.
    virtual std::optional<ResultRecord> record(std::int64_t id) const = 0;
};

// Rows kept in memory, ids being places in the list.
std::shared_ptr<const ResultRows> listedRows(std::vector<ResultRecord> newestFirst);

// The attempts of the database that `filter` covers, counted once now.
std::shared_ptr<const ResultRows> databaseRows(std::shared_ptr<const ResultDatabase> database,
                                               ResultFilter filter);

} // namespace orvanta
