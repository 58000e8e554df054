/*
 * Tests the SQLite-backed result database. It covers keeping every record field across a reopen,
 * newest-first paging with user and exam filters, and hiding results in numbered batches that can
 * be undone or purged. It also covers refusing files that are foreign or carry a newer schema,
 * reporting Busy while another connection holds the write lock, and the one-time move into the
 * database of a result list kept as JSON text in preferences. Helpers build records with fixed
 * score fields and open results.sqlite in a temporary folder. The move fixture writes a list under
 * ResultStore::kKey before each call to moveStoredResults.
 */
#include "app/model/result_store.h"
#include "app/results/result_database.h"
#include "app/results/result_move.h"
#include "tests/support/in_memory_preferences_store.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sqlite3.h>

namespace orvanta {
namespace {

using test_support::TempFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every record shares the exam title and a 1 of 2, 50 percent score, so tests tell rows apart by
// username, timestamp and details.
ResultRecord attempt(std::string user, std::string stamp, std::string details = "Q1 correct") {
    ResultRecord r;
    r.username = std::move(user);
    r.examTitle = "Networking";
    r.score = 1;
    r.total = 2;
    r.percent = 50;
    r.timestamp = std::move(stamp);
    r.details = std::move(details);
    return r;
}

// A reported problem fails the test with its detail text, but the database pointer is still
// returned and may then be null.
std::unique_ptr<ResultDatabase> openIn(const TempFolder& folder) {
    ResultDatabase::Opened opened = ResultDatabase::open(folder.path() / "results.sqlite");
    EXPECT_EQ(opened.problem, ResultDatabaseProblem::None) << opened.detail;
    return std::move(opened.database);
}

// Reduces rows to their usernames so ElementsAre can check their order.
std::vector<std::string> users(const std::vector<StoredResult>& rows) {
    std::vector<std::string> names;
    for (const StoredResult& row : rows) {
        names.push_back(row.record.username);
    }
    return names;
}

// Reads the file raw, so a test can compare its contents byte for byte before and after an open.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ResultDatabase, KeepsEveryFieldAndDetailsTextExactlyAcrossAReopen) {
    TempFolder folder;
    ResultRecord full = attempt("ann", "2026-01-02 10:00:00");
    full.passed = true;
    full.candidate = "Ann Lee";
    full.flagged = {2, 5};
    full.questionNumbers = {3, 1, 2};
    // Blank lines, a line of spaces and a trailing line feed are the record's own.
    const std::vector<std::string> detailTexts = {
        "", "\n", "{\"number\":1}", "a\n\nb", "x\n", "  \nline with ünïcode ✓", "\n\n"};
    // Ids are kept in insert order: ids[0] is the full record and ids[i + 1] the one holding
    // detailTexts[i].
    std::vector<std::int64_t> ids;
    {
        auto db = openIn(folder);
        ids.push_back(*db->insert(full));
        for (const std::string& details : detailTexts) {
            ids.push_back(*db->insert(attempt("bob", "2026-01-03 10:00:00", details)));
        }
    }
    // The first connection was destroyed at the brace above, so these reads go through a fresh
    // connection to the file.
    auto db = openIn(folder);
    EXPECT_EQ(db->record(ids[0]), full);
    for (std::size_t i = 0; i < detailTexts.size(); ++i) {
        EXPECT_EQ(db->record(ids[i + 1])->details, detailTexts[i]) << i;
    }
    // An id that was never inserted yields an empty optional rather than a default record.
    EXPECT_FALSE(db->record(9999).has_value());
    // Only the owner may read and write the file; every group and other permission bit must be
    // clear.
    EXPECT_EQ(std::filesystem::status(folder.path() / "results.sqlite").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(ResultDatabase, ListsNewestFirstByPageAndByUserOrExam) {
    TempFolder folder;
    auto db = openIn(folder);
    // All six rows share one timestamp, and the pages below expect newest-first to follow
    // insertion, the latest inserted first.
    for (const char* user : {"ann", "bob", "ann", "cid", "ann"}) {
        db->insert(attempt(user, "2026-01-01 09:00:00"));
    }
    ResultRecord other = attempt("bob", "2026-01-01 09:00:00");
    other.examTitle = "Security";
    other.candidate = "Bob B";
    db->insert(other);

    EXPECT_EQ(db->count(), 6);
    // Offset 0 with limit 3 gives the Security bob, then the fifth and fourth inserts. Offset 3
    // with limit 10 returns the remaining three.
    EXPECT_THAT(users(db->newest({}, 0, 3)), ElementsAre("bob", "ann", "cid"));
    EXPECT_THAT(users(db->newest({}, 3, 10)), ElementsAre("ann", "bob", "ann"));
    EXPECT_EQ(db->count(ResultFilter{"ann", std::nullopt}), 3);
    // ann has three rows, so offset 2 leaves one even with a limit of 5.
    EXPECT_EQ(db->newest(ResultFilter{"ann", std::nullopt}, 2, 5).size(), 1U);
    EXPECT_EQ(db->count(ResultFilter{std::nullopt, "Security"}), 1);
    EXPECT_EQ(db->count(ResultFilter{"ann", "Security"}), 0);
    // Security, from the last insert, is listed before Networking.
    EXPECT_THAT(db->examTitles(), ElementsAre("Security", "Networking"));
    EXPECT_EQ(db->lastCandidateName("bob"), "Bob B");
    // None of ann's rows set a candidate, so the lookup gives an empty string.
    EXPECT_EQ(db->lastCandidateName("ann"), "");
    // Rows of a page carry no details unless asked; forEach goes through all.
    EXPECT_EQ(db->newest({}, 0, 1)[0].record.details, "");
    EXPECT_EQ(db->newest({}, 0, 1, true)[0].record.details, "Q1 correct");
    std::vector<std::string> seen;
    // With the details flag set, each visited row carries its details text, and all three of ann's
    // rows are visited.
    db->forEach(ResultFilter{"ann", std::nullopt}, true, [&](StoredResult&& row) {
        seen.push_back(row.record.details);
        return true;
    });
    EXPECT_EQ(seen.size(), 3U);
}

TEST(ResultDatabase, HiddenAttemptsComeBackByBatchUntilPurged) {
    TempFolder folder;
    auto db = openIn(folder);
    db->insert(attempt("old", "2025-12-31 23:59:59"));
    db->insert(attempt("undated", "yesterday"));
    db->insert(attempt("new", "2026-01-01 00:00:00"));

    // Only what is dated before the day goes; an undated attempt stays.
    const std::optional<HiddenResults> before = db->hideBefore("2026-01-01");
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->count, 1);
    EXPECT_THAT(users(db->newest({}, 0, 10)), ElementsAre("new", "undated"));
    // A day that does not parse still returns a result, with a count of zero rather than an empty
    // optional.
    EXPECT_EQ(db->hideBefore("not a day")->count, 0);

    const std::optional<HiddenResults> all = db->hideAll();
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->count, 2);
    // Batch numbers grow with each hide, so each hide can be undone on its own.
    EXPECT_GT(all->batch, before->batch);
    EXPECT_EQ(db->count(), 0);

