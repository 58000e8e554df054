#pragma once

#include "app/model/result_record.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orvanta {

// A stored attempt: its row in the database and the record.
struct StoredResult {
    std::int64_t id = 0;
    ResultRecord record;
};

// Which stored attempts a read covers; unset fields cover everything.
struct ResultFilter {
    std::optional<std::string> username;  // exact
    std::optional<std::string> examTitle; // exact
};

// Why the database could not be opened or written.
enum class ResultDatabaseProblem {
    None,
    NotADatabase, // the file is no SQLite database of results
    NewerVersion, // written by a newer Orvanta
    Busy,         // another program holds it locked
    DiskFull,
    CannotOpen, // any other failure; `detail` says what SQLite said
};

// Attempts hidden by one removal, until they are brought back or purged.
struct HiddenResults {
    std::int64_t batch = 0;
    std::int64_t count = 0;
};

// The results store: one SQLite file in WAL mode, a table of attempts and one of
// their detail lines, read a page at a time. One connection, used by one thread
// at a time; every write is one transaction, so a crash keeps it or loses it whole.
class ResultDatabase {
public:
    static constexpr int kSchemaVersion = 1;
    // Lines that make one attempt: "" has none, otherwise one per line feed + 1.
    static constexpr std::string_view kDetailSeparator = "\n";

    struct Opened {
        std::unique_ptr<ResultDatabase> database; // none when `problem` says why
        ResultDatabaseProblem problem = ResultDatabaseProblem::None;
        std::string detail;
    };

    // Opens the file, creating it (readable by its owner only) and its tables when
    // missing. A file that is not a results database, or is a newer one, is never
    // written to. `readOnly` opens an existing file for reading alone.
    static Opened open(const std::filesystem::path& file, bool readOnly = false);

    ~ResultDatabase();
    ResultDatabase(const ResultDatabase&) = delete;
    ResultDatabase& operator=(const ResultDatabase&) = delete;

    // Stores one attempt; its new id, or none (see lastProblem()).
    std::optional<std::int64_t> insert(const ResultRecord& record);
    // Stores the records of an older store, given newest first, in one transaction
    // together with `sourceKey`, so the same records are never moved twice.
    bool insertMoved(const std::vector<ResultRecord>& newestFirst, std::string_view sourceKey);
    bool hasMoved(std::string_view sourceKey) const;

    // Hides every shown attempt, or those dated before `day` ("YYYY-MM-DD"; an
    // attempt whose timestamp does not begin with a date is kept, as nobody can tell
    // its age). Hidden attempts are out of every read until unhide() brings the
    // batch back or purgeHidden() deletes them.
    std::optional<HiddenResults> hideAll();
    std::optional<HiddenResults> hideBefore(std::string_view day);
    bool unhide(std::int64_t batch);
    bool purgeHidden();

    std::int64_t count(const ResultFilter& filter = {}) const;
    // Newest first; without their details unless asked.
    std::vector<StoredResult> newest(const ResultFilter& filter, std::int64_t offset,
                                     std::int64_t limit, bool withDetails = false) const;
    std::optional<ResultRecord> record(std::int64_t id) const;
    // The details text of one attempt.
    std::string details(std::int64_t id) const;
    // Every matching attempt, newest first, while `each` returns true.
    void forEach(const ResultFilter& filter, bool withDetails,
                 const std::function<bool(StoredResult&&)>& each) const;
    // Titles of the exams with attempts, the most recently taken first.
    std::vector<std::string> examTitles() const;
    // The candidate name of the user's newest attempt that has one.
    std::string lastCandidateName(std::string_view username) const;

    // How long a write waits for another connection's write to end (5 s at first).
    void setBusyTimeout(std::chrono::milliseconds wait);

    ResultDatabaseProblem lastProblem() const { return lastProblem_; }
    const std::string& lastError() const { return lastError_; }

private:
    explicit ResultDatabase(sqlite3* db);
    bool execute(const char* sql);
    bool fail(int code);
    sqlite3_stmt* statement(std::string_view sql) const;
    std::optional<HiddenResults> hide(std::string_view where, std::string_view day);

    sqlite3* db_;
    mutable std::vector<std::pair<std::string, sqlite3_stmt*>> statements_;
    mutable ResultDatabaseProblem lastProblem_ = ResultDatabaseProblem::None;
    mutable std::string lastError_;
};

// The text a user reads for a problem, naming the file.
std::string resultDatabaseProblemText(ResultDatabaseProblem problem, const std::string& file);

} // namespace orvanta
