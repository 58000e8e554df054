#include "app/model/exam_draft_store.h"
#include "app/shell/draft_saver.h"
#include "app/shell/shell_state.h"
#include "tests/support/temp_folder.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

Exam titled(std::string title) {
    Exam exam;
    exam.title = std::move(title);
    return exam;
}

// The draft is copied on the worker, not on the UI thread, and holds the exam as
// it was when its save began: an edit made meanwhile waits for the copy and goes
// into the next draft.
TEST(DraftSaverTest, CopiesTheExamOnTheWorkerAsItWasWhenTheSaveBegan) {
    const test_support::TempFolder folder;
    ExamDraftStore store(folder.path() / "draft.exam");
    ShellState state(titled("First"));

    std::binary_semaphore letCopy(0);
    std::atomic<bool> held = false;
    std::atomic<bool> copied = false;
    std::thread::id copyingThread;
    DraftSaver saver(store,
                     DraftSaver::ExamSource{[&] {
                                                state.holdExamForCopy();
                                                held = true;
                                            },
                                            [&] {
                                                copyingThread = std::this_thread::get_id();
                                                letCopy.acquire();
                                                Exam copy = state.takeHeldExamCopy();
                                                copied = true;
                                                return copy;
                                            }},
                     nullptr, 10ms);
    QSignalSpy saved(&saver, &DraftSaver::saved);

    saver.changed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 5000));
    // The rename has to wait for the copy, which is let go a little later.
    std::thread release([&] {
        std::this_thread::sleep_for(50ms);
        letCopy.release();
    });
    state.renameExam("Second");
    EXPECT_TRUE(copied) << "the rename went ahead of the copy";
    release.join();
    saver.changed();

    ASSERT_TRUE(saved.wait(5000));
    EXPECT_TRUE(saved.at(0).at(0).toBool());
    EXPECT_NE(copyingThread, std::this_thread::get_id());
    EXPECT_EQ(store.load().exam->title, "First");

    // The change made during the first save is written by the next one.
    letCopy.release();
    ASSERT_TRUE(saved.count() > 1 || saved.wait(5000));
    EXPECT_EQ(store.load().exam->title, "Second");
    EXPECT_FALSE(saver.pending());
}

// Leaving writes what is not on disk yet, at once, on the calling thread.
TEST(DraftSaverTest, FlushWritesThePendingChangeBeforeTheIntervalEnds) {
    const test_support::TempFolder folder;
    ExamDraftStore store(folder.path() / "draft.exam");
    ShellState state(titled("Kept"));
    DraftSaver saver(store,
                     DraftSaver::ExamSource{[&] { state.holdExamForCopy(); },
                                            [&] { return state.takeHeldExamCopy(); }},
                     nullptr, std::chrono::hours(1));
    saver.changed();
    EXPECT_TRUE(saver.pending());
    saver.flush();
    EXPECT_FALSE(saver.pending());
    ASSERT_TRUE(store.load().exam.has_value());
    EXPECT_EQ(store.load().exam->title, "Kept");
    // The hold ended with the copy: the exam can change again at once.
    state.renameExam("Changed");
    EXPECT_EQ(state.exam().title, "Changed");
}

} // namespace
} // namespace orvanta
