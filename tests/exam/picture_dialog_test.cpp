/*
 * Drives PictureDialog and its PictureViewer with synthetic Qt events inside a shown 1000 × 800
 * parent window. The tests cover the fitted size, wheel and pinch zoom around a fixed point, zoom
 * limits, panning, closing, and where parts of a large picture are drawn. Helpers build plain or
 * striped images and deliver wheel, mouse and drag events straight to a widget with
 * QApplication::sendEvent. The fixture holds the dialog in a unique_ptr, so each open replaces the
 * previous dialog and table-driven loops start clean. Zoom checks compare toPicture at the pointer
 * before and after the event.
 */
#include "app/exam/picture_dialog.h"
#include "tests/support/themed_test.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace orvanta {
namespace {

QImage filledPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

// Four vertical stripes of equal width: which stripe shows where tells whether the
// right part of the picture is drawn at the right place.
const std::array<QColor, 4> kStripes{QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue),
                                     QColor(Qt::yellow)};

// Stripe i starts at x = i * width / 4, so an 8000-wide picture gets four 2000-pixel stripes.
QImage stripedPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int i = 0; i < 4; ++i) {
        painter.fillRect(QRect(i * width / 4, 0, width / 4, height), kStripes[std::size_t(i)]);
    }
    return picture;
}

