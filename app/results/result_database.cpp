/*
 * Wraps one SQLite connection holding results: an attempts row per result, one details row per
 * line of its details text, and a meta table of counters and move markers. open() creates the file
 * if needed and checks the application id, schema version and table count. For a writer it turns
 * on WAL with full sync and creates the schema in one transaction. Every query goes through
 * statement(), which caches prepared statements by SQL text for the life of the connection, and a
 * Reset guard returns each one to a clean state after use. Removal takes two steps: hide() tags
 * rows with a batch number, unhide() clears it, and purgeHidden() deletes tagged rows.
 */
#include "app/results/result_database.h"

#include "app/platform/atomic_file.h"

#include <charconv>
#include <sqlite3.h>
#include <system_error>

namespace orvanta {

namespace {

// "ORVN": tells our files from other SQLite databases.
constexpr int kApplicationId = 1330796110;
// Passed to sqlite3_busy_timeout at open, so a locked database is retried for up to five seconds
// before the caller sees Busy.
constexpr int kBusyMilliseconds = 5000;

// Run only when the file has no tables. hidden is NULL for a visible row and holds a batch number
// once hidden; every index leads with hidden so the visible-row queries can use it. details has no
// ROWID and is keyed by attempt and position.
constexpr const char* kSchema = R"sql(
CREATE TABLE attempts(
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL,
  exam_title TEXT NOT NULL,
  score INTEGER NOT NULL,
  total INTEGER NOT NULL,
  percent INTEGER NOT NULL,
  passed INTEGER NOT NULL,
  timestamp TEXT NOT NULL,
  candidate TEXT NOT NULL,
  flagged TEXT NOT NULL,
  questions TEXT NOT NULL,
  hidden INTEGER);
CREATE TABLE details(
  attempt INTEGER NOT NULL REFERENCES attempts(id),
  position INTEGER NOT NULL,
  line TEXT NOT NULL,
  PRIMARY KEY(attempt, position)) WITHOUT ROWID;
CREATE INDEX attempts_shown ON attempts(hidden, id);
CREATE INDEX attempts_by_user ON attempts(username, hidden, id);
CREATE INDEX attempts_by_exam ON attempts(exam_title, hidden, id);
CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
)sql";

// The column order is fixed by readRow, which reads columns 0 to 10 by index.
constexpr const char* kColumns =
    "id, username, exam_title, score, total, percent, passed, timestamp, candidate, flagged, "
    "questions";

ResultDatabaseProblem problemOf(int code) {
    // Extended result codes keep the primary code in the low byte, so masking maps for example
    // SQLITE_BUSY_SNAPSHOT to Busy; any code not listed becomes CannotOpen.
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return ResultDatabaseProblem::None;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ResultDatabaseProblem::NotADatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ResultDatabaseProblem::Busy;
    case SQLITE_FULL:
        return ResultDatabaseProblem::DiskFull;
    default:
        return ResultDatabaseProblem::CannotOpen;
    }
}

// Comma-joined decimal text: {3, 17} gives "3,17" and an empty list gives an empty string;
// numbersOf reads it back.
std::string numberList(const std::vector<std::int64_t>& numbers) {
    std::string text;
    for (const std::int64_t n : numbers) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(n);
    }
    return text;
}

// Parts that are not a whole int64 are skipped, so "3,,x,17" gives {3, 17}; for "3," the text left
// after the comma is empty and the loop ends with no extra element.
std::vector<std::int64_t> numbersOf(std::string_view text) {
    std::vector<std::int64_t> numbers;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        std::int64_t n = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (error == std::errc() && end == part.data() + part.size()) {
            numbers.push_back(n);
        }
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return numbers;
}

