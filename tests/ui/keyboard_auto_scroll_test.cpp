/*
 * Tests global keyboard auto-scroll. Once installGlobalKeyboardAutoScroll is in place, focusing a
 * widget inside a QScrollArea scrolls just far enough to show its bottom plus any scroll-bottom
 * margin. The scroll runs in a series of delayed, animated attempts and never moves up. It leaves
 * out targets that were deleted or hidden, and in nested areas it scrolls the inner area first and
 * then the outer one. The fixture builds a 200 px scroll area with no margins or spacing, so page
 * positions are plain sums of widget heights. Tests wait kAllAttempts so that every attempt has
 * run before the final check.
 */
#include "app/ui/keyboard_auto_scroll.h"
#include "app/ui/text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Assumes the test binary runs under a QApplication; the cast yields null otherwise.
QApplication& app() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Long enough for every attempt and its animation, with room for a slow machine.
constexpr int kAllAttempts =
    static_cast<int>((kAutoScrollDelays.back() + kAutoScrollAnimation).count()) + 300;

// Fixed-height empty widget used as a spacer to push fields out of view.
QWidget* gap(int height) {
    auto* w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

// A 200 px high scroll area over a page: a field at the top, a 600 px gap, a text
// field, and 300 px more below.
class AutoScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test installs the auto-scroll itself before building its widgets.
        installGlobalKeyboardAutoScroll(app());
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        area = new QScrollArea(&window);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        top = new QLineEdit(page);
        field = new TextField("Answer", page);
        layout->addWidget(top);
        layout->addWidget(gap(600));
        layout->addWidget(field);
        layout->addWidget(gap(300));
        area->setWidget(page);
        outer->addWidget(area);
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The top field is in view from the start, so focusing it scrolls nothing.
        top->setFocus();
        // Focusing a widget that is already visible must leave the bar at 0.
        ASSERT_EQ(bar()->value(), 0);
    }

    QScrollBar* bar() const { return area->verticalScrollBar(); }
    int viewportHeight() const { return area->viewport()->height(); }
    // Where the bottom edge (exclusive) of the field's editor, which takes the focus, is
    // on the page.
    int fieldEnd() const {
        // Focus lands on the TextField's inner line edit, so the editor's edge is measured and not
        // the TextField's.
        QWidget* editor = field->lineEdit();
        return editor->mapTo(area->widget(), QPoint()).y() + editor->height();
    }

    QWidget window;
    QScrollArea* area = nullptr;
    QLineEdit* top = nullptr;
    TextField* field = nullptr;
};

TEST_F(AutoScrollTest, FocusScrollsJustFarEnoughToShowTheFieldAndItsMarginAtTheBottom) {
    struct Case {
        const char* name;
        int startValue;
        int margin;
        bool focusField;
        // -1: the field's end plus the margin at the viewport's end; -2: the maximum.
        int expected;
    };
    // Cases run one after another on the same page, each resetting margin, focus and scroll value
    // first.
    const Case cases[] = {
        {"field below the view", 0, 0, true, -1},
        {"margin on the text field counts for its editor", 0, 40, true, -1},
        {"huge margin stops at the end of the page", 0, 100000, true, -2},
        {"field above the view: never scroll up", 500, 0, false, 500},
        {"field already in view", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The margin is set on the TextField, but its editor takes the focus. The margin still
        // counts because the nearest ancestor's setting applies.
        setScrollBottomMargin(field, c.margin);
        // No widget keeps the focus, so focusing the target is a real focus change.
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        bar()->setValue(c.startValue);
        ASSERT_EQ(bar()->value(), c.startValue);

        QWidget* target = c.focusField ? static_cast<QWidget*>(field->lineEdit()) : top;
        target->setFocus();
        ASSERT_TRUE(target->hasFocus());

        int expected = c.expected;
        if (expected == -1) {
            // For example, an editor ending at page y 680 with margin 40 in a 200 px viewport
            // gives 680 + 40 - 200 = 520.
            expected = fieldEnd() + c.margin - viewportHeight();
        } else if (expected == -2) {
            expected = bar()->maximum();
        }
        // When no scroll is expected there is nothing to wait for. The wait below still checks
        // that no later attempt moves the bar.
        if (expected != c.startValue) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return bar()->value() == expected; }, 3000))
                << "value " << bar()->value() << ", expected " << expected;
        }
        // Waiting through every attempt shows that the value stays put and no later attempt
        // overshoots.
        QTest::qWait(kAllAttempts);
        EXPECT_EQ(bar()->value(), expected);
    }
}

