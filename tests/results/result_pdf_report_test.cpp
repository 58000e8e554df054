/*
 * Tests the PDF output of the result sheet and of the item analysis report by inspecting the raw
 * bytes. Pages are counted with a regex. The shown text is recovered by inflating content streams
 * and mapping glyph numbers back through each font's ToUnicode map. The tests check that sheets
 * grow by pages with their questions, that labels, answers and marks appear in the text, that long
 * text wraps onto more pages, that the report has a charts page and table pages, and that both can
 * be built on a worker thread.
 */
#include "app/results/result_pdf_report.h"
#include "tests/results/sample_attempts.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <map>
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
    // The negative lookahead keeps /Pages from matching, so only the page objects themselves are
    // counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// The text a PDF shows, without its spaces. Qt's writer draws each glyph by its
// number in a font subset and says in the font's ToUnicode map which character
// each number is; the streams are deflated.
QString shownText(const QByteArray& pdf) {
    // Latin-1 maps each byte to one character, so toLatin1 gives the stream bytes back unchanged.
    const QString all = QString::fromLatin1(pdf);
    const auto inflate = [](const QString& stream) {
        QByteArray data = stream.toLatin1();
        // qUncompress wants the size first; a guess is enough, it grows.
        data.prepend(QByteArray::fromHex("00100000"));
        return qUncompress(data);
    };
    std::map<QString, QByteArray> streams; // by object number
    std::map<QString, QString> dictionaries;
    // Lazy groups take each object from its number up to the first stream or endobj. The
    // dictionary text is kept for every object, and the stream body only when one follows.
    static const QRegularExpression object(
        QStringLiteral("(\\d+) 0 obj(.*?)(?:stream\\r?\\n(.*?)endstream|endobj)"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = object.globalMatch(all); it.hasNext();) {
        const auto m = it.next();
        dictionaries[m.captured(1)] = m.captured(2);
        if (m.capturedLength(3) > 0) {
            // Only streams whose dictionary names FlateDecode are inflated; the others are kept as
            // they are.
            streams[m.captured(1)] = m.captured(2).contains(QStringLiteral("/FlateDecode"))
                                         ? inflate(m.captured(3))
                                         : m.captured(3).toLatin1();
        }
    }
    // Font resource name -> glyph number -> character.
    std::map<QString, std::map<unsigned, QString>> fonts;
    static const QRegularExpression fontName(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)> <([0-9A-Fa-f]+)> (\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    // Each entry of the form /F1 12 0 R names a font object. Its dictionary must point to a
    // ToUnicode stream, and fonts without one are skipped.
    for (auto it = fontName.globalMatch(all); it.hasNext();) {
        const auto m = it.next();
        const auto map = toUnicode.match(dictionaries[m.captured(2)]);
        if (!map.hasMatch()) {
            continue;
        }
        const QString cmap = QString::fromLatin1(streams[map.captured(1)]);
        auto& glyphs = fonts[m.captured(1)];
        // Each range maps the glyphs low to high either through an array with one character per
        // glyph or by counting up from one start character. For <01> <03> <0041>, glyphs 1, 2 and
        // 3 become A, B and C.
        for (auto r = range.globalMatch(cmap); r.hasNext();) {
            const auto entry = r.next();
            const unsigned low = entry.captured(1).toUInt(nullptr, 16);
            const unsigned high = entry.captured(2).toUInt(nullptr, 16);
            unsigned glyph = low;
            if (entry.captured(3).startsWith(QLatin1Char('['))) {
                for (auto u = hex.globalMatch(entry.captured(3)); u.hasNext() && glyph <= high;) {
                    // In the array form the loop stops at high even if more values follow.
                    glyphs[glyph++] = QChar(u.next().captured(1).toUShort(nullptr, 16));
                }
            } else {
                const unsigned first = hex.match(entry.captured(3)).captured(1).toUInt(nullptr, 16);
                for (; glyph <= high; ++glyph) {
                    glyphs[glyph] = QChar(first + glyph - low);
                }
            }
        }
    }
    QString text;
    static const QRegularExpression shown(
        QStringLiteral("/(F\\d+) [\\d.]+ Tf|<([0-9A-Fa-f]+)> Tj"));
    // Streams are walked in map key order, which is string order of their numbers. A Tf operator
    // sets the current font, and each hex string drawn with Tj is read whole as one glyph number
    // in that font.
    for (const auto& [number, stream] : streams) {
        QString font;
        for (auto it = shown.globalMatch(QString::fromLatin1(stream)); it.hasNext();) {
            const auto m = it.next();
            if (m.capturedLength(1) > 0) {
                font = m.captured(1);
            } else if (fonts.count(font) != 0) {
                text += fonts[font][m.captured(2).toUInt(nullptr, 16)];
            }
        }
    }
    // Tests compare against withoutSpaces of the expected text, so differences in whitespace on
    // either side cannot fail a match.
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

QString withoutSpaces(const std::string& text) {
    return QString::fromStdString(text).remove(QRegularExpression(QStringLiteral("\\s")));
}

// Every third question, starting with the first, is wrong: with 3 questions, question 1 is wrong
// and 2 and 3 are right.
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

    // Sixty questions take at least four pages and 120 take more, so the page count follows the
    // number of questions.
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

TEST(ResultPdfReport, TheSheetShowsWhoAndWhatWasAnsweredAndWhatWasRight) {
    ResultRecord r = attemptOf(2);
    r.examTitle = "Networks: Final";
    r.percent = 33;
    r.passed = false;
    DetailEntry e;
    e.number = 3;
    e.type = "multiple";
    e.question = "Which layers carry routing information?";
    e.selected = {"A", "B"};
    e.correctLabels = {"A", "C"};
    e.choices = {{"A", "Network"}, {"B", "Session"}, {"C", "Data link"}};
    DetailEntry drag;
    drag.number = 4;
    drag.type = "dragdrop";
    drag.question = "Match the devices to their layers";
    drag.selectedMap = {{"S1", "T2"}, {"S2", "T1"}};
    drag.correctMap = {{"S1", "T1"}, {"S2", "T2"}};
    // The details already hold questions 1 and 2 from attemptOf; the two entries and a plain line
    // are appended as questions 3, 4 and 5.
    r.details += "\n" + e.toLine() + "\n" + drag.toLine() + "\nQ5 skipped";
    const QString text = shownText(resultSheetPdf(r));
    // Choices carry the marks (correct) and (chosen, wrong), the candidate's answer or mapping
    // comes before the right one, and the plain line appears unchanged.
    for (const char* expected : {"Networks: Final",
                                 "Login",
                                 "ann",
                                 "Candidate",
                                 "Ann Example",
                                 "2026-12-15 10:00:00",
                                 "Score",
                                 "1 / 2",
                                 "Percent",
                                 "33%",
                                 "Result",
                                 "Not passed",
                                 "Question 1 - Wrong",
                                 "Question text 1",
                                 "Question 3 - Wrong",
                                 "Which layers carry routing information?",
                                 "A. Network (correct)",
                                 "B. Session (chosen, wrong)",
                                 "C. Data link (correct)",
                                 "Your answer: A, B",
                                 "Answer: A, C",
                                 "Question 4 - Wrong",
                                 "Match the devices to their layers",
                                 "Your mapping: S1 → T2, S2 → T1",
                                 "Answer: S1 → T1, S2 → T2",
                                 "Q5 skipped",
                                 "Page 1 of 1"}) {
        EXPECT_TRUE(text.contains(withoutSpaces(expected))) << expected;
    }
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
    const QString text = shownText(pdf);
    // The text must carry the title, the period line, a KR-20 figure of 0.75, an unchosen option
    // and shares for the top and bottom 27 percent.
    for (const char* expected :
         {"Item analysis", "Algebra", "All time; all attempts", "KR-20", "0.75", "Score (%)",
          "Question text 2", "Option C never chosen",
          "A (correct): 50% of all, 100% of the top 27%, 0% of the bottom 27%", "Page 2 of 2"}) {
        EXPECT_TRUE(text.contains(withoutSpaces(expected))) << expected;
    }

    std::vector<ResultRecord> records;
    // Thirty users answer 80 questions, each wrong with C when u + q is divisible by 4. Eighty
    // items need more than four pages in all.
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
    // A sheet made on the calling thread serves as the reference: the worker's sheet must have the
    // same page count.
    const QByteArray onUiThread = resultSheetPdf(record);
    // The lambdas capture record, analysis and options by value, so the workers hold their own
    // copies while they run.
    auto sheet = QtConcurrent::run([record] { return resultSheetPdf(record); });
    auto report =
        QtConcurrent::run([analysis, options] { return itemAnalysisPdf(analysis, options); });
    // result() blocks until each worker has finished.
    const QByteArray sheetBytes = sheet.result();
    const QByteArray reportBytes = report.result();
    ASSERT_TRUE(sheetBytes.startsWith("%PDF-"));
    ASSERT_TRUE(reportBytes.startsWith("%PDF-"));
    EXPECT_EQ(pageCount(sheetBytes), pageCount(onUiThread));
    EXPECT_EQ(pageCount(reportBytes), 2);
}

} // namespace
} // namespace orvanta