std::string textColumn(sqlite3_stmt* s, int column) {
    // A NULL column gives an empty string; the byte count keeps any embedded NUL bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
    // SQLITE_STATIC tells SQLite not to copy the text, so the bound buffer has to stay alive while
    // the statement is stepped.
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Resets a statement when it goes out of use, so it never holds a read open.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        if (s != nullptr) {
            // Reset ends any read the statement holds open, and clearing the bindings drops
            // pointers to caller text bound with SQLITE_STATIC.
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
};

StoredResult readRow(sqlite3_stmt* s) {
    StoredResult row;
    row.id = sqlite3_column_int64(s, 0);
    ResultRecord& r = row.record;
    r.username = textColumn(s, 1);
    r.examTitle = textColumn(s, 2);
    r.score = sqlite3_column_int64(s, 3);
    r.total = sqlite3_column_int64(s, 4);
    r.percent = sqlite3_column_int64(s, 5);
    r.passed = sqlite3_column_int64(s, 6) != 0;
    r.timestamp = textColumn(s, 7);
    r.candidate = textColumn(s, 8);
    r.flagged = numbersOf(textColumn(s, 9));
    r.questionNumbers = numbersOf(textColumn(s, 10));
    return row;
}

// The WHERE clause of a filter; its values are bound as ?1 (user) and ?2 (exam).
std::string whereOf(const ResultFilter& filter) {
    // Visible rows only; ?1 and ?2 appear only when their filter is set, so each combination of
    // filters gives different SQL text and its own cached statement.
    std::string where = " WHERE hidden IS NULL";
    if (filter.username) {
        where += " AND username = ?1";
    }
    if (filter.examTitle) {
        where += " AND exam_title = ?2";
    }
    return where;
}

void bindFilter(sqlite3_stmt* s, const ResultFilter& filter) {
    if (filter.username) {
        bindText(s, 1, *filter.username);
    }
    if (filter.examTitle) {
        bindText(s, 2, *filter.examTitle);
    }
}

bool startsWithDay(std::string_view text) {
    // Checks only the shape of the first ten characters: dashes at positions 4 and 7 and digits at
    // the other eight; month and day values are not range-checked.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// A text key for the records of an older store: their length and FNV-1a hash.
std::string movedKey(std::string_view sourceKey) {
    // The same source key always gives the same meta key, so hasMoved and insertMoved agree; the
    // length prefix keeps apart two keys of different lengths whose hashes match.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : sourceKey) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return "moved:" + std::to_string(sourceKey.size()) + ":" + std::to_string(hash);
}

} // namespace

ResultDatabase::Opened ResultDatabase::open(const std::filesystem::path& file, bool readOnly) {
    Opened out;
    std::error_code error;
    // A read-only open never creates the file. If exists() reports an error, the file counts as
    // missing and creation is tried.
    if (!readOnly && !std::filesystem::exists(file, error)) {
        // Created empty and private before SQLite writes anything into it; its
        // journal files take the same permissions.
        if (!writeFileAtomically(file, {}, FileAccess::OwnerOnly)) {
            out.problem = ResultDatabaseProblem::CannotOpen;
            out.detail = "the file could not be created";
            return out;
        }
    }
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, SQLite does not create a missing file here. FULLMUTEX serialises
    // use of the connection across threads, and NOFOLLOW refuses a path that is a symbolic link.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;
    const std::u8string name = file.u8string();
    int code = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        out.problem = problemOf(code);
        // sqlite3_open_v2 can hand back a connection even on failure; its message is more specific
        // than the generic code text, and the connection still has to be closed.
        out.detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close(db);
        return out;
    }
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    std::unique_ptr<ResultDatabase> database(new ResultDatabase(db));

    // Steps a single-row statement and reads its first column as an integer; on failure fail()
    // records the problem so the caller can copy it into out.
    const auto pragma = [&](const char* sql, std::int64_t& value) {
        sqlite3_stmt* s = database->statement(sql);
        if (s == nullptr) {
            return false;
        }
        Reset reset{s};
        code = sqlite3_step(s);
        if (code != SQLITE_ROW) {
            database->fail(code);
            return false;
        }
        value = sqlite3_column_int64(s, 0);
        return true;
    };
    std::int64_t application = 0;
    std::int64_t version = 0;
    std::int64_t tables = 0;
    if (!pragma("PRAGMA application_id", application) || !pragma("PRAGMA user_version", version) ||
        !pragma("SELECT count(*) FROM sqlite_master", tables)) {
        out.problem = database->lastProblem();
        out.detail = database->lastError();
        return out;
    }
    // A foreign application id is accepted only in a file with no tables, which the writer then
    // claims by writing its own schema and id; a file with tables and another id is refused.
    if (application != kApplicationId && tables > 0) {
        out.problem = ResultDatabaseProblem::NotADatabase;
        out.detail = "it is some other program's database";
        return out;
    }
    // A higher user_version is refused, so this code never writes into a schema it does not know;
    // the writer below sets version 1 when it creates the schema.
    if (version > kSchemaVersion) {
        out.problem = ResultDatabaseProblem::NewerVersion;
        out.detail = "it was written by a newer version of Orvanta";
        return out;
    }
    // Only the writer sets the journal mode and creates the schema; the reader depends on the
    // writer having done so, which is why an empty file is refused for it.
    if (!readOnly) {
        // Durable at every commit: a result must survive a power cut once stored.
        if (!database->execute("PRAGMA journal_mode=WAL") ||
            !database->execute("PRAGMA synchronous=FULL") ||
            (tables == 0 &&
             (!database->execute("BEGIN IMMEDIATE") || !database->execute(kSchema) ||
              !database->execute("PRAGMA application_id=1330796110") ||
              !database->execute("PRAGMA user_version=1") || !database->execute("COMMIT")))) {
            out.problem = database->lastProblem();
            out.detail = database->lastError();
            return out;
        }
    } else if (tables == 0) {
        out.problem = ResultDatabaseProblem::NotADatabase;
        out.detail = "it holds no results";
        return out;
    }
    out.database = std::move(database);
    return out;
}

