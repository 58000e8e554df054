/*
 * Tests ExamDraftStore, which keeps a whole Exam in one draft file and the editor's unsaved
 * question in draft-question.json beside it. A store built later on the same path must load back
 * exactly what an earlier store saved. A missing file loads as nothing. An unreadable file is
 * renamed with an unreadable-1 suffix, so its bytes stay on disk and the next save starts a fresh
 * draft.
 */
#include "app/model/exam_draft_store.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using test_support::TempFolder;

// The sample covers exam settings, an embedded JPEG, a picture path that leads to no file and a
// drag-drop mapping, so one round trip exercises all of them.
Exam sampleExam() {
    Exam exam;
    exam.title = "Networking Basics";
    exam.description = "Week 3";
    exam.timeLimitMinutes = 45;
    exam.passingScorePercent = 80;
    exam.questionRange = "1-2";
    exam.shuffleChoices = true;
    Question single(QuestionType::Single, "Which protocol resolves names?");
    single.qnum = 1;
    single.choices = {Choice{"A", "DNS", "", ""}, Choice{"B", "DHCP", "", ""}};
    single.correct = {"A"};
    single.imageData = test_support::kJpegBase64;
    single.imagePath = "pictures/missing.png"; // kept as a path, not read
    Question dragDrop(QuestionType::DragDrop, "Match");
    dragDrop.qnum = 2;
    dragDrop.mapping["S1"] = "T1";
    exam.questions = {single, dragDrop};
    return exam;
}

TEST(ExamDraftStore, KeepsTheWholeExamAcrossRuns) {
    TempFolder folder;
    const Exam exam = sampleExam();
    ASSERT_TRUE(ExamDraftStore(folder.path() / "draft.exam").save(exam));

    // A later run reads it back as it was.
    const ExamDraftStore::Loaded loaded = ExamDraftStore(folder.path() / "draft.exam").load();
    ASSERT_TRUE(loaded.exam.has_value());
    EXPECT_EQ(*loaded.exam, exam);
    EXPECT_TRUE(loaded.keptAside.empty());
    // Saving leaves only the draft file in the folder, with no temporary or backup files beside
    // it.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"draft.exam"});
}

TEST(ExamDraftStore, NoDraftGivesNothingAndAnUnreadableOneIsKeptAside) {
    TempFolder folder;
    EXPECT_FALSE(ExamDraftStore(folder.path() / "draft.exam").load().exam.has_value());

    // Cut-off JSON, a JSON array, bytes that are not valid UTF-8 and an empty file each count as
    // unreadable.
    for (const std::string broken : {"{\"title\": \"cut off", "[1, 2]", "\xFF\xFE", ""}) {
        SCOPED_TRACE(broken);
        TempFolder drafts;
        const auto file = drafts.write("draft.exam", broken);
        ExamDraftStore store(file);
        const ExamDraftStore::Loaded loaded = store.load();
        EXPECT_FALSE(loaded.exam.has_value());
        ASSERT_FALSE(loaded.keptAside.empty());
        EXPECT_EQ(loaded.keptAside.filename(), "draft.unreadable-1.exam");
        // What the user had is still there, under its new name.
        EXPECT_EQ(test_support::readFile(drafts.path() / "draft.unreadable-1.exam"), broken);
        // The next save starts a new draft beside it.
        ASSERT_TRUE(store.save(sampleExam()));
        // After the new save, the renamed file still holds the user's original bytes untouched.
        EXPECT_EQ(*store.load().exam, sampleExam());
        EXPECT_EQ(test_support::readFile(drafts.path() / "draft.unreadable-1.exam"), broken);
    }
}

// The editor's unsaved question lives beside the draft, with what its Save
// would replace, until it is removed.
TEST(ExamDraftStore, KeepsTheEditorsQuestionBesideTheDraftUntilRemoved) {
    TempFolder folder;
    const ExamDraftStore store(folder.path() / "draft.exam");
    EXPECT_FALSE(store.loadKeptQuestion().has_value());

    const Exam exam = sampleExam();
    Question edited = exam.questions[0];
    edited.text = "Which protocol resolves host names?";
    // A kept question holds the working copy, the question it would replace (none for a new
    // question) and its place. Both an edit at place 0 and an addition at place 7 must round-trip.
    const KeptQuestion kept{edited, exam.questions[0], 0};
    const KeptQuestion added{exam.questions[1], std::nullopt, 7};
    for (const KeptQuestion& question : {kept, added}) {
        ASSERT_TRUE(store.saveKeptQuestion(question));
        EXPECT_EQ(ExamDraftStore(folder.path() / "draft.exam").loadKeptQuestion(), question);
    }
    // Two saves leave a single file, so each save replaces the previous kept question.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"draft-question.json"});
    store.removeKeptQuestion();
    EXPECT_FALSE(store.loadKeptQuestion().has_value());
    EXPECT_TRUE(folder.names().empty());

    // One that cannot be read is not offered, and is kept aside.
    for (const std::string broken : {"{\"format\": 1, \"place\": 0", R"({"format": 2})",
                                     R"({"format": 1, "place": -1, "working": {}})", ""}) {
        SCOPED_TRACE(broken);
        TempFolder drafts;
        drafts.write("draft-question.json", broken);
        EXPECT_FALSE(ExamDraftStore(drafts.path() / "draft.exam").loadKeptQuestion().has_value());
        // The unreadable file is renamed rather than deleted, and loading creates no draft.exam.
        EXPECT_EQ(drafts.names(), std::vector<std::string>{"draft-question.unreadable-1.json"});
    }
}

} // namespace
} // namespace orvanta
