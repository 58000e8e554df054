/*
 * Tests that DropDown replaces its whole item list, makes the first item current (or -1 when the
 * list is empty) and floats its label only while an item is current. It also checks that
 * currentIndexChanged reports keyboard and popup-menu choices exactly once each. Before each test
 * the fixture shows a themed window holding one DropDown and waits until that window is active.
 */
#include "app/ui/drop_down.h"
#include "app/ui/theme.h"
#include "tests/support/themed_test.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

class DropDownTest : public ThemedTest {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        dropDown = new DropDown(theme, "Question type", &window);
        layout->addWidget(dropDown);
        window.resize(320, 120);
        window.show();
        QApplication::setActiveWindow(&window);
        // Key clicks only reach a focused widget, so the test stops here if the window never
        // becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    DropDown* dropDown = nullptr;
};

TEST_F(DropDownTest, ItemsReplaceEachOtherAndTheFirstBecomesCurrent) {
    // With no items yet, nothing is current and the label rests inside the field.
    EXPECT_EQ(dropDown->currentIndex(), -1);
    EXPECT_FALSE(dropDown->isLabelFloating());
    QSignalSpy changed(dropDown, &DropDown::currentIndexChanged);

    dropDown->setItems({"Single choice", "Multiple choice", "True / false"});
    EXPECT_EQ(dropDown->count(), 3);
    EXPECT_EQ(dropDown->currentIndex(), 0);
    EXPECT_EQ(dropDown->currentText(), "Single choice");
    EXPECT_TRUE(dropDown->isLabelFloating());

    // Replacing three items with one keeps index 0 but now points at "Essay".
    dropDown->setItems({"Essay"});
    EXPECT_EQ(dropDown->count(), 1);
    EXPECT_EQ(dropDown->currentText(), "Essay");

    dropDown->setItems({});
    EXPECT_EQ(dropDown->currentIndex(), -1);
    EXPECT_FALSE(dropDown->isLabelFloating());
    // Only a lower bound is checked, so any extra emissions during a replacement still pass; the
    // last emission must carry -1 from the empty list.
    EXPECT_GE(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).toInt(), -1);
}

TEST_F(DropDownTest, ChoosingFromTheKeyboardOrTheMenuReportsTheNewIndex) {
    dropDown->setItems({"Single choice", "Multiple choice", "True / false"});
    QSignalSpy changed(dropDown, &DropDown::currentIndexChanged);

    dropDown->setFocus();
    // Down from index 0 selects index 1 directly, without opening the popup.
    QTest::keyClick(dropDown, Qt::Key_Down);
    EXPECT_EQ(dropDown->currentIndex(), 1);
    // Setting the index it already has must not emit again, so the count stays 1.
    dropDown->setCurrentIndex(1);
    EXPECT_EQ(changed.count(), 1);

    QTest::mouseClick(dropDown, Qt::LeftButton);
    // The popup opens asynchronously, so the test waits for its view to show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropDown->view()->isVisible(); }));
    EXPECT_TRUE(dropDown->isPopupOpen());
    // The menu ignores a release right after it opened (it would be the opening
    // click's own); a user's choice comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QAbstractItemView* view = dropDown->view();
    // Row 2 is "True / false"; clicking the centre of its rectangle chooses it.
    const QRect last = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, last.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dropDown->view()->isVisible(); }));
    EXPECT_FALSE(dropDown->isPopupOpen());
    EXPECT_EQ(dropDown->currentIndex(), 2);
    // Exactly two emissions: the key press and the menu choice.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toInt(), 2);
}

} // namespace
} // namespace orvanta