ResultDatabase::ResultDatabase(sqlite3* db) : db_(db) {}

// Every cached statement must be finalized before sqlite3_close, otherwise the close fails and the
// connection stays open.
ResultDatabase::~ResultDatabase() {
    for (auto& [sql, s] : statements_) {
        sqlite3_finalize(s);
    }
    sqlite3_close(db_);
}

void ResultDatabase::setBusyTimeout(std::chrono::milliseconds wait) {
    sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
}

// Returns false in every case, so callers can write code == SQLITE_DONE || fail(code); a success
// code passed in is recorded as CannotOpen so that a failure never reads as None.
bool ResultDatabase::fail(int code) {
    lastProblem_ = problemOf(code);
    if (lastProblem_ == ResultDatabaseProblem::None) {
        lastProblem_ = ResultDatabaseProblem::CannotOpen;
    }
    lastError_ = sqlite3_errmsg(db_);
    return false;
}

bool ResultDatabase::execute(const char* sql) {
    char* message = nullptr;
    // sqlite3_exec runs every statement in sql one after another, which lets kSchema create all
    // its tables and indexes in one call.
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (code != SQLITE_OK) {
        fail(code);
        // A failed statement inside a transaction leaves it open: end it, so the
        // next write starts clean.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    }
    return true;
}

// Linear search by exact SQL text; the list gains one entry per distinct text, such as one per
// filter combination from whereOf. A failed prepare records the problem but, unlike execute, does
// not roll anything back.
sqlite3_stmt* ResultDatabase::statement(std::string_view sql) const {
    for (auto& [text, s] : statements_) {
        if (text == sql) {
            return s;
        }
    }
    sqlite3_stmt* s = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (code != SQLITE_OK) {
        lastProblem_ = problemOf(code);
        lastError_ = sqlite3_errmsg(db_);
        return nullptr;
    }
    statements_.emplace_back(std::string(sql), s);
    return s;
}

std::optional<std::int64_t> ResultDatabase::insert(const ResultRecord& r) {
    sqlite3_stmt* attempt = statement(
        "INSERT INTO attempts(username, exam_title, score, total, percent, passed, timestamp, "
        "candidate, flagged, questions) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    sqlite3_stmt* line =
        statement("INSERT INTO details(attempt, position, line) VALUES(?1, ?2, ?3)");
    if (attempt == nullptr || line == nullptr) {
        return std::nullopt;
    }
    // Autocommit off means a caller such as insertMoved already opened a transaction; this insert
    // then joins it and leaves commit and rollback to that caller.
    const bool outer = sqlite3_get_autocommit(db_) != 0;
    if (outer && !execute("BEGIN IMMEDIATE")) {
        return std::nullopt;
    }
    // Rolls back only a transaction this call began; inside an outer transaction the caller does
    // the rollback.
    const auto abandon = [&](int code) -> std::optional<std::int64_t> {
        fail(code);
        if (outer) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return std::nullopt;
    };
    const std::string flagged = numberList(r.flagged);
    const std::string questions = numberList(r.questionNumbers);
    std::int64_t id = 0;
    {
        Reset reset{attempt};
        bindText(attempt, 1, r.username);
        bindText(attempt, 2, r.examTitle);
        sqlite3_bind_int64(attempt, 3, r.score);
        sqlite3_bind_int64(attempt, 4, r.total);
        sqlite3_bind_int64(attempt, 5, r.percent);
        sqlite3_bind_int64(attempt, 6, r.passed ? 1 : 0);
        bindText(attempt, 7, r.timestamp);
        bindText(attempt, 8, r.candidate);
        bindText(attempt, 9, flagged);
        bindText(attempt, 10, questions);
        const int code = sqlite3_step(attempt);
        if (code != SQLITE_DONE) {
            return abandon(code);
        }
        id = sqlite3_last_insert_rowid(db_);
    }
    if (!r.details.empty()) {
        const std::string_view details = r.details;
        std::int64_t position = 0;
        // Each newline starts a new row, numbered from 0: "a\nb\n" gives rows "a", "b" and an
        // empty third, and details() joins them back into the same text. Empty details insert no
        // rows.
        for (std::size_t start = 0;;) {
            const std::size_t end = details.find('\n', start);
            const std::string_view text =
                details.substr(start, end == std::string_view::npos ? end : end - start);
            Reset reset{line};
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int64(line, 2, position++);
            bindText(line, 3, text);
            const int code = sqlite3_step(line);
            if (code != SQLITE_DONE) {
                return abandon(code);
            }
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }
    if (outer && !execute("COMMIT")) {
        return std::nullopt;
    }
    return id;
}

// Tells whether the records of sourceKey were moved before, by the marker insertMoved writes; a
// failed prepare reads as not moved.
bool ResultDatabase::hasMoved(std::string_view sourceKey) const {
    sqlite3_stmt* s = statement("SELECT 1 FROM meta WHERE key = ?1");
    if (s == nullptr) {
        return false;
    }
    Reset reset{s};
    const std::string key = movedKey(sourceKey);
    bindText(s, 1, key);
    return sqlite3_step(s) == SQLITE_ROW;
}

bool ResultDatabase::insertMoved(const std::vector<ResultRecord>& newestFirst,
                                 std::string_view sourceKey) {
    // One transaction covers every record and the marker, so a failure leaves neither behind and
    // the move can be tried again at a later start.
    if (!execute("BEGIN IMMEDIATE")) {
        return false;
    }
    // Oldest first, so that row order is the order they were taken in.
    for (auto r = newestFirst.rbegin(); r != newestFirst.rend(); ++r) {
        if (!insert(*r)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    // OR IGNORE lets a marker that already exists count as success.
    sqlite3_stmt* s = statement("INSERT OR IGNORE INTO meta(key, value) VALUES(?1, 1)");
    if (s == nullptr) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    {
        Reset reset{s};
        const std::string key = movedKey(sourceKey);
        bindText(s, 1, key);
        const int code = sqlite3_step(s);
        if (code != SQLITE_DONE) {
            fail(code);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return execute("COMMIT");
}

std::optional<HiddenResults> ResultDatabase::hide(std::string_view where, std::string_view day) {
    if (!execute("BEGIN IMMEDIATE")) {
        return std::nullopt;
    }
    const auto rollback = [&](int code) -> std::optional<HiddenResults> {
        fail(code);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::nullopt;
    };
    // Batch numbers only grow, so an Undo never brings back a later removal.
    sqlite3_stmt* next =
        statement("INSERT INTO meta(key, value) VALUES('batch', 1) "
                  "ON CONFLICT(key) DO UPDATE SET value = value + 1 RETURNING value");
    if (next == nullptr) {
        return rollback(SQLITE_ERROR);
    }
    HiddenResults hidden;
    {
        Reset reset{next};
        const int code = sqlite3_step(next);
        if (code != SQLITE_ROW) {
            return rollback(code);
        }
        hidden.batch = sqlite3_column_int64(next, 0);
        // Steps the upsert to completion before the Reset guard resets it.
        while (sqlite3_step(next) == SQLITE_ROW) {
        }
    }
    // where is appended after the hidden IS NULL test and must begin with AND; hideAll passes an
    // empty clause and so hides every visible row.
    const std::string sql =
        "UPDATE attempts SET hidden = ?1 WHERE hidden IS NULL" + std::string(where);
    sqlite3_stmt* update = statement(sql);
    if (update == nullptr) {
        return rollback(SQLITE_ERROR);
    }
    {
        Reset reset{update};
        sqlite3_bind_int64(update, 1, hidden.batch);
        // ?2 exists only in the hideBefore clause, so it is bound only when a day is given.
        if (!day.empty()) {
            bindText(update, 2, day);
        }
        const int code = sqlite3_step(update);
        if (code != SQLITE_DONE) {
            return rollback(code);
        }
        // The number of rows this UPDATE hid; it can be 0, and the batch number is used up even
        // then.
        hidden.count = sqlite3_changes64(db_);
    }
    if (!execute("COMMIT")) {
        return std::nullopt;
    }
    return hidden;
}

std::optional<HiddenResults> ResultDatabase::hideAll() {
    return hide("", "");
}

std::optional<HiddenResults> ResultDatabase::hideBefore(std::string_view day) {
    // A day that does not start with a date gives a default HiddenResults without opening a
    // transaction or taking a batch number.
    if (!startsWithDay(day)) {
        return HiddenResults{};
    }
    // Rows whose timestamp does not start with a date are never hidden. The others compare their
    // first ten characters as text, which orders these dashed dates correctly, and only days
    // strictly before day match.
    return hide(" AND timestamp GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'"
                " AND substr(timestamp, 1, 10) < ?2",
                day.substr(0, 10));
}

bool ResultDatabase::unhide(std::int64_t batch) {
    // No explicit transaction: the single UPDATE is atomic by itself, and a batch with no rows
    // still succeeds.
    sqlite3_stmt* s = statement("UPDATE attempts SET hidden = NULL WHERE hidden = ?1");
    if (s == nullptr) {
        return false;
    }
    Reset reset{s};
    sqlite3_bind_int64(s, 1, batch);
    const int code = sqlite3_step(s);
    return code == SQLITE_DONE || fail(code);
}

bool ResultDatabase::purgeHidden() {
    // Details go first because they refer to their attempts; both deletes share one transaction,
    // and execute rolls it back if either fails.
    return execute("BEGIN IMMEDIATE") &&
           execute("DELETE FROM details WHERE attempt IN "
                   "(SELECT id FROM attempts WHERE hidden IS NOT NULL)") &&
           execute("DELETE FROM attempts WHERE hidden IS NOT NULL") && execute("COMMIT");
}

std::int64_t ResultDatabase::count(const ResultFilter& filter) const {
    // Returns 0 both when nothing matches and when the query fails.
    sqlite3_stmt* s = statement("SELECT count(*) FROM attempts" + whereOf(filter));
    if (s == nullptr) {
        return 0;
    }
    Reset reset{s};
    bindFilter(s, filter);
    return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
}

std::string ResultDatabase::details(std::int64_t id) const {
    // Lines are joined in position order with a newline between them, reversing the split in
    // insert.
    sqlite3_stmt* s = statement("SELECT line FROM details WHERE attempt = ?1 ORDER BY position");
    std::string text;
    if (s == nullptr) {
        return text;
    }
    Reset reset{s};
    sqlite3_bind_int64(s, 1, id);
    bool first = true;
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (!first) {
            text += '\n';
        }
        first = false;
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (line != nullptr) {
            text.append(line, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        }
    }
    return text;
}

std::vector<StoredResult> ResultDatabase::newest(const ResultFilter& filter, std::int64_t offset,
                                                 std::int64_t limit, bool withDetails) const {
    std::vector<StoredResult> rows;
    // ?3 and ?4 have fixed numbers whatever filters are set, so bindFilter never collides with
    // them; rows come newest first by id.
    sqlite3_stmt* s = statement(std::string("SELECT ") + kColumns + " FROM attempts" +
                                whereOf(filter) + " ORDER BY id DESC LIMIT ?3 OFFSET ?4");
    if (s == nullptr) {
        return rows;
    }
    {
        Reset reset{s};
        bindFilter(s, filter);
        sqlite3_bind_int64(s, 3, limit);
        sqlite3_bind_int64(s, 4, offset);
        while (sqlite3_step(s) == SQLITE_ROW) {
            rows.push_back(readRow(s));
        }
    }
    // Details are read after the row statement has been reset, with one query per row.
    if (withDetails) {
        for (StoredResult& row : rows) {
            row.record.details = details(row.id);
        }
    }
    return rows;
}

std::optional<ResultRecord> ResultDatabase::record(std::int64_t id) const {
    sqlite3_stmt* s = statement(std::string("SELECT ") + kColumns + " FROM attempts WHERE id = ?1");
    if (s == nullptr) {
        return std::nullopt;
    }
    std::optional<ResultRecord> found;
    {
        Reset reset{s};
        sqlite3_bind_int64(s, 1, id);
        if (sqlite3_step(s) != SQLITE_ROW) {
            return std::nullopt;
        }
        found = readRow(s).record;
    }
    // The row statement is already reset here, so reading details opens no second read on it.
    found->details = details(id);
    return found;
}

void ResultDatabase::forEach(const ResultFilter& filter, bool withDetails,
                             const std::function<bool(StoredResult&&)>& each) const {
    // Pages of rows, so that no read stays open while the caller works.
    constexpr std::int64_t kPage = 512;
    // Keyset paging: each page asks for ids below the last one handed out, so rows inserted or
    // hidden meanwhile do not shift later pages the way OFFSET would.
    std::int64_t below = INT64_MAX;
    for (;;) {
        sqlite3_stmt* s = statement(std::string("SELECT ") + kColumns + " FROM attempts" +
                                    whereOf(filter) + " AND id < ?3 ORDER BY id DESC LIMIT ?4");
        if (s == nullptr) {
            return;
        }
        std::vector<StoredResult> rows;
        {
            Reset reset{s};
            bindFilter(s, filter);
            sqlite3_bind_int64(s, 3, below);
            sqlite3_bind_int64(s, 4, kPage);
            while (sqlite3_step(s) == SQLITE_ROW) {
                rows.push_back(readRow(s));
            }
        }
        for (StoredResult& row : rows) {
            below = row.id;
            if (withDetails) {
                row.record.details = details(row.id);
            }
            // A false return from each stops the walk at once.
            if (!each(std::move(row))) {
                return;
            }
        }
        // A short page is the last one; a full page of 512 leads to one more query, which may come
        // back empty.
        if (rows.size() < static_cast<std::size_t>(kPage)) {
            return;
        }
    }
}

std::vector<std::string> ResultDatabase::examTitles() const {
    std::vector<std::string> titles;
    // Each visible title once, ordered by its most recent attempt.
    sqlite3_stmt* s =
        statement("SELECT exam_title FROM attempts WHERE hidden IS NULL GROUP BY exam_title "
                  "ORDER BY max(id) DESC");
    if (s == nullptr) {
        return titles;
    }
    Reset reset{s};
    while (sqlite3_step(s) == SQLITE_ROW) {
        titles.push_back(textColumn(s, 0));
    }
    return titles;
}

std::string ResultDatabase::lastCandidateName(std::string_view username) const {
    // Attempts with an empty candidate are skipped so the newest name actually given is returned;
    // no match gives an empty string.
    sqlite3_stmt* s =
        statement("SELECT candidate FROM attempts WHERE username = ?1 AND hidden IS NULL "
                  "AND candidate <> '' ORDER BY id DESC LIMIT 1");
    if (s == nullptr) {
        return {};
    }
    Reset reset{s};
    bindText(s, 1, username);
    return sqlite3_step(s) == SQLITE_ROW ? textColumn(s, 0) : std::string();
}

std::string resultDatabaseProblemText(ResultDatabaseProblem problem, const std::string& file) {
    switch (problem) {
    case ResultDatabaseProblem::None:
        return {};
    case ResultDatabaseProblem::NotADatabase:
        return file + " is not a results database this program can read.";
    case ResultDatabaseProblem::NewerVersion:
        return file + " was written by a newer version of Orvanta.";
    case ResultDatabaseProblem::Busy:
        return file + " is in use by another program.";
    case ResultDatabaseProblem::DiskFull:
        return "The disk holding " + file + " is full.";
    case ResultDatabaseProblem::CannotOpen:
        return file + " could not be opened.";
    }
    // Reached only for a value outside the listed enumerators; it gives empty text, as None does.
    return {};
}

} // namespace orvanta
