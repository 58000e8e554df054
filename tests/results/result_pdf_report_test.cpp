#include "app/results/result_pdf_report.h"
#include "tests/results/sample_attempts.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanta {
namespace {

using test_support::Answer;
using test_support::attempt;
using test_support::fourByThree;
using test_support::right;
using test_support::wrong;

// The page objects of a PDF ("/Type /Page", not the "/Type /Pages" tree).
int pageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

ResultRecord attemptOf(int questions) {
    std::vector<Answer> answers;
    for (int i = 0; i < questions; ++i) {
        answers.push_back(i % 3 == 0 ? wrong() : right());
    }
    ResultRecord r = attempt("ann", "2026-12-15 10:00:00", answers);
    r.candidate = "Ann Example";
    return r;
}

TEST(ResultPdfReport, TheSheetOfAnAttemptGrowsByPagesWithItsQuestions) {
    const QByteArray shortSheet = resultSheetPdf(attemptOf(3));
    ASSERT_TRUE(shortSheet.startsWith("%PDF-"));
    EXPECT_TRUE(shortSheet.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(pageCount(shortSheet), 1);

    const QByteArray longSheet = resultSheetPdf(attemptOf(60));
    ASSERT_TRUE(longSheet.startsWith("%PDF-"));
    const int pages = pageCount(longSheet);
    EXPECT_GE(pages, 4);
    EXPECT_GT(pageCount(resultSheetPdf(attemptOf(120))), pages);

    // Details that are plain lines, empty, or no details at all still make a sheet.
    ResultRecord odd = attemptOf(0);
    odd.details = "Q1 correct\n\nnot json {";
    EXPECT_EQ(pageCount(resultSheetPdf(odd)), 1);
    odd.details.clear();
    EXPECT_EQ(pageCount(resultSheetPdf(odd)), 1);
}

TEST(ResultPdfReport, ALongQuestionTextWrapsOntoFurtherPages) {
    ResultRecord r = attemptOf(1);
    // One question whose text alone is longer than a page: it wraps (with no
    // word breaks too) instead of running off the page.
    std::string text;
    for (int i = 0; i < 400; ++i) {
        text += "word" + std::to_string(i) + " ";
    }
    text += std::string(3000, 'x');
    DetailEntry e;
    e.number = 1;
    e.type = "single";
    e.question = text;
    e.selected = {"A"};
    e.correctLabels = {"A"};
    e.correct = true;
    e.choices = {{"A", "yes"}, {"B", "no"}};
    r.details = e.toLine();
    EXPECT_GE(pageCount(resultSheetPdf(r)), 2);
}

TEST(ResultPdfReport, TheItemAnalysisReportHasItsChartsPageAndTablePages) {
    ItemAnalysisOptions options;
    options.examTitle = "Algebra";
    options.allAttempts = true;
    const ItemAnalysis small = analyseItems(fourByThree(), options);
    const QByteArray pdf = itemAnalysisPdf(small, options);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // The charts on the first page, the tables from the second on.
    EXPECT_EQ(pageCount(pdf), 2);

    std::vector<ResultRecord> records;
    for (int u = 0; u < 30; ++u) {
        std::vector<Answer> answers;
        for (int q = 0; q < 80; ++q) {
            answers.push_back((u + q) % 4 == 0 ? wrong("C") : right());
        }
        records.push_back(attempt("u" + std::to_string(u), "2024-03-01 10:00:00", answers));
    }
    const ItemAnalysis large = analyseItems(records, options);
    ASSERT_EQ(large.items.size(), 80u);
    EXPECT_GT(pageCount(itemAnalysisPdf(large, options)), 4);

    // No attempts at all: a report that says so with dashes, not a failure.
    const QByteArray empty = itemAnalysisPdf(analyseItems({}, options), options);
    ASSERT_TRUE(empty.startsWith("%PDF-"));
    EXPECT_EQ(pageCount(empty), 2);
}

TEST(ResultPdfReport, BothReportsAreMadeOffTheUiThread) {
    ItemAnalysisOptions options;
    options.examTitle = "Algebra";
    const ItemAnalysis analysis = analyseItems(fourByThree(), options);
    const ResultRecord record = attemptOf(10);
    const QByteArray onUiThread = resultSheetPdf(record);
    auto sheet = QtConcurrent::run([record] { return resultSheetPdf(record); });
    auto report =
        QtConcurrent::run([analysis, options] { return itemAnalysisPdf(analysis, options); });
    const QByteArray sheetBytes = sheet.result();
    const QByteArray reportBytes = report.result();
    ASSERT_TRUE(sheetBytes.startsWith("%PDF-"));
    ASSERT_TRUE(reportBytes.startsWith("%PDF-"));
    EXPECT_EQ(pageCount(sheetBytes), pageCount(onUiThread));
    EXPECT_EQ(pageCount(reportBytes), 2);
}

} // namespace
} // namespace orvanta