// Sends only an angle delta, where 120 is one wheel notch, with no pixel delta and no scroll
// phase.
void wheel(QWidget* widget, QPointF at, int angle) {
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void mouse(QWidget* widget, QEvent::Type type, QPointF at) {
    // Moves carry no button of their own but report the left button held; a release reports
    // nothing held. This matches a real press, move, release sequence.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Two moves, the first through the midpoint, so the pan has to add up across successive move
// events.
void drag(QWidget* widget, QPointF from, QPointF to) {
    mouse(widget, QEvent::MouseButtonPress, from);
    mouse(widget, QEvent::MouseMove, (from + to) / 2);
    mouse(widget, QEvent::MouseMove, to);
    mouse(widget, QEvent::MouseButtonRelease, to);
}

class PictureDialogTest : public ThemedTest {
protected:
    // The dialog's 900 × 720 limit in the fit test is 90% of this window size.
    PictureDialogTest() {
        window.resize(1000, 800);
        window.show();
    }

    // Waiting for exposure gives the viewer its real size before pictureRect or toPicture are
    // read.
    PictureViewer* open(QImage picture) {
        dialog = std::make_unique<PictureDialog>(theme, std::move(picture), &window);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog->viewer();
    }

    static void expectNear(QPointF actual, QPointF expected, double tolerance) {
        EXPECT_NEAR(actual.x(), expected.x(), tolerance);
        EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    }

    QWidget window;
    std::unique_ptr<PictureDialog> dialog;
};

TEST_F(PictureDialogTest, FitsTheWholePictureIntoMostOfTheWindowKeepingItsShape) {
    struct Case {
        const char* name;
        QSize picture;
        QSizeF shown; // the fitted picture, in screen pixels
    };
    // The dialog may take 900 × 720 of the 1000 × 800 window, 24 of it padding.
    const Case cases[] = {
        {"wide", {2000, 500}, {876, 219}},
        {"tall", {400, 1600}, {174, 696}},
        {"small, enlarged at most twice", {100, 80}, {200, 160}},
    };
    // The room is 876 × 696 after padding. For 2000 × 500 the factor is min(876/2000, 696/500) =
    // 0.438, which gives 876 × 219. For 400 × 1600 it is 696/1600 = 0.435, which gives 174 × 696.
    // For 100 × 80 the factor would be about 8.7 but is capped at 2, which gives 200 × 160.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureViewer* viewer = open(filledPicture(c.picture.width(), c.picture.height()));
        EXPECT_EQ(dialog->objectName(), "pictureDialog");
        EXPECT_EQ(viewer->objectName(), "pictureViewer");
        EXPECT_LE(dialog->width(), 900);
        EXPECT_LE(dialog->height(), 720);

        const QRectF shown = viewer->pictureRect();
        EXPECT_NEAR(shown.width(), c.shown.width(), 1.0);
        EXPECT_NEAR(shown.height(), c.shown.height(), 1.0);
        // Half a pixel of slack lets a rect with fractional edges still count as inside the
        // viewer.
        EXPECT_TRUE(QRectF(viewer->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown));
        // Centred in the viewer.
        expectNear(shown.center(), QRectF(viewer->rect()).center(), 1.0);
        // Zoom is relative to the fitted size, so it reads 1.0 right after opening.
        EXPECT_EQ(viewer->zoom(), 1.0);
    }
}

TEST_F(PictureDialogTest, WheelZoomsAroundThePointer) {
    PictureViewer* viewer = open(filledPicture(1600, 1200));
    const QPointF first(200, 150);
    const QPointF second(600, 400);
    struct Step {
        QPointF at;
        int angle;
        double zoom;
    };
    const Step steps[] = {
        {first, 120, 1.25}, {second, 240, 1.25 * 1.25 * 1.25}, {second, -120, 1.5625}};
    // Each 120 notch multiplies zoom by 1.25. So 240 adds two more notches, giving 1.25³, and −120
    // divides once, back to 1.25² = 1.5625.
    for (const Step& step : steps) {
        const QPointF under = viewer->toPicture(step.at);
        wheel(viewer, step.at, step.angle);
        EXPECT_NEAR(viewer->zoom(), step.zoom, 1e-9);
        // The picture point under the pointer must stay within half a pixel of where it was.
        expectNear(viewer->toPicture(step.at), under, 0.5);
    }
}

TEST_F(PictureDialogTest, PinchZoomsAroundItsCentre) {
    PictureViewer* viewer = open(filledPicture(1600, 1200));
    const QPointF at(300, 200);
    const QPointF under = viewer->toPicture(at);
    // A pinch value of 0.5 takes zoom from 1 to 1.5, anchored at the gesture's position.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                              at, at, viewer->mapToGlobal(at), 0.5, QPointF());
    QApplication::sendEvent(viewer, &pinch);
    EXPECT_NEAR(viewer->zoom(), 1.5, 1e-9);
    expectNear(viewer->toPicture(at), under, 0.5);
}

TEST_F(PictureDialogTest, ZoomStaysBetweenTheFittedSizeAndEightTimesIt) {
    PictureViewer* viewer = open(filledPicture(2000, 500));
    const QRectF fitted = viewer->pictureRect();
    const QPointF at(100, 100);
    // Thirty notches would reach 1.25^30, far past the cap, so zoom must stop at kMaxZoom. The
    // width check shows that cap is eight times the fitted width.
    for (int i = 0; i < 30; ++i) {
        wheel(viewer, at, 120);
    }
    EXPECT_DOUBLE_EQ(viewer->zoom(), PictureViewer::kMaxZoom);
    EXPECT_NEAR(viewer->pictureRect().width(), fitted.width() * 8, 1e-6);

    // Thirty notches back stop at the fitted size, never below it.
    for (int i = 0; i < 30; ++i) {
        wheel(viewer, at, -120);
    }
    EXPECT_DOUBLE_EQ(viewer->zoom(), 1.0);
    // Back at the fitted size the picture is whole and centred again, wherever it was zoomed.
    EXPECT_EQ(viewer->pictureRect(), fitted);
    // Wheel events alone never close the dialog.
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PictureDialogTest, DragPansWithinThePictureAndKeepsTheDialogOpen) {
    PictureViewer* viewer = open(filledPicture(1600, 1200));
    const QRectF fitted = viewer->pictureRect();

    // At the fitted size there is nothing to pan to.
    drag(viewer, {300, 300}, {200, 250});
    EXPECT_EQ(viewer->pictureRect(), fitted);
    EXPECT_TRUE(dialog->isVisible());

    // 480 is four notches, 1.25⁴ ≈ 2.44, so the picture overflows the viewer and can be moved.
    wheel(viewer, QRectF(viewer->rect()).center(), 480);
    const QRectF zoomed = viewer->pictureRect();
    drag(viewer, {300, 300}, {250, 280});
    // The picture follows the pointer one to one: a drag of (−50, −20) shifts it by exactly that.
    EXPECT_EQ(viewer->pictureRect(), zoomed.translated(-50, -20));
    EXPECT_TRUE(dialog->isVisible());

    // Dragging far beyond the top-left corner stops with the corner at the viewer's.
    drag(viewer, {100, 100}, {5000, 5000});
    EXPECT_EQ(viewer->pictureRect().topLeft(), QPointF(0, 0));
    EXPECT_TRUE(dialog->isVisible());
    // A drag, however long, neither closes nor accepts the dialog.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(PictureDialogTest, ClickOrEscapeCloses) {
    struct Case {
        const char* name;
        std::function<void(PictureViewer*)> act;
    };
    const Case cases[] = {
        {"click",
         [](PictureViewer* v) { QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(200, 200)); }},
        {"press and release a few pixels apart",
         [](PictureViewer* v) {
             // Two or three pixels of motion still count as a click, not a pan.
             mouse(v, QEvent::MouseButtonPress, {200, 200});
             mouse(v, QEvent::MouseMove, {202, 201});
             mouse(v, QEvent::MouseButtonRelease, {202, 201});
         }},
        {"click when zoomed",
         [](PictureViewer* v) {
             // 360 is three notches, so the picture is zoomed in, yet a click without motion still
             // closes.
             wheel(v, {200, 200}, 360);
             QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(200, 200));
         }},
        {"escape", [](PictureViewer* v) { QTest::keyClick(v, Qt::Key_Escape); }},
    };
    // Each case opens a new dialog, so the dialog closed in the previous case plays no part.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureViewer* viewer = open(filledPicture(1600, 1200));
        c.act(viewer);
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(PictureDialogTest, DrawsEachPartOfAHugePictureWhereItBelongs) {
    // 8000 × 2000 is shrunk well below full size to fit, so the drawing must map each part
    // correctly when scaled down and when zoomed.
    PictureViewer* viewer = open(stripedPicture(8000, 2000));
    const auto expectStripesInPlace = [&] {
        const QImage shown = viewer->grab().toImage();
        // Only points inside both the picture and the viewer are sampled.
        const QRectF visible = viewer->pictureRect().intersected(QRectF(viewer->rect()));
        const double stripe = viewer->pictureSize().width() / 4.0;
        for (int i = 1; i < 16; ++i) {
            // Fifteen points spread evenly across the visible width, on its middle row.
            const QPointF at(visible.left() + visible.width() * i / 16.0, visible.center().y());
            const double x = viewer->toPicture(at).x();
            const double edge = std::fmod(x, stripe);
            if (edge < 40 || stripe - edge < 40) {
                continue; // smoothing mixes colours at a stripe's edge
            }
            SCOPED_TRACE(x);
            // x / stripe truncates to the index, 0 to 3, of the stripe expected at that picture x.
            EXPECT_EQ(shown.pixelColor(at.toPoint()), kStripes[std::size_t(x / stripe)]);
        }
    };
    expectStripesInPlace();
    // Zoomed in over the third stripe, and then over the far right end.
    wheel(viewer, QRectF(viewer->rect()).center() + QPointF(60, 0), 600);
    expectStripesInPlace();
    // Two leftward drags of 800 pixels move the view towards the picture's right end.
    drag(viewer, {800, 100}, {0, 100});
    drag(viewer, {800, 100}, {0, 100});
    expectStripesInPlace();
}

} // namespace
} // namespace orvanta
