#include "app/results/stored_item_analysis.h"

#include "app/results/result_database.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace orvanta {

namespace {

// The details of the chosen attempts, read in order by a thread of its own while
// the caller reads the answers out of those before: the database and the
// answers each keep one core busy.
class DetailsAhead {
public:
    DetailsAhead(const ResultDatabase& database, std::vector<std::int64_t> ids)
        : database_(database), ids_(std::move(ids)), reader_([this] { run(); }) {}

    ~DetailsAhead() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        reader_.join();
    }

    // The details of the next attempt in `ids` order.
    std::string next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty(); });
        std::string details = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return details;
    }

private:
    static constexpr std::size_t kAhead = 32;

    void run() {
        for (const std::int64_t id : ids_) {
            std::string details = database_.details(id);
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return ready_.size() < kAhead || stopping_; });
            if (stopping_) {
                return;
            }
            ready_.push_back(std::move(details));
            changed_.notify_all();
        }
    }

    const ResultDatabase& database_;
    const std::vector<std::int64_t> ids_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> ready_;
    bool stopping_ = false;
    std::thread reader_;
};

} // namespace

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
    // Which attempts count is decided from the rows alone; only theirs are read.
    const std::vector<std::size_t> chosen = chosenAttempts(rows, options);
    std::vector<std::int64_t> chosenIds;
    chosenIds.reserve(chosen.size());
    for (const std::size_t index : chosen) {
        chosenIds.push_back(ids[index]);
    }
    DetailsAhead ahead(database, std::move(chosenIds));
    std::string details;
    return analyseItems(
        rows, options,
        [&](std::size_t) {
            details = ahead.next();
            return std::string_view(details);
        },
        progress);
}

} // namespace orvanta
