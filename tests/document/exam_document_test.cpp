/*
 * Tests ExamDocument, an exam with undo, redo and change reports, and the QuestionList it stores
 * questions in. Each test builds a document from plain texts with examOf, runs its commands, and
 * checks the result three ways: the texts via textsOf, the changes a Recorder collected, and the
 * undo and redo state. Results of shared(i) are compared to tell whether a question was copied or
 * kept from an earlier version. A Recorder only sees changes made after it subscribes, so tests
 * create it after any setup they want left out.
 */
#include "app/document/exam_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanta {
namespace {

using Kind = ExamChange::Kind;
using Texts = std::vector<std::string>;

// Builds an exam whose questions are all of type Single, in the order of texts; examOf({}) gives
// an exam with no questions.
Exam examOf(const Texts& texts, std::string title = "Exam") {
    Exam exam;
    exam.title = std::move(title);
    for (const std::string& text : texts) {
        exam.questions.push_back(Question(QuestionType::Single, text));
    }
    return exam;
}

// Lists question texts in row order, so one comparison checks both content and order.
Texts textsOf(const QuestionList& questions) {
    Texts texts;
    for (const Question& q : questions) {
        texts.push_back(q.text);
    }
    return texts;
}

Texts textsOf(const Exam& exam) {
    return textsOf(exam.questions);
}

// Records every change the document reports.
struct Recorder {
    // The handler captures this, so a Recorder must stay at one address while the document can
    // still report; these tests never copy or move one.
    explicit Recorder(ExamDocument& document) {
        document.subscribe([this](const ExamChange& change) { changes.push_back(change); });
    }
    // Hands over what was collected and leaves the list empty, so each take() sees only the
    // changes since the previous one.
    std::vector<ExamChange> take() { return std::exchange(changes, {}); }
    std::vector<ExamChange> changes;
};

TEST(QuestionListTest, CopiesShareQuestionsUntilOneOfThemChanges) {
    QuestionList list{Question(QuestionType::Single, "a"), Question(QuestionType::Single, "b")};
    const QuestionList copy = list;
    EXPECT_EQ(copy.shared(0), list.shared(0));

    // Writing through the non-const index gives list its own copy of row 1 only; row 0 stays
    // shared with copy.
    list[1].text = "B";
    EXPECT_EQ(copy[1].text, "b") << "a change of one list reached its copy";
    EXPECT_EQ(list[1].text, "B");
    EXPECT_EQ(copy.shared(0), list.shared(0)) << "an untouched question was copied";
    EXPECT_NE(copy.shared(1), list.shared(1));

    // Trace: list is a,B; erasing 0 leaves B, and inserting c at 1 gives B,c, while copy still
    // holds a,b.
    list.erase(0);
    list.insert(1, Question(QuestionType::Single, "c"));
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(textsOf(list), (Texts{"B", "c"}));
    EXPECT_FALSE(copy == list);
    // Equality compares question contents, since copy equals a freshly built list with the same
    // texts.
    EXPECT_TRUE(copy == QuestionList({Question(QuestionType::Single, "a"),
                                      Question(QuestionType::Single, "b")}));
}

TEST(ExamDocumentTest, CommandsChangeTheExamOnlyAtPlacesThatExist) {
    ExamDocument document(examOf({"a", "b"}));
    Recorder recorder(document);

    // A blank title is kept exactly as given.
    document.rename("  ");
    EXPECT_EQ(document.exam().title, "  ");
    // Trace from a,b: inserting at 2 appends, and inserting at 0 gives front,a,b,end; 5 is past
    // size 4 and fails; the replace at 3 gives END, and 4 is past the last row; removing 0 leaves
    // a,b,END, so 3 is then out of range. Insert accepts an index equal to the size, but replace
    // and remove need one below it.
    EXPECT_TRUE(document.insertQuestion(2, Question(QuestionType::Single, "end")));
    EXPECT_TRUE(document.insertQuestion(0, Question(QuestionType::Single, "front")));
    EXPECT_FALSE(document.insertQuestion(5, Question(QuestionType::Single, "far")));
    EXPECT_TRUE(document.replaceQuestion(3, Question(QuestionType::Multiple, "END")));
    EXPECT_FALSE(document.replaceQuestion(4, Question(QuestionType::Single, "past")));
    EXPECT_TRUE(document.removeQuestion(0));
    EXPECT_FALSE(document.removeQuestion(3));
    EXPECT_EQ(textsOf(document.exam()), (Texts{"a", "b", "END"}));
    EXPECT_EQ(document.exam().questions[2].qtype, QuestionType::Multiple);

    // Failed commands report nothing, so only the five that returned true appear, each with the
    // index it used; the title change carries 0.
    const std::vector<ExamChange> expected = {{Kind::TitleChanged, 0},
                                              {Kind::QuestionInserted, 2},
                                              {Kind::QuestionInserted, 0},
                                              {Kind::QuestionReplaced, 3},
                                              {Kind::QuestionRemoved, 0}};
    EXPECT_EQ(recorder.take(), expected);
    EXPECT_EQ(document.undoText(), "Delete question");
}

// Several rows deleted at once are one step; a move keeps the question itself.
TEST(ExamDocumentTest, RemovingSeveralAndMovingAreOneStepEach) {
    ExamDocument document(examOf({"a", "b", "c", "d", "e"}));
    const ExamSnapshot start = document.snapshot();
    Recorder recorder(document);

    // Empty input, and indexes that are all past the end, remove nothing and add no step.
    EXPECT_EQ(document.removeQuestions({}), 0u);
    EXPECT_EQ(document.removeQuestions({9, 12}), 0u);
    EXPECT_FALSE(document.canUndo());
    // Any order, repeats and places past the end left out.
    EXPECT_EQ(document.removeQuestions({3, 0, 3, 7, 1}), 3u);
    EXPECT_EQ(textsOf(document.exam()), (Texts{"c", "e"}));
    EXPECT_EQ(document.undoText(), "Delete questions");
    // The surviving e is the very question start held, not a copy.
    EXPECT_EQ(document.exam().questions.shared(1), start->questions.shared(4));
    // A removal of several rows is reported as a single ExamReplaced rather than row by row.
    EXPECT_EQ(recorder.take(), (std::vector<ExamChange>{{Kind::ExamReplaced, 0}}));
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.snapshot(), start);
    EXPECT_FALSE(document.canUndo()) << "one deletion of three questions took more than one step";
    recorder.take();

