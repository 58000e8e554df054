#include "app/results/result_archive.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace orvanta {
namespace {

ResultRecord attempt(std::string user) {
    ResultRecord r;
    r.username = std::move(user);
    r.examTitle = "Networking";
    r.timestamp = "2026-01-02 10:00:00";
    r.details = "Q1 correct";
    return r;
}

// Blocks on the asynchronous store by pumping the event loop for up to ten seconds until the
// callback fills outcome. On a timeout it records a test failure and returns a default Stored, so
// callers still get a value.
ResultArchive::Stored storeAndWait(ResultArchive& archive, ResultRecord record) {
    std::optional<ResultArchive::Stored> outcome;
    archive.store(std::move(record), [&](ResultArchive::Stored stored) { outcome = stored; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    return outcome.value_or(ResultArchive::Stored{});
}

// Another program holds the database the whole run: the run stores into a
// stand-in, keeps every result in a file beside the database as well, and the
// next start stores those files' results in the database.
TEST(ResultArchive, AResultTakenWhileTheDatabaseIsHeldReachesItAtTheNextStart) {
    test_support::TempFolder folder;
    const auto file = folder.path() / "results.sqlite";
    { ResultArchive::open(file); }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // Exclusive locking mode plus an open exclusive transaction keeps every other connection from
    // reading or writing until the COMMIT further down.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        ResultArchive::Opened held = ResultArchive::open(file);
        ASSERT_NE(held.archive, nullptr);
        EXPECT_TRUE(held.archive->isStandIn());
        ASSERT_EQ(held.notices.size(), 1u);
        EXPECT_EQ(held.notices.front().toStdString(),
                  "results.sqlite is in use by another program. Results taken now are kept in "
                  "files beside it and stored in it at the next start.");
        const ResultArchive::Stored stored = storeAndWait(*held.archive, attempt("ann"));
        EXPECT_TRUE(stored.stored);
        ASSERT_TRUE(stored.keptIn.has_value());
        EXPECT_EQ(stored.keptIn->filename(), "results.unstored-1.json");
        EXPECT_EQ(held.archive->rows({})->count(), 1);
    }
    // Committing and closing releases the lock; the held archive was already destroyed at the
    // closing brace above.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    ResultArchive::Opened next = ResultArchive::open(file);
    ASSERT_NE(next.archive, nullptr);
    EXPECT_FALSE(next.archive->isStandIn());
    ASSERT_EQ(next.notices.size(), 1u);
    EXPECT_EQ(next.notices.front().toStdString(),
              "Stored 1 results that an earlier run could not store.");
    const auto rows = next.archive->rows({});
    ASSERT_EQ(rows->count(), 1);
    EXPECT_EQ(rows->page(0, 1).front().record.username, "ann");
    // Once its result is in the database the side file is removed, so it is not there to be stored
    // again at a later start.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "results.unstored-1.json"));
}

} // namespace
} // namespace orvanta
