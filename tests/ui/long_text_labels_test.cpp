/*
 * Checks that two label widgets cope with very long text: ElidedLabel keeps to one line cut with
 * an ellipsis, and WrappingLabel wraps and grows in height instead of width. Each case puts the
 * label in a Holder window, checks the size hints before showing, then shows the window and checks
 * the laid-out result. spacedText gives text with spaces to break at, and a run of 'W' gives a
 * single word with no break point.
 */
#include "app/ui/elided_label.h"
#include "app/ui/wrapping_label.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Appends "Networking " until the text is at least length characters long, then truncates to
// exactly length; for example, 15 gives two copies (22 characters) cut to "Networking Netw".
QString spacedText(int length) {
    QString text;
    while (text.size() < length) {
        text += QStringLiteral("Networking ");
    }
    text.truncate(length);
    return text;
}

// A window holding only the label, as a page would.
struct Holder {
    // The layout reparents label into window, so tests create the label with new and never delete
    // it. The stretch below takes the spare height, so the label keeps its own hinted height.
    explicit Holder(QWidget* label) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(label);
        column->addStretch(1);
    }
    QWidget window;
};

TEST(ElidedLabelTest, LongTextIsCutWithAnEllipsisAndKeepsTheWindowNarrow) {
    const QString texts[] = {spacedText(5000), QString(5000, QLatin1Char('W')),
                             QStringLiteral("first line\nsecond line ") + spacedText(300)};
    // The width a short title asks for; a long label's minimum must not exceed it, so long text
    // never forces its page wider.
    const int shortWidth = ElidedLabel(QStringLiteral("Networking Basics")).sizeHint().width();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        auto* label = new ElidedLabel(text);
        Holder holder(label);
        EXPECT_LE(label->minimumSizeHint().width(), shortWidth);
        EXPECT_LE(holder.window.minimumSizeHint().width(), 200);
        EXPECT_LE(holder.window.sizeHint().width(), 800);
        // One line high even for the text that holds a newline.
        EXPECT_EQ(label->sizeHint().height(), label->fontMetrics().height());

        // 300 px is far narrower than any of the texts, so each one must be elided once shown.
        holder.window.resize(300, 100);
        holder.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder.window));
        EXPECT_EQ(label->text(), text);
        EXPECT_TRUE(label->isElided());
        const QString shown = label->displayedText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
        // The shown text, ellipsis included, must fit inside the label's width.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
    }
}

TEST(ElidedLabelTest, TextThatFitsShowsWhole) {
    auto* label = new ElidedLabel(QStringLiteral("Networking Basics • 42 questions"));
    Holder holder(label);
    holder.window.resize(600, 100);
    holder.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder.window));
    EXPECT_FALSE(label->isElided());
    EXPECT_EQ(label->displayedText(), label->text());
    // The hint asks for the whole text when it is short.
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(label->text()));
}

TEST(WrappingLabelTest, BreaksLongWordsAndGrowsInHeightNotWidth) {
    const QString texts[] = {spacedText(5000), QString(5000, QLatin1Char('W'))};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        auto* label = new WrappingLabel(text);
        Holder holder(label);
        EXPECT_LE(holder.window.minimumSizeHint().width(), 200);
        EXPECT_LE(holder.window.sizeHint().width(), 800);

        // Every line fits the width, so the lines together need the text's
        // whole advance spread over them.
        const int advance = label->fontMetrics().horizontalAdvance(text);
        const int lines = label->lineCount(300);
        // For example, an advance of 30000 px needs at least 100 lines at 300 px each, and the
        // upper bound of 200 allows lines that average only half full where words break early.
        EXPECT_GE(lines, advance / 300);
        EXPECT_LE(lines, advance / 150);
        EXPECT_GE(label->heightForWidth(300), lines * label->fontMetrics().height());

        // The window's layout asks the label for its height at the width given.
        EXPECT_GE(holder.window.heightForWidth(320), label->heightForWidth(300));
        // Gives the window the height its layout wants at width 320, so the label gets its full
        // wrapped height.
        holder.window.resize(320, holder.window.heightForWidth(320));
        holder.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder.window));
        // Processes events briefly so any layout work queued by showing is done before the
        // geometry is read.
        QTest::qWait(5);
        EXPECT_LE(label->geometry().right(), holder.window.width());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_EQ(label->text(), text);
    }
}

TEST(WrappingLabelTest, LineBreaksInTheTextStartNewLines) {
    WrappingLabel label(QStringLiteral("Imported bank.txt\nSkipped 2 questions"));
    // At 1000 px neither line wraps, so the count comes only from the newline, the same as for
    // "a\nb".
    EXPECT_EQ(label.lineCount(1000), 2);
    EXPECT_EQ(label.lineCount(1000), WrappingLabel(QStringLiteral("a\nb")).lineCount(1000));
    EXPECT_EQ(WrappingLabel(QStringLiteral("ab")).lineCount(1000), 1);
}

} // namespace
} // namespace orvanta