    // One place is the single-question command, as the list follows it row by row.
    EXPECT_EQ(document.removeQuestions({2}), 1u);
    EXPECT_EQ(recorder.take(), (std::vector<ExamChange>{{Kind::QuestionRemoved, 2}}));
    document.undo();
    recorder.take();

    // Each move takes the question out at from and places it at to in the resulting list; for
    // example, 0 to 4 on a..e gives b,c,d,e,a.
    const struct {
        std::size_t from, to;
        Texts after;
    } moves[] = {
        {0, 1, {"b", "a", "c", "d", "e"}},
        {3, 2, {"a", "b", "d", "c", "e"}},
        {0, 4, {"b", "c", "d", "e", "a"}},
        {4, 0, {"e", "a", "b", "c", "d"}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.from << " -> " << m.to);
        ASSERT_TRUE(document.moveQuestion(m.from, m.to));
        EXPECT_EQ(textsOf(document.exam()), m.after);
        EXPECT_EQ(document.exam().questions.shared(m.to), start->questions.shared(m.from));
        EXPECT_EQ(document.undoText(), "Move question");
        // The recorder sees the move, then its inverse: in each ExamChange the first index is
        // where the question ended up and the second is where it came from.
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(document.snapshot(), start);
        // The undo reports the move back.
        EXPECT_EQ(recorder.take(), (std::vector<ExamChange>{{Kind::QuestionMoved, m.to, m.from},
                                                            {Kind::QuestionMoved, m.from, m.to}}));
    }
    // Moving a row onto itself, or from or to 5 (past the last index 4), fails and leaves no step.
    EXPECT_FALSE(document.moveQuestion(1, 1));
    EXPECT_FALSE(document.moveQuestion(5, 0));
    EXPECT_FALSE(document.moveQuestion(0, 5));
    EXPECT_FALSE(document.canUndo());
}

