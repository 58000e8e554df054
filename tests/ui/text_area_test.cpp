/*
 * Checks that TextArea, shown at the top of a themed window, grows in height with its line count
 * only between a lower and an upper limit. It also checks that markup is kept as plain text, that
 * an overlong word wraps instead of widening the field, and that typing reports the whole text
 * through textChanged.
 */
#include "app/ui/text_area.h"
#include "tests/support/themed_test.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

class TextAreaTest : public ThemedTest {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        area = new TextArea("Question Text", 3, 6, &window);
        layout->addWidget(area);
        // The stretch takes the spare height, so the area's height follows its own size hint
        // rather than the window's 400 pixels.
        layout->addStretch(1);
        window.resize(400, 400);
        window.show();
        // Heights are read only after the window is exposed, so they come from a laid-out widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    TextArea* area = nullptr;
};

// The test treats 3 and 6 as the line limits. One line keeps the empty height, four and six lines
// grow it, nine lines stay at the six-line height, and clearing returns to the empty height.
TEST_F(TextAreaTest, GrowsWithItsLinesBetweenTheLimits) {
    const int empty = area->height();
    area->setText("one line");
    EXPECT_EQ(area->height(), empty);
    area->setText("1\n2\n3\n4");
    const int four = area->height();
    EXPECT_GT(four, empty);
    area->setText("1\n2\n3\n4\n5\n6");
    const int six = area->height();
    EXPECT_GT(six, four);
    area->setText("1\n2\n3\n4\n5\n6\n7\n8\n9");
    EXPECT_EQ(area->height(), six);
    area->setText("");
    EXPECT_EQ(area->height(), empty);
}

TEST_F(TextAreaTest, TextIsPlainAndALongWordWrapsInsteadOfWidening) {
    area->setText("<b>bold</b>");
    EXPECT_EQ(area->text(), "<b>bold</b>");
    // The label floats once any text is present, even text that looks like markup.
    EXPECT_TRUE(area->isLabelFloating());

    const QSize hint = window.sizeHint();
    const int oneLine = area->height();
    // With 500 unbroken characters the window's size hint width must stay the same, so the area
    // never pushes its layout wider.
    area->setText(QString(500, QLatin1Char('w')));
    EXPECT_EQ(window.sizeHint().width(), hint.width());
    EXPECT_LE(area->width(), window.width());
    // The word is broken over lines, so the field grows in height instead.
    EXPECT_GT(area->height(), oneLine);
    // A horizontal scroll range of 0 means nothing can scroll sideways.
    EXPECT_EQ(area->editor()->horizontalScrollBar()->maximum(), 0);

    // Typing reports the whole text.
    QSignalSpy typed(area, &TextArea::textChanged);
    // Clearing first makes the last emission carry only the typed characters.
    area->setText("");
    area->editor()->setFocus();
    QTest::keyClicks(area->editor(), "ab");
    ASSERT_GE(typed.count(), 2);
    EXPECT_EQ(typed.last().at(0).toString(), "ab");
    EXPECT_TRUE(area->isLabelFloating());
}

} // namespace
} // namespace orvanta
