#include "app/ui/notice_bar.h"
#include "app/ui/wrapping_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace orvanta {
namespace {

class NoticeBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Records shows and hides in one sequence, so that an overlap shows up as two
    // shows without a hide between them.
    void record(NoticeBar& bar) {
        QObject::connect(&bar, &NoticeBar::noticeShown,
                         [this](const QString& t) { log << QStringLiteral("show ") + t; });
        QObject::connect(&bar, &NoticeBar::noticeHidden,
                         [this](const QString& t) { log << QStringLiteral("hide ") + t; });
    }

    bool waitUntilIdle(NoticeBar& bar) {
        return QTest::qWaitFor([&] { return bar.isHidden() && bar.pendingCount() == 0; }, 10000);
    }

    QWidget window;
    QStringList log;
};

TEST_F(NoticeBarTest, QueuedNoticesShowOneAtATimeInOrder) {
    NoticeBar bar(&window, 30ms);
    record(bar);
    EXPECT_EQ(bar.objectName(), "noticeBar");
    EXPECT_TRUE(bar.isHidden());

    bar.post("Saved");
    bar.post("Imported 3 questions");
    bar.post("Invalid credentials");

    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.currentText(), "Saved");
    EXPECT_EQ(bar.findChild<QLabel*>("noticeText")->text(), "Saved");
    EXPECT_EQ(bar.pendingCount(), 2);

    ASSERT_TRUE(waitUntilIdle(bar));
    EXPECT_EQ(log, QStringList({"show Saved", "hide Saved", "show Imported 3 questions",
                                "hide Imported 3 questions", "show Invalid credentials",
                                "hide Invalid credentials"}));
    EXPECT_EQ(bar.currentText(), QString());
}

TEST_F(NoticeBarTest, NoticeStaysForItsWholeTimeBeforeTheNextOne) {
    NoticeBar bar(&window);
    EXPECT_EQ(bar.duration(), 4000ms);

    bar.post("first");
    bar.post("second");
    // Timers never fire early, so well inside the four seconds the first notice must
    // still be the one on screen.
    QTest::qWait(300);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.currentText(), "first");
    EXPECT_EQ(bar.pendingCount(), 1);
}

TEST_F(NoticeBarTest, NoticeAfterAnIdleBarShowsAtOnce) {
    NoticeBar bar(&window, 20ms);
    bar.post("one");
    ASSERT_TRUE(waitUntilIdle(bar));

    bar.post("two");
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.currentText(), "two");
    EXPECT_EQ(bar.pendingCount(), 0);
}

TEST_F(NoticeBarTest, NoticePostedWhileOneEndsKeepsItsPlaceInTheQueue) {
    NoticeBar bar(&window, 30ms);
    record(bar);
    bool posted = false;
    QObject::connect(&bar, &NoticeBar::noticeHidden, [&](const QString& text) {
        if (text == "a" && !posted) {
            posted = true;
            bar.post("c");
        }
    });

    bar.post("a");
    bar.post("b");
    ASSERT_TRUE(waitUntilIdle(bar));
    EXPECT_EQ(log, QStringList({"show a", "hide a", "show b", "hide b", "show c", "hide c"}));

    // The same with nothing waiting: the new notice gets its full time, not a blink.
    log.clear();
    posted = false;
    bar.post("a");
    ASSERT_TRUE(waitUntilIdle(bar));
    EXPECT_EQ(log, QStringList({"show a", "hide a", "show c", "hide c"}));
}

TEST_F(NoticeBarTest, SitsAtTheBottomAboveThePageAndFollowsTheWindow) {
    NoticeBar bar(&window, 10s);
    // A page added after the bar would cover it if the bar did not raise itself.
    auto* page = new QWidget(&window);
    page->setGeometry(window.rect());
    page->setAutoFillBackground(true);
    page->show();

    bar.post("Exam saved");
    const QRect placed = bar.geometry();
    EXPECT_TRUE(window.rect().contains(placed));
    EXPECT_GT(placed.bottom(), 600 - 40);
    EXPECT_NEAR(placed.center().x(), 400, 1);
    QWidget* top = window.childAt(placed.center());
    EXPECT_TRUE(top == &bar || (top != nullptr && top->parentWidget() == &bar));

    window.resize(500, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.height() == 400; }));
    EXPECT_TRUE(window.rect().contains(bar.geometry()));
    EXPECT_GT(bar.geometry().bottom(), 400 - 40);
    EXPECT_NEAR(bar.geometry().center().x(), 250, 1);
}

TEST_F(NoticeBarTest, AnActionRunsOnceEndsItsNoticeAndGoesWithIt) {
    NoticeBar bar(&window, 5s);
    record(bar);
    int undone = 0;
    bar.post("Results cleared", NoticeAction{"Undo", [&] {
                                                 ++undone;
                                                 bar.post("Restored");
                                             }});
    bar.post("Later");
    auto* action = bar.findChild<QAbstractButton*>("noticeAction");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isVisible());
    EXPECT_EQ(action->text(), "Undo");

    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(undone, 1);
    // The waiting notice comes next, then the one the action posted; neither
    // offers the action.
    EXPECT_EQ(bar.currentText(), "Later");
    EXPECT_FALSE(action->isVisible());
    action->click();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(log, QStringList({"show Results cleared", "hide Results cleared", "show Later"}));
    EXPECT_EQ(bar.pendingCount(), 1);
}

TEST_F(NoticeBarTest, AnActionIsOfferedOnlyWhileItsNoticeShows) {
    NoticeBar bar(&window, 30ms);
    int undone = 0;
    bar.post("Results cleared", NoticeAction{"Undo", [&] { ++undone; }});
    auto* action = bar.findChild<QAbstractButton*>("noticeAction");
    ASSERT_TRUE(waitUntilIdle(bar));
    EXPECT_FALSE(action->isVisible());
    action->click();
    EXPECT_EQ(undone, 0);
}

// A notice quoting a file name of thousands of characters wraps inside the
// bar, breaking the name where it has no spaces, and the text stays whole.
// A 5,000-character title wraps, is cut after a few lines, and the bar stays
// inside the window at any window size.
TEST_F(NoticeBarTest, ALongTitleWrapsAndIsCutInsideTheWindow) {
    NoticeBar bar(&window, 5000ms);
    const QString text =
        QStringLiteral("Saved ") + QString(5000, QLatin1Char('W')) + QStringLiteral(".exam");
    bar.post(text);
    ASSERT_TRUE(bar.isVisible());
    auto* label = bar.findChild<WrappingLabel*>("noticeText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    for (const QSize size : {QSize(800, 600), QSize(320, 140), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.rect().contains(bar.geometry()));
        EXPECT_LE(label->mapTo(&window, QPoint(label->width(), 0)).x(), bar.geometry().right() + 1);
        EXPECT_TRUE(label->isElided());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_GT(label->lineCount(label->width()), 1) << "the text did not wrap";
    }

    // A short text is shown whole.
    window.resize(800, 600);
    NoticeBar shortBar(&window, 5000ms);
    shortBar.post(QStringLiteral("Saved a.exam in Downloads"));
    EXPECT_FALSE(shortBar.findChild<WrappingLabel*>("noticeText")->isElided());
}

} // namespace
} // namespace orvanta