// A version once taken never changes, and the next version shares every
// question the change did not touch.
TEST(ExamDocumentTest, SnapshotsStayAsTheyWereAndShareWhatAChangeDidNotTouch) {
    ExamDocument document(examOf({"a", "b", "c"}));
    const ExamSnapshot before = document.snapshot();
    // Taking a snapshot with no change in between gives back an equal snapshot.
    EXPECT_EQ(document.snapshot(), before) << "taking a snapshot made a new version";

    document.replaceQuestion(1, Question(QuestionType::Single, "B"));
    document.rename("Renamed");
    // ExamSettings::of reads the exam's current settings, so only the time limit differs from what
    // the exam holds.
    ExamSettings settings = ExamSettings::of(document.exam());
    settings.timeLimitMinutes = 30;
    document.changeSettings(settings);

    // before keeps the values from when it was taken, despite the three commands since.
    EXPECT_EQ(textsOf(*before), (Texts{"a", "b", "c"}));
    EXPECT_EQ(before->title, "Exam");
    EXPECT_EQ(before->timeLimitMinutes, 0);
    const ExamSnapshot after = document.snapshot();
    // Rows 0 and 2 were untouched by the replace, so the new version still shares them.
    EXPECT_EQ(after->questions.shared(0), before->questions.shared(0));
    EXPECT_EQ(after->questions.shared(2), before->questions.shared(2));
    EXPECT_EQ(after->timeLimitMinutes, 30);
    EXPECT_EQ(after->title, "Renamed");
}

TEST(ExamDocumentTest, UndoAndRedoBringBackEachVersionAndReportTheInverseChange) {
    ExamDocument document(examOf({"a", "b"}));
    const ExamSnapshot start = document.snapshot();
    // Trace: a,b becomes a,new,b, then new,b.
    document.insertQuestion(1, Question(QuestionType::Single, "new"));
    document.removeQuestion(0);
    const ExamSnapshot end = document.snapshot();
    Recorder recorder(document);

    // Undoing the removal at 0 puts a back and is reported as QuestionInserted 0; undoing the
    // insert at 1 is reported as QuestionRemoved 1.
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(textsOf(document.exam()), (Texts{"a", "new", "b"}));
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.snapshot(), start);
    EXPECT_FALSE(document.undo());
    EXPECT_EQ(recorder.take(),
              (std::vector<ExamChange>{{Kind::QuestionInserted, 0}, {Kind::QuestionRemoved, 1}}));

    // Redo replays the steps in their first order and reports the same changes they made the first
    // time.
    ASSERT_TRUE(document.redo());
    ASSERT_TRUE(document.redo());
    EXPECT_FALSE(document.redo());
    EXPECT_EQ(document.snapshot(), end);
    EXPECT_EQ(recorder.take(),
              (std::vector<ExamChange>{{Kind::QuestionInserted, 1}, {Kind::QuestionRemoved, 0}}));

    // A new command ends what could be redone.
    document.undo();
    document.rename("Other");
    EXPECT_FALSE(document.canRedo());
}

// Keys typed in one burst are one step; typed away again, no step is left.
TEST(ExamDocumentTest, RenamesOfOneBurstAreOneStep) {
    ExamDocument document(examOf({}, "Exam"));
    // Renames that pass the same burst number merge into one step, which undoes to the title from
    // before the burst.
    const int burst = document.newBurst();
    document.rename("Exam 1", burst);
    document.rename("Exam 12", burst);
    EXPECT_EQ(document.historySteps(), 1u);
    document.undo();
    EXPECT_EQ(document.exam().title, "Exam");

    const int next = document.newBurst();
    EXPECT_NE(next, burst);
    // Typing back to the title from before the burst leaves no step at all, rather than a step
    // that changes nothing.
    document.rename("Exam!", next);
    document.rename("Exam", next);
    EXPECT_EQ(document.exam().title, "Exam");
    EXPECT_EQ(document.historySteps(), 0u);
}

// The fault this history mends: undoing an import from its notice and then
// pressing Ctrl+Z put a question of one exam into the other, because the
// Builder's steps held rows of the exam as it was.
TEST(ExamDocumentTest, UndoingAnImportThenEarlierStepsKeepsEachExamWhole) {
    // Trace: A holds a1,a2; removing 0 leaves a2; the import then replaces the whole exam with B.
    ExamDocument document(examOf({"a1", "a2"}, "A"));
    document.removeQuestion(0);
    document.mergeImport(ImportResult(examOf({"b1", "b2", "b3"}, "B")));
    const ExamDocument::StepId importStep = document.lastStep();
    EXPECT_EQ(document.exam().title, "B");

    // undoThrough undoes the given step and returns false once that step is already undone.
    ASSERT_TRUE(document.undoThrough(importStep));
    EXPECT_EQ(document.exam().title, "A");
    EXPECT_EQ(textsOf(document.exam()), (Texts{"a2"}));
    // The step before the import still applies to exam A and brings back a1.
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(textsOf(document.exam()), (Texts{"a1", "a2"}));
    EXPECT_FALSE(document.undoThrough(importStep)) << "a step that is undone was undone again";

    // Redo goes forward through both, to the imported exam as it was read.
    document.redo();
    document.redo();
    EXPECT_EQ(textsOf(document.exam()), (Texts{"b1", "b2", "b3"}));
}

