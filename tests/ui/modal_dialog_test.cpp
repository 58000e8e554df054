/*
 * Checks ModalDialog: how each way of closing sets the result, where the title, content and
 * actions sit, how an action with a handler and the close button behave, and how the surface is
 * painted. The fixture builds one dialog over a shown parent, with a content label, a declining
 * "Cancel" action and an accepting "Delete" action. Every test starts from that state, and
 * TearDown deletes the dialog.
 */
#include "app/ui/buttons.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/theme.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace orvanta {
namespace {

class ModalDialogTest : public ThemedTest {
protected:
    void SetUp() override {
        parent.resize(600, 400);
        // The parent is shown before the dialog is created, so the dialog opens over a visible
        // window.
        parent.show();
        dialog = new ModalDialog(theme, "Delete exam?", &parent);
        dialog->setContent(new QLabel("The exam and its results will be deleted."));
        cancel = dialog->addAction("Cancel", false);
        // The second argument picks accept or decline, as the first test shows. The second test
        // expects Delete, the only action passing true as the third argument, to be a
        // FilledButton, and Cancel to be a TextButton.
        remove = dialog->addAction("Delete", true, true);
    }

    // Deleting the dialog takes it out of parent's children, so destroying parent afterwards does
    // not delete it a second time.
    void TearDown() override { delete dialog; }

    QWidget parent;
    ModalDialog* dialog = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* remove = nullptr;
};

TEST_F(ModalDialogTest, ActionsCloseTheDialogAcceptingOrDecliningAndAnyOtherCloseDeclines) {
    struct Case {
        const char* how;
        std::function<void(ModalDialog&)> close;
        int result;
    };
    const Case cases[] = {
        {"accepting action",
         [](ModalDialog& d) {
             // Action buttons are found by the object name "dialogAction_" followed by the
             // action's text.
             QTest::mouseClick(d.findChild<QPushButton*>("dialogAction_Delete"), Qt::LeftButton);
         },
         QDialog::Accepted},
        {"declining action",
         [](ModalDialog& d) {
             QTest::mouseClick(d.findChild<QPushButton*>("dialogAction_Cancel"), Qt::LeftButton);
         },
         QDialog::Rejected},
        {"Esc", [](ModalDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
        {"window close", [](ModalDialog& d) { d.close(); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The same dialog is reopened for each case, so a new spy per case counts only that case's
        // finished signal.
        QSignalSpy finished(dialog, &QDialog::finished);
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_TRUE(dialog->isModal());
        c.close(*dialog);
        // The dialog may hide after the close call returns, so the check waits up to 2000 ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000));
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), c.result);
        EXPECT_EQ(dialog->result(), c.result);
    }
}

TEST_F(ModalDialogTest, TitleContentAndActionsAreLaidOutTopToBottomWithActionsAtTheRight) {
    dialog->resize(420, 240);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // Forces any pending layout so the geometries compared below are final.
    dialog->layout()->activate();

    auto* title = dialog->findChild<QLabel*>("dialogTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Delete exam?");
    EXPECT_EQ(title->font().pixelSize(), 24);
    EXPECT_NE(qobject_cast<FilledButton*>(remove), nullptr);
    EXPECT_NE(qobject_cast<TextButton*>(cancel), nullptr);
    EXPECT_EQ(dialog->findChild<QPushButton*>("dialogAction_Cancel"), cancel);

    QWidget* content = dialog->content();
    EXPECT_LT(title->geometry().bottom(), content->geometry().top());
    EXPECT_LT(content->geometry().bottom(), remove->geometry().top());
    EXPECT_LT(cancel->geometry().right(), remove->geometry().left());
    // Cancel sits left of Delete, on the same row.
    EXPECT_EQ(cancel->geometry().center().y(), remove->geometry().center().y());
    // The last action ends at the surface's inner padding, far right of the title start.
    EXPECT_GT(remove->geometry().right(), dialog->width() - 64);
    // With the width of 420, the right edge must fall between 357 and 395 px.
    EXPECT_LT(remove->geometry().right(), dialog->width() - 24);

    // A QPointer becomes null when its widget is destroyed, so this shows that setContent deletes
    // the content it replaces.
    const QPointer<QWidget> old = content;
    dialog->setContent(new QLabel("Other"));
    EXPECT_TRUE(old.isNull());
}

// A form dialog checks its input before closing, and offers a close button.
TEST_F(ModalDialogTest, ActionWithHandlerLeavesClosingToItAndCloseButtonDeclines) {
    int runs = 0;
    bool closeNow = false;
    // With a handler, a click only runs the handler, and the dialog stays open unless the handler
    // closes it.
    QPushButton* check = dialog->addAction("Check", [&] {
        ++runs;
        if (closeNow) {
            dialog->accept();
        }
    });
    QAbstractButton* close = dialog->addCloseButton();
    EXPECT_EQ(close->objectName(), "dialogCloseButton");
    EXPECT_EQ(close->accessibleName(), close->toolTip());
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->layout()->activate();
    const QRect title = dialog->findChild<QLabel*>("dialogTitle")->geometry();
    // The close button sits right of the title and starts above the title's bottom, which puts it
    // on the title row.
    EXPECT_GT(close->geometry().left(), title.right());
    EXPECT_LT(close->geometry().top(), title.bottom());

    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog->isVisible());
    closeNow = true;
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // Reopens after the accept so the close button is pressed on a visible dialog.
    dialog->open();
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ModalDialogTest, SurfaceIsWhiteWithRoundedCorners) {
    dialog->resize(420, 240);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const QImage image = dialog->grab().toImage();
    const QRect title = dialog->findChild<QLabel*>("dialogTitle")->geometry();
    // Left of the title, inside the surface, above the shadow's reach of the corner.
    EXPECT_EQ(image.pixelColor(title.left() - 8, title.center().y()), QColor(Qt::white));
    // The surface's corner is cut away by the 28 px radius.
    const QPoint surfaceCorner(title.left() - 24, title.top() - 24);
    // surfaceCorner is 24 px up and left of the title. Two pixels inside it lies within the 28 px
    // rounding, so the pixel must be mostly transparent.
    const QColor corner = image.pixelColor(surfaceCorner + QPoint(2, 2));
    EXPECT_LT(corner.alpha(), 128);
}

} // namespace
} // namespace orvanta
