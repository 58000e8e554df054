/*
 * Tests ExpandableRow: a body built lazily by a factory, a header that toggles the row, the order
 * of the header's parts, and the cutting of long texts. The fixture gives one row a title, a
 * subtitle and a trailing "Open" button. Its factory counts each build in built and puts that
 * count in the label's text. The header, title, subtitle and chevron are found by object name, so
 * the tests depend on those names staying fixed.
 */
#include "app/ui/buttons.h"
#include "app/ui/expandable_row.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvanta {
namespace {

class ExpandableRowTest : public ThemedTest {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        row = new ExpandableRow(theme, &window);
        row->setTitle("Ann Smith");
        row->setSubtitle("Submitted 12 May");
        trailing = new TextButton("Open");
        row->setTrailing(trailing);
        // Each build increments built, so the tests can count how many times the body is built.
        row->setBodyFactory([this] {
            ++built;
            return new QLabel(QStringLiteral("Details %1").arg(built));
        });
        layout->addWidget(row);
        layout->addStretch(1);
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Returns null if no child carries this object name.
    QAbstractButton* header() const {
        return row->findChild<QAbstractButton*>("expandableRowHeader");
    }

    QWidget window;
    ExpandableRow* row = nullptr;
    QPushButton* trailing = nullptr;
    int built = 0;
};

TEST_F(ExpandableRowTest, BodyIsBuiltOnTheFirstOpeningOnlyAndKeptAcrossToggles) {
    EXPECT_EQ(built, 0);
    EXPECT_EQ(row->body(), nullptr);

    row->setExpanded(true);
    EXPECT_EQ(built, 1);
    QWidget* body = row->body();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isVisible());
    // The body must sit below the header: its top, in row coordinates, is greater than the
    // header's bottom edge.
    EXPECT_GT(body->mapTo(row, QPoint()).y(), header()->geometry().bottom());

    // Three close/open cycles must reuse the same body widget and never call the factory again.
    for (int i = 0; i < 3; ++i) {
        row->setExpanded(false);
        EXPECT_FALSE(body->isVisible());
        row->setExpanded(true);
        EXPECT_TRUE(body->isVisible());
    }
    EXPECT_EQ(built, 1);
    EXPECT_EQ(row->body(), body);

    // A new factory drops the old body and, the row being open, builds the new one.
    const QPointer<QWidget> old = body;
    row->setBodyFactory([] { return new QLabel("Fresh"); });
    // The QPointer turns null once the old body is destroyed, so this shows that the old body was
    // deleted and not just hidden.
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(row->body(), nullptr);
    // The row is still open, so the new factory runs at once and its label is the body.
    EXPECT_EQ(qobject_cast<QLabel*>(row->body())->text(), "Fresh");
}

TEST_F(ExpandableRowTest, AManyRowListBuildsOnlyTheBodiesThatAreOpened) {
    QWidget list;
    auto* layout = new QVBoxLayout(&list);
    // This local counter shadows the fixture's built. Each of the 2000 factories captures it by
    // reference.
    int built = 0;
    std::vector<ExpandableRow*> rows;
    for (int i = 0; i < 2000; ++i) {
        auto* row = new ExpandableRow(theme, &list);
        row->setTitle(QString::number(i));
        row->setBodyFactory([&built] {
            ++built;
            return new QLabel("body");
        });
        layout->addWidget(row);
        rows.push_back(row);
    }
    list.show();
    // Showing 2000 closed rows must build no bodies at all.
    EXPECT_EQ(built, 0);
    rows[1500]->setExpanded(true);
    rows[7]->setExpanded(true);
    EXPECT_EQ(built, 2);
    // A neighbour of an opened row stays unbuilt.
    EXPECT_EQ(rows[8]->body(), nullptr);
}