// Undo on an import's notice, after later edits: those are undone with it and
// can be redone.
TEST(ExamDocumentTest, UndoingThroughAnOlderStepUndoesTheLaterOnesToo) {
    ExamDocument document(examOf({"a"}));
    // Bare imported questions are appended to the current exam and numbered after its rows, so
    // bank gets qnum 2.
    document.mergeImport(
        ImportResult(std::vector<Question>{Question(QuestionType::Single, "bank")}));
    const ExamDocument::StepId importStep = document.lastStep();
    EXPECT_EQ(document.exam().questions[1].qnum, 2);
    document.rename("Later");

    // The later rename is undone along with the import, so the title is back to Exam; two redos
    // restore both.
    ASSERT_TRUE(document.undoThrough(importStep));
    EXPECT_EQ(textsOf(document.exam()), (Texts{"a"}));
    EXPECT_EQ(document.exam().title, "Exam");
    document.redo();
    document.redo();
    EXPECT_EQ(document.exam().title, "Later");
    EXPECT_EQ(textsOf(document.exam()), (Texts{"a", "bank"}));
}

TEST(ExamDocumentTest, TheHistoryIsBoundedByWhatItKeepsAliveAndKeepsTheNewestStep) {
    ExamDocument document(examOf({"a"}));
    // Ten inserts of 1000-character questions make ten steps of about the same size.
    const std::string big(1000, 'x');
    for (int i = 0; i < 10; ++i) {
        document.insertQuestion(0, Question(QuestionType::Single, big));
    }
    EXPECT_EQ(document.historySteps(), 10u);
    // A budget worth three such questions keeps three steps and drops the older ones; undo stops
    // there with 8 of the 11 questions left.
    document.setHistoryBudget(3 * approximateBytes(Question(QuestionType::Single, big)));
    EXPECT_EQ(document.historySteps(), 3u);
    // What is left still undoes step by step from the current exam.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(document.undo());
    }
    EXPECT_FALSE(document.undo());
    EXPECT_EQ(document.exam().questions.size(), 8u);

    // Even with a zero budget, the test expects one step to remain and nothing to redo, and undo
    // stays possible after a new rename.
    document.setHistoryBudget(0);
    document.redo();
    EXPECT_EQ(document.historySteps(), 1u);
    EXPECT_FALSE(document.canRedo());
    document.rename("Huge");
    EXPECT_TRUE(document.canUndo()) << "the newest step went";
}

TEST(ExamDocumentTest, SettingsLoadingAndEmbeddedPictures) {
    ExamDocument document(examOf({"a", "b", "c"}, "Networking Basics"));
    ExamSettings settings = ExamSettings::of(document.exam());
    settings.description = "Week 3";
    settings.passingScorePercent = 80;
    settings.shuffleQuestions = true;
    // changeSettings leaves the title and the questions as they were.
    document.changeSettings(settings);
    EXPECT_EQ(ExamSettings::of(document.exam()), settings);
    EXPECT_EQ(document.exam().title, "Networking Basics");
    EXPECT_EQ(document.exam().questions.size(), 3u);
    EXPECT_EQ(document.undoText(), "Change settings");
    document.changeSettings(settings);
    EXPECT_EQ(document.historySteps(), 1u) << "a change that changes nothing is a step";

    // The exam a previous run left starts a new history.
    Exam loaded = examOf({"q"});
    loaded.questions[0].imagePath = "q.png";
    // load replaces the exam and clears the history.
    document.load(loaded);
    EXPECT_FALSE(document.canUndo());

    // A save hands back the pictures it embedded; they are no step of their own.
    document.picturesEmbedded({{"q.png", "UQ=="}});
    EXPECT_EQ(document.exam().questions[0].imageData, "UQ==");
    EXPECT_FALSE(document.canUndo());
}

TEST(ExamDocumentTest, AListenerMayUnsubscribeWhileItIsTold) {
    ExamDocument document;
    int told = 0;
    int token = 0;
    // token is set before any rename, so the handler removes itself on its first call and the
    // second rename reaches no handler.
    token = document.subscribe([&](const ExamChange&) {
        ++told;
        document.unsubscribe(token);
    });
    document.rename("One");
    document.rename("Two");
    EXPECT_EQ(told, 1);
}

} // namespace
} // namespace orvanta
