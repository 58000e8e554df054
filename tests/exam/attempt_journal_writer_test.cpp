#include "app/exam/attempt_journal_store.h"
#include "app/exam/attempt_journal_writer.h"
#include "tests/support/temp_folder.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

AttemptJournal journalAt(std::size_t current) {
    AttemptJournal journal;
    journal.user = "tom";
    journal.attempt.candidate = "Ada";
    journal.attempt.order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    journal.attempt.current = current;
    return journal;
}

std::optional<std::size_t> currentOnDisk(const AttemptJournalStore& store) {
    const AttemptJournalStore::Loaded loaded = store.load("tom", 0, 10);
    return loaded.journal ? std::optional(loaded.journal->attempt.current) : std::nullopt;
}

// A burst of changes goes out as the latest state, in few writes, within the interval.
TEST(AttemptJournalWriterTest, WritesTheLatestStateWithinTheInterval) {
    const test_support::TempFolder folder;
    const AttemptJournalStore store(folder.path() / "attempt.journal.json");
    AttemptJournalWriter writer(store, nullptr, 200ms);
    QSignalSpy saved(&writer, &AttemptJournalWriter::saved);

    const auto started = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < 10; ++i) {
        writer.changed(journalAt(i));
    }
    EXPECT_FALSE(std::filesystem::exists(store.file())) << "nothing is written at once";
    ASSERT_TRUE(saved.wait(5000));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);
    EXPECT_TRUE(saved.at(0).at(0).toBool());
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(currentOnDisk(store), 9u);
    EXPECT_FALSE(writer.pending());
}

// Leaving writes what is not on disk yet; an ended attempt leaves no journal,
// however its last change and the removal meet a write under way.
TEST(AttemptJournalWriterTest, FlushesWhenDestroyedAndRemovesAfterAWriteUnderWay) {
    const test_support::TempFolder folder;
    const AttemptJournalStore store(folder.path() / "attempt.journal.json");
    {
        AttemptJournalWriter writer(store, nullptr, 10s);
        writer.changed(journalAt(4));
        EXPECT_TRUE(writer.pending());
    }
    EXPECT_EQ(currentOnDisk(store), 4u);

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        AttemptJournalWriter writer(store, nullptr, 0ms);
        writer.changed(journalAt(1));
        // Lets the write start on its worker, at a different point each round.
        QTest::qWait(round % 3);
        writer.changed(journalAt(2));
        writer.remove();
        EXPECT_FALSE(writer.pending());
        QTest::qWait(5);
        EXPECT_FALSE(std::filesystem::exists(store.file()));
    }
}

} // namespace
} // namespace orvanta
