/*
 * Checks that hashBytes and examFingerprint give stable 64-bit values. The first test pins
 * hashBytes to fixed digests and fingerprintText to zero-padded lowercase hex. The second builds
 * one sample exam and hashes it once as a baseline. It then applies a table of single edits, each
 * to a fresh copy of the sample, and expects the fingerprint to move exactly for the edits flagged
 * true. The edits flagged false are title, description, question numbers and tags.
 */
#include "app/exam/exam_fingerprint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

// A journal holds the fingerprint, so the hash must not change between builds:
// these are the published XXH64 values for seed 0.
TEST(ExamFingerprint, HashesBytesAsXxh64) {
    EXPECT_EQ(hashBytes(""), 0xEF46DB3751D8E999ULL);
    EXPECT_EQ(hashBytes("a"), 0xD24EC4F1A98C6E5BULL);
    EXPECT_EQ(hashBytes("abc"), 0x44BC2CF5AD770999ULL);
    EXPECT_EQ(hashBytes("Nobody inspects the spammish repetition"), 0xFBCEA83C8A378BF1ULL);
    // The value has leading zeros and a run of zero bytes inside it, so the check shows the text
    // is always 16 hex digits and inner zeros are kept.
    EXPECT_EQ(fingerprintText(0x00AB00000000CDEFULL), "00ab00000000cdef");
}

// Every case calls this anew, so no edit carries into the next case. The Single question's two
// choices differ in their picture fields. The DragDrop question has a 100-byte picture, one region
// on each side and a mapping, so each case has a field to alter.
Exam sampleExam() {
    Exam exam;
    exam.title = "Networks";
    exam.timeLimitMinutes = 30;
    Question single(QuestionType::Single, "Which one?");
    single.qnum = 1;
    single.choices = {Choice{"A", "DNS", "", ""}, Choice{"B", "DHCP", "b.png", "iVBORw0KGgo="}};
    single.correct = {"A"};
    single.explanation = "Names";
    Question drag(QuestionType::DragDrop, "Match them");
    drag.qnum = 2;
    drag.imageData = std::string(100, 'x');
    // The region mixes an integer, a double and a string, which lets a case tell the integer 10
    // from the double 10.0.
    drag.sources = {Json{{"label", "S1"}, {"x", 10}, {"w", 0.5}}};
    drag.targets = {Json{{"label", "T1"}, {"y", -3}}};
    drag.mapping["S1"] = "T1";
    exam.questions = {single, drag};
    return exam;
}

// What the attempt shows or grades changes the fingerprint; the rest does not, so
// renaming the exam or renumbering its questions keeps an attempt resumable.
TEST(ExamFingerprint, FollowsWhatTheAttemptShowsAndGrades) {
    const std::uint64_t base = examFingerprint(sampleExam());
    // A second build of the same exam must hash the same, or every case below would count as
    // changed.
    EXPECT_EQ(examFingerprint(sampleExam()), base);
    struct Case {
        const char* what;
        std::function<void(Exam&)> change;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"question text", [](Exam& e) { e.questions[0].text += "?"; }, true},
        {"kind", [](Exam& e) { e.questions[0].qtype = QuestionType::Multiple; }, true},
        {"choice label", [](Exam& e) { e.questions[0].choices[0].label = "C"; }, true},
        {"choice picture", [](Exam& e) { e.questions[0].choices[1].imageData = "iVBORw0KGgo=A"; },
         true},
        {"correct answer", [](Exam& e) { e.questions[0].correct = {"B"}; }, true},
        {"explanation", [](Exam& e) { e.questions[0].explanation.clear(); }, true},
        {"question picture",
         [](Exam& e) {
             // The length stays 100 and only the 51st byte differs, so the case passes only if the
             // picture's whole content feeds the hash.
             e.questions[1].imageData = std::string(50, 'x') + 'y' + std::string(49, 'x');
         },
         true},
        {"region", [](Exam& e) { e.questions[1].sources[0]["x"] = 11; }, true},
        {"region number kind", [](Exam& e) { e.questions[1].sources[0]["x"] = 10.0; }, true},
        {"mapping", [](Exam& e) { e.questions[1].mapping["S1"] = "T2"; }, true},
        {"question order",
         [](Exam& e) {
             // Swaps the two questions, so the set of questions is unchanged and only their order
             // differs.
             const Question first = e.questions[0];
             e.questions[0] = e.questions[1];
             e.questions[1] = first;
         },
         true},
        // A text moved from one field to the next must not look the same.
        {"text across fields",
         [](Exam& e) {
             // Label and text go from "A" and "DNS" to "AD" and "NS". Joined, both pairs are
             // "ADNS", so the fingerprint must keep field boundaries rather than hash the plain
             // concatenation.
             e.questions[0].choices[0].label = "AD";
             e.questions[0].choices[0].text = "NS";
         },
         true},
        {"time limit", [](Exam& e) { e.timeLimitMinutes = 31; }, true},
        {"pass mark", [](Exam& e) { e.passingScorePercent = 50; }, true},
        {"range", [](Exam& e) { e.questionRange = "1"; }, true},
        {"shuffle", [](Exam& e) { e.shuffleQuestions = true; }, true},
        {"title", [](Exam& e) { e.title = "Renamed"; }, false},
        {"description", [](Exam& e) { e.description = "Week 3"; }, false},
        {"numbers", [](Exam& e) { e.questions[0].qnum = 7; }, false},
        {"tags", [](Exam& e) { e.questions[1].tags = {"hard"}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exam changed = sampleExam();
        c.change(changed);
        // Comparing inequality with the flag makes a true case fail if the hash stays the same,
        // and a false case fail if it moves.
        EXPECT_EQ(examFingerprint(changed) != base, c.changes);
    }
}

} // namespace
} // namespace orvanta