    // Undoing the first removal brings back its attempt only.
    ASSERT_TRUE(db->unhide(before->batch));
    EXPECT_THAT(users(db->newest({}, 0, 10)), ElementsAre("old"));
    // Purging deletes the rows still hidden, those of the second batch. Unhiding that batch
    // afterwards still succeeds but brings nothing back.
    ASSERT_TRUE(db->purgeHidden());
    ASSERT_TRUE(db->unhide(all->batch));
    EXPECT_THAT(users(db->newest({}, 0, 10)), ElementsAre("old"));
    // A batch number is never given out twice, even after a purge.
    EXPECT_GT(db->hideAll()->batch, all->batch);
}

TEST(ResultDatabase, RefusesFilesItCannotOwnAndLeavesThemAsTheyWere) {
    TempFolder folder;
    const auto foreign = folder.path() / "foreign.sqlite";
    const auto newer = folder.path() / "newer.sqlite";
    {
        sqlite3* db = nullptr;
        sqlite3_open(foreign.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        { auto created = ResultDatabase::open(newer); }
        sqlite3_open(newer.c_str(), &db);
        sqlite3_exec(db, "PRAGMA user_version=7", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    struct Case {
        std::filesystem::path file;
        ResultDatabaseProblem problem;
    };
    // The four files are plain text, a header-like prefix followed by filler bytes, a valid SQLite
    // file with an unrelated table, and a file this class created whose user_version was raised to
    // 7.
    const Case cases[] = {
        {folder.write("text.sqlite", std::string(5000, 'x')), ResultDatabaseProblem::NotADatabase},
        {folder.write("header.sqlite",
                      "SQLite format 3" + std::string(1, '\0') + std::string(200, '\xff')),
         ResultDatabaseProblem::NotADatabase},
        {foreign, ResultDatabaseProblem::NotADatabase},
        {newer, ResultDatabaseProblem::NewerVersion},
    };
    for (const Case& c : cases) {
        const std::string before = bytesOf(c.file);
        const ResultDatabase::Opened opened = ResultDatabase::open(c.file);
        EXPECT_EQ(opened.problem, c.problem) << c.file;
        EXPECT_EQ(opened.database, nullptr);
        // Rejecting a file must not write to it: the bytes after the open equal those read before.
        EXPECT_EQ(bytesOf(c.file), before) << c.file;
    }
}

TEST(ResultDatabase, AWriterThatHoldsTheFileMakesAnInsertFailAsBusy) {
    TempFolder folder;
    auto db = openIn(folder);
    // This second connection is used at the end to show that a row written through db is visible
    // to another connection.
    auto other = openIn(folder);
    sqlite3* holder = nullptr;
    const auto file = folder.path() / "results.sqlite";
    sqlite3_open(file.c_str(), &holder);
    // BEGIN IMMEDIATE takes the write lock at once, so the insert below cannot begin its own
    // write.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // With a 50 ms timeout the insert gives up quickly, returns no id and records Busy as the last
    // problem.
    db->setBusyTimeout(std::chrono::milliseconds(50));
    EXPECT_FALSE(db->insert(attempt("ann", "2026-01-01 09:00:00")).has_value());
    EXPECT_EQ(db->lastProblem(), ResultDatabaseProblem::Busy);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Free again, the same connection stores, and another one reads it.
    EXPECT_TRUE(db->insert(attempt("ann", "2026-01-01 09:00:00")).has_value());
    EXPECT_EQ(other->count(), 1);
}

TEST(ResultDatabase, DeletingOldResultsTakesOnlyDatedAttemptsBeforeTheDay) {
    TempFolder folder;
    auto db = openIn(folder);
    // The stamps are listed oldest first. With the cutoff day 2026-05-31 only old and day before
    // should be hidden; text that is no date, an empty stamp and the day itself stay.
    const std::vector<std::pair<std::string, std::string>> oldestFirst = {
        {"old", "2024-01-02 10:00:00"},        {"not a date", "yesterday"},
        {"day before", "2026-05-30 23:59:59"}, {"undated", ""},
        {"that day", "2026-05-31 00:00:00"},   {"new", "2026-06-01 08:00:00"}};
    for (const auto& [title, stamp] : oldestFirst) {
        db->insert(attempt(title, stamp));
    }
    // A day that is no date removes nothing.
    EXPECT_EQ(db->hideBefore("31.05.2026")->count, 0);
    const std::optional<HiddenResults> removed = db->hideBefore("2026-05-31");
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->count, 2);
    EXPECT_THAT(users(db->newest({}, 0, 10)),
                ElementsAre("new", "that day", "undated", "not a date"));
    // Undo puts them back in their places.
    db->unhide(removed->batch);
    // Restored rows take the places their insert order gives them, the reverse of oldestFirst,
    // among the rows that stayed.
    EXPECT_THAT(users(db->newest({}, 0, 10)),
                ElementsAre("new", "that day", "undated", "day before", "not a date", "old"));
}

TEST(ResultDatabase, UndoingAClearBringsTheListBackBehindNewerRecords) {
    TempFolder folder;
    auto db = openIn(folder);
    for (const char* user : {"c", "b", "a"}) {
        db->insert(attempt(user, "2026-01-01 09:00:00"));
    }
    const std::optional<HiddenResults> cleared = db->hideAll();
    ASSERT_TRUE(cleared.has_value());
    db->insert(attempt("new", "2026-01-02 09:00:00"));
    EXPECT_THAT(users(db->newest({}, 0, 10)), ElementsAre("new"));
    db->unhide(cleared->batch);
    // The cleared rows come back after the newer insert, still in reverse insertion order, so undo
    // does not move them ahead of records added since.
    EXPECT_THAT(users(db->newest({}, 0, 10)), ElementsAre("new", "a", "b", "c"));
}

// Each test gets a fresh folder, an in-memory preferences store and a database in that folder. db
// is declared after folder, so the folder exists before openIn runs.
struct MoveFixture : ::testing::Test {
    TempFolder folder;
    InMemoryPreferencesStore preferences;
    std::unique_ptr<ResultDatabase> db = openIn(folder);

    // Writes the records, newest first, as one JSON array under the preferences key and returns
    // that exact text for comparison with the backup.
    std::string storeList(const std::vector<ResultRecord>& newestFirst) {
        Json array = Json::array();
        for (const ResultRecord& r : newestFirst) {
            array.push_back(r.toJson());
        }
        const std::string text = array.dump();
        preferences.setString(ResultStore::kKey, text);
        return text;
    }
};

TEST_F(MoveFixture, MovesTheListOnceInItsOrderAndKeepsTheTextAsABackup) {
    const std::string text = storeList(
        {attempt("new", "2026-01-02 00:00:00"), attempt("old", "2026-01-01 00:00:00", "a\n\nb")});
    // The move inserts the records, writes the original text to the first numbered backup file and
    // removes the key.
    const ResultMove move = moveStoredResults(preferences, *db, folder.path());
    EXPECT_EQ(move.moved, 2U);
    EXPECT_FALSE(move.failed);
    ASSERT_TRUE(move.backup.has_value());
    EXPECT_EQ(move.backup->filename(), "preferences.results-backup-1.json");
    EXPECT_EQ(bytesOf(*move.backup), text);
    EXPECT_FALSE(preferences.getString(ResultStore::kKey).has_value());
    // Rows keep the list's order and its details text, blank lines included.
    const std::vector<StoredResult> rows = db->newest({}, 0, 10, true);
    EXPECT_THAT(users(rows), ElementsAre("new", "old"));
    EXPECT_EQ(rows[1].record.details, "a\n\nb");

    // Nothing left to move the next time.
    const ResultMove again = moveStoredResults(preferences, *db, folder.path());
    EXPECT_EQ(again.moved, 0U);
    EXPECT_FALSE(again.backup.has_value());
    EXPECT_EQ(db->count(), 2);
}

TEST_F(MoveFixture, AMoveInterruptedBeforeTheKeyWentIsNotStoredTwice) {
    const std::string text = storeList({attempt("ann", "2026-01-02 00:00:00")});
    // As if the last start stored the records and was stopped before removing the key.
    ASSERT_TRUE(db->insertMoved(*ResultStore::parse(text), text));
    folder.write("preferences.results-backup-1.json", text);

    const ResultMove move = moveStoredResults(preferences, *db, folder.path());
    EXPECT_EQ(move.moved, 0U);
    EXPECT_FALSE(move.failed);
    EXPECT_EQ(db->count(), 1);
    EXPECT_FALSE(preferences.getString(ResultStore::kKey).has_value());
    // The existing backup with equal text is reused, so no second backup is written.
    EXPECT_THAT(folder.names(),
                ::testing::Not(::testing::Contains("preferences.results-backup-2.json")));
}

TEST_F(MoveFixture, AnUnreadableListIsKeptAsideAndAnEqualBackupIsReused) {
    // Backup 1 holds other text, so the unreadable value goes to the next free number, 2.
    folder.write("preferences.results-backup-1.json", "something else");
    preferences.setString(ResultStore::kKey, "{not a list");
    const ResultMove move = moveStoredResults(preferences, *db, folder.path());
    EXPECT_TRUE(move.unreadable);
    EXPECT_EQ(move.moved, 0U);
    ASSERT_TRUE(move.backup.has_value());
    EXPECT_EQ(move.backup->filename(), "preferences.results-backup-2.json");
    EXPECT_EQ(bytesOf(*move.backup), "{not a list");
    EXPECT_FALSE(preferences.getString(ResultStore::kKey).has_value());

    // A database that cannot take the records leaves the key for the next start,
    // and that start keeps the same backup rather than writing another.
    const std::string text = storeList({attempt("ann", "2026-01-02 00:00:00")});
    folder.write("preferences.results-backup-3.json", text);
    // The writable connection is dropped first. The file then loses its write bit and is reopened
    // with open's second argument set to true, so inserting the moved records fails.
    db.reset();
    std::filesystem::permissions(folder.path() / "results.sqlite",
                                 std::filesystem::perms::owner_read);
    auto readOnly = ResultDatabase::open(folder.path() / "results.sqlite", true);
    ASSERT_NE(readOnly.database, nullptr);
    const ResultMove failed = moveStoredResults(preferences, *readOnly.database, folder.path());
    EXPECT_TRUE(failed.failed);
    // Backup 3 already holds the same text as the key, so the failed move names it instead of
    // writing a fourth. The key stays for the next start.
    EXPECT_EQ(failed.backup->filename(), "preferences.results-backup-3.json");
    EXPECT_EQ(preferences.getString(ResultStore::kKey), text);
}

} // namespace
} // namespace orvanta