TEST_F(ExpandableRowTest, HeaderTogglesByClickSpaceAndEnterButTheTrailingWidgetKeepsItsClicks) {
    QSignalSpy changed(row, &ExpandableRow::expandedChanged);
    // The click lands 60 px from the header's left edge, clear of the trailing button, which sits
    // to the right of the title.
    QTest::mouseClick(header(), Qt::LeftButton, {}, QPoint(60, header()->height() / 2));
    EXPECT_TRUE(row->isExpanded());
    QTest::keyClick(header(), Qt::Key_Space);
    EXPECT_FALSE(row->isExpanded());
    QTest::keyClick(header(), Qt::Key_Return);
    EXPECT_TRUE(row->isExpanded());

    QSignalSpy opened(trailing, &QPushButton::clicked);
    QTest::mouseClick(trailing, Qt::LeftButton);
    EXPECT_EQ(opened.count(), 1);
    // Clicking the trailing button fires its own clicked signal and leaves the row open.
    EXPECT_TRUE(row->isExpanded());

    // Setting the state it already has reports nothing.
    row->setExpanded(true);
    // Three changes: the click opens the row, Space closes it and Return opens it again. The
    // trailing click and the repeated setExpanded(true) add nothing.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).toBool(), true);
    EXPECT_EQ(changed.at(1).at(0).toBool(), false);
    EXPECT_EQ(changed.at(2).at(0).toBool(), true);
    // Opening the row twice still built the body only once.
    EXPECT_EQ(built, 1);
    // The header is checkable, and its checked state follows the expansion.
    EXPECT_TRUE(header()->isChecked());
}

TEST_F(ExpandableRowTest, HeaderShowsTheTextsAndTheSlotWidgetsInOrder) {
    auto* badge = new QLabel("92");
    row->setLeading(badge);
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge->isVisible(); }));
    // Activating both layouts makes the geometries current before they are compared.
    row->layout()->activate();
    header()->layout()->activate();
    auto* title = row->findChild<QLabel*>("expandableRowTitle");
    auto* subtitle = row->findChild<QLabel*>("expandableRowSubtitle");
    auto* chevron = row->findChild<QLabel*>("expandableRowChevron");
    EXPECT_EQ(title->text(), "Ann Smith");
    EXPECT_EQ(subtitle->text(), "Submitted 12 May");
    // The header's accessible name comes from the title.
    EXPECT_EQ(header()->accessibleName(), "Ann Smith");
    EXPECT_LT(badge->geometry().right(), title->geometry().left());
    EXPECT_LT(title->geometry().bottom(), subtitle->geometry().top());
    EXPECT_LT(title->geometry().right(), trailing->geometry().left());
    EXPECT_LT(trailing->geometry().right(), chevron->geometry().left());

    const QString closedChevron = chevron->text();
    row->setExpanded(true);
    // The chevron's text changes with the state, so it shows whether the row is open.
    EXPECT_NE(chevron->text(), closedChevron);

    row->setSubtitle(QString());
    // An empty subtitle hides its label instead of leaving a blank line.
    EXPECT_FALSE(subtitle->isVisible());
    const QPointer<QLabel> old = badge;
    row->setLeading(nullptr);
    // Replacing the leading widget with null deletes the old badge.
    EXPECT_TRUE(old.isNull());
}

// An exam title or user name of thousands of characters is cut, so the row
// still fits its window and the trailing button and chevron stay in view.
TEST_F(ExpandableRowTest, LongTextsAreCutAndKeepTheRowInsideItsWindow) {
    // Width the window needs with short texts; the long texts must not raise it.
    const int minimumBefore = window.minimumSizeHint().width();
    const QString title(5000, QLatin1Char('W'));
    row->setTitle(title);
    // "ann " repeated 1250 times gives a 5000-character subtitle.
    row->setSubtitle(QStringLiteral("ann ").repeated(1250));
    window.layout()->activate();
    header()->layout()->activate();
    EXPECT_EQ(window.minimumSizeHint().width(), minimumBefore);
    auto* chevron = row->findChild<QLabel*>("expandableRowChevron");
    // The chevron's right edge, mapped into the window, must lie within the window's width.
    EXPECT_LE(chevron->mapTo(&window, QPoint(chevron->width(), 0)).x(), window.width());
    EXPECT_LT(trailing->geometry().right(), chevron->geometry().left());
    auto* shownTitle = row->findChild<QLabel*>("expandableRowTitle");
    // The label keeps the full title text. The cut is flagged only by its "elided" property.
    EXPECT_EQ(shownTitle->text(), title);
    EXPECT_TRUE(shownTitle->property("elided").toBool());
    EXPECT_TRUE(row->findChild<QLabel*>("expandableRowSubtitle")->property("elided").toBool());
}

} // namespace
} // namespace orvanta
