/*
 * Tests drive an ImportView through its public calls and read its widgets back by object name,
 * checking what a text-import report card shows. The fixture builds the view with two callbacks
 * that only count calls, so a test can tell whether the import button or the repair button reached
 * the host. showReport takes a report pointer and a file name, and a null pointer removes the
 * card. The skipped-block list is only built when its row is expanded, so the tests expand that
 * row before looking inside it.
 */
#include "app/import/import_report.h"
#include "app/import/import_view.h"
#include "app/ui/elided_label.h"
#include "app/ui/expandable_row.h"
#include "app/ui/wrapping_label.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace orvanta {
namespace {

// Three skipped blocks, and only the second carries a repaired question, so the card should offer
// exactly one repair.
ImportReport reportWithRepair() {
    ImportReport report;
    report.questionsRead = 151;
    Question repaired(QuestionType::Multiple, "Which two protocols use UDP?");
    repaired.choices = {Choice{"A", "DNS", "", ""}, Choice{"E", "TFTP", "", ""}};
    repaired.correct = {"A", "E"};
    report.skipped = {
        SkippedBlock{12, "Which protocol resolves names?", "no answer line", std::nullopt},
        SkippedBlock{40, "Which two protocols use UDP?", "the answer names AE; the choices are A-E",
                     RepairedQuestion{repaired, {Repair::JoinedLetters}}},
        // Text from a file is never markup, however it looks.
        SkippedBlock{77, "<b>bold</b> &amp; <img src=x>", "no choice lines", std::nullopt},
    };
    return report;
}

class ImportViewTest : public ThemedTest {
protected:
    void SetUp() override {
        view = std::make_unique<ImportView>(
            ImportView::Inputs{theme, [this] { ++imports; }, [this] { ++repairs; }});
        // A fixed 1366 × 768 window gives the width that the layout test compares against.
        view->resize(1366, 768);
        view->show();
        // Asserting in SetUp stops each test before it runs if the window never becomes exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Looks up a widget anywhere below the view by object name. It gives nullptr when no such
    // widget exists or when it is not a T, which is how the tests check that a widget is absent.
    template <typename T = QWidget> T* find(const char* name) const {
        return view->findChild<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<ImportView> view;
    int imports = 0;
    int repairs = 0;
};

TEST_F(ImportViewTest, ReportCardListsTheSkippedBlocksAndOffersTheRepair) {
    EXPECT_EQ(find("importReportCard"), nullptr) << "no card before a text import";
    const ImportReport report = reportWithRepair();
    view->showReport(&report, QStringLiteral("bank.txt"));
    // qWait runs the event loop for 5 ms, so queued events are handled before the widgets are
    // read.
    QTest::qWait(5);

    ASSERT_NE(find("importReportCard"), nullptr);
    EXPECT_EQ(find<QLabel>("importReportSummary")->text(),
              QStringLiteral("151 questions imported, 3 skipped"));
    EXPECT_EQ(find<QLabel>("importReportFile")->text(), QStringLiteral("bank.txt"));

    auto* skipped = find<ExpandableRow>("importSkippedRow");
    ASSERT_NE(skipped, nullptr);
    // Before the row is expanded, no list widget exists.
    EXPECT_EQ(find("skippedBlockList"), nullptr) << "the list is made when the row opens";
    skipped->setExpanded(true);
    QTest::qWait(5);
    const QList<QWidget*> rows =
        find("skippedBlockList")
            ->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^skippedBlock\\d+$")),
                                     Qt::FindDirectChildrenOnly);
    // Only direct children whose names are "skippedBlock" plus digits count as rows, so widgets
    // nested inside a row are not mistaken for rows.
    ASSERT_EQ(rows.size(), 3);
    // Returns "(none)" for a missing label, so an absent label can be told apart from one with
    // empty text.
    const auto text = [&](int row, const char* name) {
        auto* label = rows[row]->findChild<QLabel*>(QString::fromLatin1(name));
        return label == nullptr ? QStringLiteral("(none)") : label->text();
    };
    EXPECT_EQ(text(0, "skippedBlockWhere"),
              QStringLiteral("Line 12 · Which protocol resolves names?"));
    EXPECT_EQ(text(0, "skippedBlockReason"), QStringLiteral("no answer line"));
    EXPECT_EQ(text(0, "skippedBlockRepair"), QStringLiteral("(none)"));
    EXPECT_EQ(text(1, "skippedBlockRepair"), QStringLiteral("Repair: joined answer letters split"));
    // The markup in block 77 must show as its literal characters.
    EXPECT_EQ(text(2, "skippedBlockWhere"),
              QStringLiteral("Line 77 · <b>bold</b> &amp; <img src=x>"));
    // Every label in the list must be plain text, so text from a file is never rendered as rich
    // text.
    for (const QLabel* label : find("skippedBlockList")->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }

    auto* repair = find<QAbstractButton>("repairImportButton");
    ASSERT_NE(repair, nullptr);
    // The count is the number of skipped blocks that carry a repaired question, which is one here.
    EXPECT_EQ(repair->text(), QStringLiteral("Repair and import 1 more"));
    QTest::mouseClick(repair, Qt::LeftButton);
    EXPECT_EQ(repairs, 1);
    // The repair button calls only the repair callback, never the import one.
    EXPECT_EQ(imports, 0);

    // The host shows what is left once the repair is imported: no button then.
    const ImportReport after = report.afterRepair();
    // afterRepair moves the repaired block into the imported count: 151 + 1 = 152 imported, and 3
    // − 1 = 2 skipped. Neither remaining block is repairable, so the button goes away.
    view->showReport(&after, QStringLiteral("bank.txt"));
    QTest::qWait(5);
    EXPECT_EQ(find<QLabel>("importReportSummary")->text(),
              QStringLiteral("152 questions imported, 2 skipped"));
    EXPECT_EQ(find("repairImportButton"), nullptr);

    // A null report with an empty name clears the card.
    view->showReport(nullptr, QString());
    QTest::qWait(5);
    EXPECT_EQ(find("importReportCard"), nullptr);
}

// A 3000-character word with no break point is used as the file name, the first words and the
// reason.
TEST_F(ImportViewTest, LongFileTextNeverWidensThePage) {
    ImportReport report;
    const std::string word(3000, 'W');
    report.skipped = {SkippedBlock{1, word, word, std::nullopt}};
    const int before = view->minimumSizeHint().width();
    view->showReport(&report, QString::fromStdString(word));
    find<ExpandableRow>("importSkippedRow")->setExpanded(true);
    QTest::qWait(5);
    // The minimum width may not grow past the larger of the starting hint and the 1366-pixel
    // window, so long text has to elide or wrap instead.
    EXPECT_LE(view->minimumSizeHint().width(), std::max(before, 1366));
    EXPECT_TRUE(find<ElidedLabel>("importReportFile")->isElided());
}

// While busy, the import button is disabled and relabelled. A click on it then leaves the import
// count at 1, and setBusy(false) restores both the state and the label.
TEST_F(ImportViewTest, BusyButtonSaysSoAndTakesNoPress) {
    auto* button = find<QAbstractButton>("importFileButton");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(imports, 1);
    view->setBusy(true);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Importing…"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(imports, 1);
    view->setBusy(false);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Import File"));
}

} // namespace
} // namespace orvanta
