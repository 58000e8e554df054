#include "app/document/exam_document.h"
#include "app/model/exam_draft_store.h"
#include "app/shell/draft_saver.h"
#include "tests/support/temp_folder.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

Exam titled(std::string title) {
    Exam exam;
    exam.title = std::move(title);
    return exam;
}

// The draft holds the version that was current when its save began, taken on
// the UI thread without waiting for anything; a change made meanwhile goes
// into the next draft.
TEST(DraftSaverTest, WritesTheVersionOfWhenTheSaveBeganAndTheNextChangeAfterIt) {
    const test_support::TempFolder folder;
    ExamDraftStore store(folder.path() / "draft.exam");
    ExamDocument document(titled("First"));

    std::vector<std::thread::id> askedOn;
    DraftSaver saver(
        store,
        [&] {
            askedOn.push_back(std::this_thread::get_id());
            return document.snapshot();
        },
        nullptr, 200ms);
    QSignalSpy saved(&saver, &DraftSaver::saved);

    saver.changed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !askedOn.empty(); }, 5000));
    document.rename("Second");
    saver.changed();
    ASSERT_TRUE(saved.wait(5000));
    EXPECT_TRUE(saved.at(0).at(0).toBool());
    EXPECT_EQ(store.load().exam->title, "First");

    ASSERT_TRUE(saved.count() > 1 || saved.wait(5000));
    EXPECT_EQ(store.load().exam->title, "Second");
    EXPECT_FALSE(saver.pending());
    for (const std::thread::id& thread : askedOn) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

// Leaving writes what is not on disk yet, at once, on the calling thread.
TEST(DraftSaverTest, FlushWritesThePendingChangeBeforeTheIntervalEnds) {
    const test_support::TempFolder folder;
    ExamDraftStore store(folder.path() / "draft.exam");
    ExamDocument document(titled("Kept"));
    DraftSaver saver(
        store, [&] { return document.snapshot(); }, nullptr, std::chrono::hours(1));
    saver.changed();
    EXPECT_TRUE(saver.pending());
    saver.flush();
    EXPECT_FALSE(saver.pending());
    ASSERT_TRUE(store.load().exam.has_value());
    EXPECT_EQ(store.load().exam->title, "Kept");
}

// The open editor's question is written with the draft, off the UI thread;
// once the editor closes it is removed, at once.
TEST(DraftSaverTest, KeepsTheEditorsQuestionWhileItIsOpenAndRemovesItAfter) {
    const test_support::TempFolder folder;
    ExamDraftStore store(folder.path() / "draft.exam");
    ExamDocument document(titled("Exam"));
    DraftSaver saver(
        store, [&] { return document.snapshot(); }, nullptr, 100ms);
    QSignalSpy saved(&saver, &DraftSaver::saved);

    Question working(QuestionType::Single, "Half");
    std::vector<std::thread::id> askedOn;
    const auto source = [&] {
        askedOn.push_back(std::this_thread::get_id());
        return KeptQuestion{working, std::nullopt, 0};
    };
    saver.keptQuestionChanged(source);
    working.text = "Half-written";
    saver.keptQuestionChanged(source);
    ASSERT_TRUE(saved.wait(5000));
    ASSERT_TRUE(store.loadKeptQuestion().has_value());
    // Asked once, when the save began, for the question as it was then.
    EXPECT_EQ(store.loadKeptQuestion()->working.text, "Half-written");
    EXPECT_EQ(askedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_FALSE(store.load().exam.has_value()) << "an unchanged exam was written";

    saver.keptQuestionChanged(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.loadKeptQuestion().has_value(); }, 5000));

    // Leaving writes it at once, with the exam.
    working.text = "Last words";
    document.rename("Renamed");
    saver.changed();
    saver.keptQuestionChanged(source);
    saver.flush();
    EXPECT_EQ(store.loadKeptQuestion()->working.text, "Last words");
    EXPECT_EQ(store.load().exam->title, "Renamed");
}

} // namespace
} // namespace orvanta
