/*
 * Checks the CSV export of results: how one text field is quoted and guarded against formula
 * starts, and the two tables built from result records, one row per attempt and one row per
 * answered question. Each table starts with a three-byte prefix and a header, and every row ends
 * in CRLF.
 */
#include "app/results/results_csv.h"
#include "tests/results/sample_attempts.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

TEST(ResultsCsv, QuotesAndGuardsTextFields) {
    struct Case {
        std::string text;
        std::string field;
    };
    // A field holding a comma, quote, CR or LF is wrapped in quotes with inner quotes doubled. One
    // that starts with =, +, -, @ or a tab gets a leading apostrophe. A leading CR gets both, with
    // the apostrophe inside the quotes.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"ends\r", "\"ends\r\""},
        {"a=b", "a=b"},
        // what a spreadsheet would run as a formula is kept as text
        {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {"+1", "'+1"},
        {"-2", "'-2"},
        {"@cmd", "'@cmd"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
    };
    for (const Case& c : cases) {
        // Names the input that failed, since every case reports the same assertion line.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(csvTextField(c.text), c.field);
    }
}

TEST(ResultsCsv, WritesOneRowPerAttemptWithBomAndCrlf) {
    std::vector<ResultRecord> records = test_support::fourByThree();
    // Keeps the first two attempts, 3 of 3 and 2 of 3, so percents are 100 and round(66.7) = 67.
    records.resize(2);
    records[0].candidate = "Smith, Jo";
    records[1].username = "=cmd";
    records[1].passed = false;
    EXPECT_EQ(attemptsCsv(records),
              "\xEF\xBB\xBF"
              "username,candidate,exam_title,timestamp,score,total,percent,passed\r\n"
              "u1,\"Smith, Jo\",Algebra,2024-03-01 10:00:00,3,3,100,yes\r\n"
              "'=cmd,,Algebra,2024-03-01 10:01:00,2,3,67,no\r\n");
    // With no records only the prefix and the header are written.
    EXPECT_EQ(attemptsCsv({}),
              "\xEF\xBB\xBFusername,candidate,exam_title,timestamp,score,total,percent,passed\r\n");
}

// Rows give the exam's question number (the attempt was shuffled: positions
// 1, 2 are questions 2, 1), the choices or the drag-and-drop pairs; a line that
// is no JSON object is left out.
TEST(ResultsCsv, WritesOneRowPerQuestionOfEveryAttempt) {
    ResultRecord r = test_support::attempt(
        "u1", "2024-03-01 10:00:00",
        {{{"A", "C"}, {"A", "C"}, {"A", "B", "C"}, "multiple"}, {{"B"}}}, {2, 1});
    r.details +=
        "\nnot json\n"
        R"({"number":3,"type":"dragdrop","status":"wrong","question":"Q",)"
        R"("selectedMap":{"S1":"T2"},"correctMap":{"S1":"T1","S2":"T2"},"explanation":""})";
    // A third question number matches the appended dragdrop line, so its row reads question 3.
    r.questionNumbers.push_back(3);
    EXPECT_EQ(detailsCsv({r}),
              "\xEF\xBB\xBF"
              "username,candidate,exam_title,timestamp,question,type,correct,selected,"
              "correct_answer\r\n"
              "u1,,Algebra,2024-03-01 10:00:00,2,multiple,yes,\"A, C\",\"A, C\"\r\n"
              "u1,,Algebra,2024-03-01 10:00:00,1,single,no,B,A\r\n"
              "u1,,Algebra,2024-03-01 10:00:00,3,dragdrop,no,S1 \xE2\x86\x92 T2,"
              "\"S1 \xE2\x86\x92 T1, S2 \xE2\x86\x92 T2\"\r\n");
}

} // namespace
} // namespace orvanta