TEST_F(AutoScrollTest, FirstAttemptAnimatesRatherThanJumping) {
    field->setFocus();
    ASSERT_TRUE(field->lineEdit()->hasFocus());
    const int expected = fieldEnd() - viewportHeight();
    // Just after the first delay the animation is still running, so the bar is short of its target
    // rather than already there.
    QTest::qWait(static_cast<int>(kAutoScrollDelays.front().count()) + 60);
    const int early = bar()->value();
    EXPECT_LT(early, expected);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar()->value() == expected; }, 3000));
}

TEST_F(AutoScrollTest, AFieldGoneOrHiddenBeforeTheAttemptsIsLeftAlone) {
    field->setFocus();
    // The focused field is deleted before the first attempt, so no attempt may scroll.
    delete field;
    field = nullptr;
    QTest::qWait(kAllAttempts);
    EXPECT_EQ(bar()->value(), 0);

    auto* late = new QLineEdit(area->widget());
    area->widget()->layout()->addWidget(late);
    // The 400 px gap keeps the late field below the view.
    area->widget()->layout()->addWidget(gap(400));
    QTest::qWait(50);
    late->setFocus();
    // The window is hidden before the attempts run, so nothing may scroll.
    window.hide();
    QTest::qWait(kAllAttempts);
    EXPECT_EQ(bar()->value(), 0);
}

TEST(AutoScrollNested, InnerAreaScrollsFirstThenTheOuterOneShowsIt) {
    installGlobalKeyboardAutoScroll(app());
    QWidget window;
    auto* outerLayout = new QVBoxLayout(&window);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    auto* outer = new QScrollArea(&window);
    outer->setFrameShape(QFrame::NoFrame);
    outer->setWidgetResizable(true);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto* inner = new QScrollArea;
    inner->setFrameShape(QFrame::NoFrame);
    inner->setWidgetResizable(true);
    // The inner area is 150 px high, and deep sits 400 px down its page, out of view in both
    // areas.
    inner->setFixedHeight(150);
    auto* innerPage = new QWidget;
    auto* innerLayout = new QVBoxLayout(innerPage);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->setSpacing(0);
    auto* start = new QLineEdit;
    auto* deep = new QLineEdit;
    innerLayout->addWidget(gap(400));
    innerLayout->addWidget(deep);
    innerLayout->addWidget(gap(100));
    inner->setWidget(innerPage);
    pageLayout->addWidget(start);
    pageLayout->addWidget(gap(300));
    pageLayout->addWidget(inner);
    pageLayout->addWidget(gap(300));
    outer->setWidget(page);
    outerLayout->addWidget(outer);
    window.resize(300, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Start sits at the top and is already visible, so focusing it first makes deep's focus a real
    // change.
    start->setFocus();
    deep->setFocus();
    // Two full rounds of attempts: one for the inner area and one for the outer.
    QTest::qWait(2 * kAllAttempts);
    const int innerEnd = deep->mapTo(inner->viewport(), QPoint()).y() + deep->height();
    // Deep's bottom ends exactly at the inner viewport's bottom.
    EXPECT_EQ(innerEnd, inner->viewport()->height());
    const int outerEnd = deep->mapTo(outer->viewport(), QPoint()).y() + deep->height();
    // The outer area then shows that same bottom edge at its own viewport's bottom.
    EXPECT_EQ(outerEnd, outer->viewport()->height());
}

TEST(ScrollBottomMargin, TheNearestSettingCountsAndNoneMeansZero) {
    QWidget outer;
    auto* middle = new QWidget(&outer);
    auto* inner = new QWidget(middle);
    EXPECT_EQ(scrollBottomMargin(inner), 0);
    setScrollBottomMargin(&outer, 24);
    EXPECT_EQ(scrollBottomMargin(inner), 24);
    setScrollBottomMargin(middle, 8);
    EXPECT_EQ(scrollBottomMargin(inner), 8);
    EXPECT_EQ(scrollBottomMargin(&outer), 24);
    // An explicit 0 overrides the 8 inherited from middle, so zero counts as a setting of its own.
    setScrollBottomMargin(inner, 0);
    EXPECT_EQ(scrollBottomMargin(inner), 0);
}

} // namespace
} // namespace orvanta
