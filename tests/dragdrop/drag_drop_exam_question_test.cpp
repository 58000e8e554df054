#include "app/dragdrop/drag_drop_exam_question.h"
#include "app/model/question.h"
#include "app/text/base64.h"
#include "tests/dragdrop/canvas_questions.h"
#include "tests/support/temp_folder.h"
#include "tests/support/themed_test.h"

#include <QBuffer>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvanta {
namespace {

std::string solidPng(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toStdString();
}

std::string pngBytes(int width, int height) {
    return solidPng(width, height, QColor(40, 120, 200));
}

// A picture made in memory, as an .exam file carries it.
std::string pngBase64(int width, int height) {
    return base64Encode(pngBytes(width, height));
}

using test_support::panelQuestion;
using test_support::region;

// The worked example with its 800 × 600 picture embedded.
Question pictureQuestion() {
    Question q = test_support::regionsOn800x600();
    q.imageData = pngBase64(800, 600);
    return q;
}

QPoint centre(const QRectF& r) {
    return r.center().toPoint();
}

class DragDropExamQuestionTest : public ThemedTest {
protected:
    DragDropExamQuestion& make(const Question& q, QSize size, LabelMap mapping = {}) {
        widget = std::make_unique<DragDropExamQuestion>(DragDropExamQuestion::Inputs{
            theme, &q, std::move(mapping), [this](const LabelMap& m) { reports.push_back(m); }});
        widget->resize(size);
        widget->show();
        QCoreApplication::processEvents();
        return *widget;
    }

    void waitForPicture() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->pictureLoaded(); }, 10000));
    }

    // Press on `from`, move past the start distance, then to `to`, and release there.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(widget.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(widget.get(), from + QPoint(6, 6));
        QTest::mouseMove(widget.get(), to);
        QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, to);
    }

    std::vector<LabelMap> reports;
    std::unique_ptr<DragDropExamQuestion> widget;
};

TEST_F(DragDropExamQuestionTest, NoUsableSourceOrTargetShowsThePlaceholder) {
    Question noTargets = panelQuestion();
    noTargets.targets = {region("  ", {}, "Chest"), region("")};
    auto& w = make(noTargets, {900, 600});
    EXPECT_TRUE(w.showsPlaceholder());
    // The candidate is told in plain words, and a screen reader with them.
    EXPECT_EQ(w.accessibleDescription(),
              QStringLiteral("This question has no answer key yet, so it cannot be answered. "
                             "Tell the exam's author."));
    EXPECT_TRUE(w.sourceRect("S1").isEmpty());
    // Nothing to drag: pressing anywhere changes nothing.
    drag({20, 20}, {400, 300});
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(w.grab().isNull());

    Question noSources = panelQuestion();
    noSources.sources.clear();
    EXPECT_TRUE(make(noSources, {900, 600}).showsPlaceholder());
    EXPECT_FALSE(make(panelQuestion(), {900, 600}).showsPlaceholder());
    EXPECT_TRUE(widget->accessibleDescription().isEmpty());
}

TEST_F(DragDropExamQuestionTest, TheDesignScaleScalesEverySizeAndThePointer) {
    const Question q = panelQuestion();
    auto& w = make(q, {1800, 1200});
    w.setScale(2);
    EXPECT_TRUE(w.isCompact()); // 900 × 600 design pixels
    EXPECT_NEAR(w.sourcesPanelRect().width(), 2 * 387, 1e-6);
    EXPECT_NEAR(w.sourceRect("S1").width(), 2 * 210, 1e-6);
    drag(centre(w.sourceRect("S2")), centre(w.targetRect("T2")));
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S2", "T2"}}));
}

TEST_F(DragDropExamQuestionTest, ThePictureArrivingSwitchesToThePictureLayout) {
    const Question q = pictureQuestion();
    // The picture is decoded off the UI thread: the panels show until it arrives. The
    // worker threads are kept busy meanwhile, so it cannot arrive too early to see that.
    QThreadPool& pool = *QThreadPool::globalInstance();
    QSemaphore hold;
    const int workers = pool.maxThreadCount();
    for (int i = 0; i < workers; ++i) {
        pool.start([&hold] { hold.acquire(); });
    }
    auto& w = make(q, {1200, 700});
    EXPECT_FALSE(w.pictureLoaded());
    EXPECT_FALSE(w.usesPictureLayout());
    EXPECT_FALSE(w.sourcesPanelRect().isEmpty());
    hold.release(workers);
    waitForPicture();
    EXPECT_TRUE(w.usesPictureLayout());
    // Not above natural size: s = 1, centred.
    EXPECT_EQ(w.pictureAreaRect(), QRectF(200, 50, 800, 600));
    EXPECT_EQ(w.sourceRect("S1"), QRectF(240, 110, 160, 60));
    EXPECT_EQ(w.targetRect("T1"), QRectF(620, 350, 180, 80));
    EXPECT_FALSE(w.grab().isNull());
    EXPECT_TRUE(reports.empty());
}

// Which bytes make the picture is decided in the core (question_picture_test); the canvas
// shows what it decides, wherever the bytes come from.
TEST_F(DragDropExamQuestionTest, TheQuestionPictureIsTheOneTheExamPageShows) {
    const test_support::TempFolder folder;
    const std::string file = folder.write("diagram.png", pngBytes(640, 480));
    const std::string notAPicture = folder.write("notes.png", "plain text, no picture");
    struct Case {
        const char* name;
        std::string imagePath;
        std::string imageData;
        std::string itemData;
        QSizeF shown; // empty: no picture
    };
    for (const Case& c : {
             Case{"the embedded data first", file, pngBase64(800, 600), "", {800, 600}},
             Case{"then the file", file, "bm90IGEgcGljdHVyZQ==", "", {640, 480}},
             Case{"then the regions", notAPicture, "", pngBase64(300, 200), {300, 200}},
             Case{"nothing", "", "", "%%%", {}},
         }) {
        SCOPED_TRACE(c.name);
        Question q = pictureQuestion();
        q.imagePath = c.imagePath;
        q.imageData = c.imageData;
        q.targets[1]["parent_image_data"] = c.itemData;
        auto& w = make(q, {1200, 700});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.pictureLoading(); }, 10000));
        EXPECT_EQ(w.pictureLoaded(), !c.shown.isEmpty());
        EXPECT_EQ(w.usesPictureLayout(), !c.shown.isEmpty());
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(w.pictureAreaRect().size(), c.shown);
        }
    }
}

TEST_F(DragDropExamQuestionTest, ThePictureIsLoadedAgainOnlyWhenItsSourceChanges) {
    const Question first = pictureQuestion();
    auto& w = make(first, {1200, 700}, LabelMap{{"S1", "T1"}});
    waitForPicture();
    // Another question object with the same picture: the picture stays.
    Question same = first;
    w.setArguments(&same, LabelMap{{"S1", "T1"}});
    EXPECT_TRUE(w.pictureLoaded());
    EXPECT_FALSE(w.pictureLoading());
    Question other = first;
    other.imageData = pngBase64(400, 300);
    w.setArguments(&other, LabelMap{{"S1", "T1"}});
    EXPECT_FALSE(w.usesPictureLayout());
    waitForPicture();
    EXPECT_EQ(w.pictureAreaRect().size(), QSizeF(400, 300));
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S1", "T1"}}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(DragDropExamQuestionTest, OnAScaledGraphicsViewThePictureStaysInItsArea) {
    // The exam view shows its widgets on a scaled graphics view: the picture, blitted in
    // device pixels, must land where the scaled canvas has its picture area.
    const Question q = pictureQuestion();
    QGraphicsScene scene;
    auto* canvas = new DragDropExamQuestion({theme, &q, {}, {}});
    canvas->resize(1200, 700);
    scene.addWidget(canvas);
    scene.setSceneRect(0, 0, 1200, 700);
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setTransform(QTransform::fromScale(0.5, 0.5));
    view.resize(600, 350);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->pictureLoaded(); }, 10000));
    ASSERT_TRUE(canvas->usesPictureLayout());
    const QImage shot = view.grab().toImage();
    const QRgb picture = qRgb(40, 120, 200);
    // The picture area is (200, 50) – (1000, 650) on the canvas, half of it on the view.
    EXPECT_EQ(shot.pixel(105, 30), picture);
    EXPECT_EQ(shot.pixel(495, 320), picture);
    EXPECT_NE(shot.pixel(95, 175), picture);
    EXPECT_NE(shot.pixel(505, 175), picture);
    EXPECT_NE(shot.pixel(300, 20), picture);
}

TEST_F(DragDropExamQuestionTest, ATargetUnderADraggedSourceIsTinted) {
    const Question q = pictureQuestion();
    auto& w = make(q, {1200, 700});
    waitForPicture();
    const QPoint inside = w.targetRect("T1").topLeft().toPoint() + QPoint(12, 12);
    const QRgb resting = w.grab().toImage().pixel(inside);
    const QPoint from = centre(w.sourceRect("S2"));
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(widget.get(), from + QPoint(6, 6));
    // Over the target, away from the lifted copy that follows the pointer.
    const QPoint over = w.targetRect("T1").bottomRight().toPoint() - QPoint(4, 4);
    QTest::mouseMove(widget.get(), over);
    const QImage hovering = w.grab().toImage();
    EXPECT_NE(hovering.pixel(inside), resting);
    QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, over);
    EXPECT_EQ(w.grab().toImage().pixel(inside), resting);
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S2", "T1"}}));
}

TEST_F(DragDropExamQuestionTest, OnThePictureADroppedSourceSitsCentredOnItsTarget) {
    const Question q = pictureQuestion();
    auto& w = make(q, {1200, 700});
    waitForPicture();
    const QRectF t1 = w.targetRect("T1");
    drag(centre(w.sourceRect("S1")), centre(t1));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (LabelMap{{"S1", "T1"}}));
    EXPECT_NE(&reports[0], &w.workingMapping()); // a copy, not the working one
    EXPECT_EQ(w.sourceRect("S1").center(), t1.center());
    EXPECT_EQ(w.sourceRect("S1").size(), QSizeF(160, 60));

    // Moved to another target; a drop outside every target changes nothing.
    drag(centre(w.sourceRect("S1")), centre(w.targetRect("T2")));
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S1", "T2"}}));
    drag(centre(w.sourceRect("S1")), {5, 5});
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S1", "T2"}}));
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(DragDropExamQuestionTest, TheCloseControlRemovesThePlacementAndReportsIt) {
    const Question q = panelQuestion();
    auto& w = make(q, {900, 600}, LabelMap{{"S1", "T1"}, {"S2", "T1"}});
    const QRectF close = w.closeRect("T1", "S1");
    ASSERT_FALSE(close.isEmpty());
    EXPECT_TRUE(w.placedRect("T1", "S1").contains(close));
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, centre(close));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (LabelMap{{"S2", "T1"}}));
    EXPECT_EQ(w.noteOf("S1"), QString());
    EXPECT_TRUE(w.placedRect("T1", "S1").isEmpty());
}

TEST_F(DragDropExamQuestionTest, ReleasingOutsideEveryTargetChangesAndReportsNothing) {
    const Question q = panelQuestion();
    auto& w = make(q, {900, 600}, LabelMap{{"S3", "T2"}});
    const QPoint from = centre(w.sourceRect("S1"));
    const QPoint outside(static_cast<int>(w.sourcesPanelRect().center().x()),
                         static_cast<int>(w.sourcesPanelRect().bottom()) - 4);
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(widget.get(), from + QPoint(8, 8));
    QTest::mouseMove(widget.get(), outside);
    EXPECT_EQ(w.draggedLabel(), "S1");
    EXPECT_FALSE(w.grab().isNull()); // a frame with the lifted copy
    QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, outside);
    EXPECT_EQ(w.draggedLabel(), "");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S3", "T2"}}));
    EXPECT_EQ(centre(w.sourceRect("S1")), from);
}

TEST_F(DragDropExamQuestionTest, TheHostsMappingReplacesTheWorkingCopyOnlyWhenItDiffers) {
    const Question q = panelQuestion();
    auto& w = make(q, {900, 600});
    drag(centre(w.sourceRect("S1")), centre(w.targetRect("T1")));
    ASSERT_EQ(reports.size(), 1u);
    // The previous argument again: the working copy stays.
    w.setArguments(&q, LabelMap{});
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S1", "T1"}}));
    // The host passes back what it received.
    w.setArguments(&q, reports[0]);
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S1", "T1"}}));
    // A different one replaces it.
    w.setArguments(&q, LabelMap{{"S2", "T2"}, {"S3", "T2"}});
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S2", "T2"}, {"S3", "T2"}}));
    EXPECT_FALSE(w.placedRect("T2", "S3").isEmpty());
    // The same entries in another order are equal: the working copy keeps its order.
    w.setArguments(&q, LabelMap{{"S3", "T2"}, {"S2", "T2"}});
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S2", "T2"}, {"S3", "T2"}}));
    // Letter case counts while answering.
    w.setArguments(&q, LabelMap{{"S3", "t2"}, {"S2", "T2"}});
    EXPECT_EQ(w.workingMapping(), (LabelMap{{"S3", "t2"}, {"S2", "T2"}}));
    EXPECT_TRUE(w.placedRect("T2", "S3").isEmpty());
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(DragDropExamQuestionTest, InThePanelsABoxShowsItsCropOrItsOwnPictureOrItsText) {
    Question q = pictureQuestion();
    q.sources.push_back(region("S3", {}, "Spleen")); // no rectangle: the panels
    Json own = region("S4");
    own["block_image_data"] = "data:image/png;base64," + base64Encode(solidPng(60, 20, Qt::red));
    q.sources.push_back(own);
    auto& w = make(q, {1200, 700});
    waitForPicture();
    ASSERT_FALSE(w.usesPictureLayout());
    EXPECT_EQ(w.sourceRect("S1").size(), QSizeF(160, 60));
    EXPECT_EQ(w.sourceRect("S3").size(), QSizeF(300, 44));
    const auto colourAt = [&](const std::string& label) {
        QCoreApplication::processEvents();
        return QColor(w.grab().toImage().pixel(centre(w.sourceRect(label))));
    };
    EXPECT_EQ(colourAt("S1"), QColor(40, 120, 200)); // cut from the question picture
    ASSERT_TRUE(QTest::qWaitFor([&] { return colourAt("S4") == QColor(Qt::red); }, 10000));
    EXPECT_NE(colourAt("S3"), QColor(40, 120, 200));
    EXPECT_NE(colourAt("S3"), QColor(Qt::red));
}

TEST_F(DragDropExamQuestionTest, BadInputNeverCrashes) {
    std::vector<Question> questions;
    {
        Question q = pictureQuestion();
        q.imageData = "bm90IGEgcGljdHVyZQ=="; // Base64, but no picture
        q.sources.push_back(region("S1", {1, 2, 3}));
        q.sources.push_back(region("S1", {0, 0, 5, 5}));
        q.targets.push_back(Json{{"label", "T3"}, {"coords", "1,2,3,4"}});
        q.targets.push_back(Json{{"label", nullptr}, {"coords", Json::array({1, "a", 3, 4})}});
        q.sources.push_back(Json{{"label", 5}, {"crop_image_data", "%%%"}});
        q.sources.push_back(Json{{"label", "S9"}, {"block_image_data", pngBase64(8, 8)}});
        q.sources.push_back(Json::array({1, 2}));
        q.mapping = LabelMap{{"S1", "T1"}};
        questions.push_back(std::move(q));
    }
    {
        Question q;
        q.qtype = QuestionType::DragDrop;
        q.imageData = pngBase64(20000, 100);
        q.sources = {region("S1", {0, 0, 19000, 90}), region("S2", {-50, -50, 30000, 300})};
        q.targets = {region("T1", {100, 10, 200, 90}), region("T2", {30000, 0, 30010, 10})};
        questions.push_back(std::move(q));
    }
    {
        Question q;
        q.qtype = QuestionType::DragDrop;
        q.imageData = pngBase64(1000, 800);
        for (int i = 0; i < 2000; ++i) {
            const double x = i % 50 * 20;
            const double y = i / 50 * 20;
            q.sources.push_back(region("S" + std::to_string(i), {x, y, x + 15, y + 15}));
            q.targets.push_back(region("T" + std::to_string(i % 7), {x, y, x + 18, y + 18}));
        }
        questions.push_back(std::move(q));
    }
    {
        Question q = panelQuestion();
        q.imagePath = "/no/such/picture.png";
        for (int i = 0; i < 2000; ++i) {
            q.sources.push_back(region("S" + std::to_string(i), {}, std::string(300, 'x')));
        }
        questions.push_back(std::move(q));
    }
    LabelMap answer;
    for (int i = 0; i < 300; ++i) {
        answer["S" + std::to_string(i)] = "T" + std::to_string(i % 9);
    }
    for (const Question& q : questions) {
        auto& w = make(q, {900, 600}, answer);
        QTest::qWait(300);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.grab().isNull());
        const QRectF s1 = w.sourceRect("S1");
        if (!s1.isEmpty()) {
            drag(centre(s1), {450, 300});
        }
        w.resize(200, 150);
        w.setScale(0.37);
        EXPECT_FALSE(w.grab().isNull());
        w.resize(0, 0);
        (void)w.grab(); // nothing to show, nothing to break
    }
}

// The keyboard answers as a drag does, in both layouts: the same reports, one per drop and
// one per removal, and Esc or a held key changes nothing.
TEST_F(DragDropExamQuestionTest, TheKeyboardPicksMovesDropsAndTakesBack) {
    struct Case {
        const char* name;
        Question question;
        bool picture;
    };
    for (const Case& c :
         {Case{"panels", panelQuestion(), false}, Case{"picture", pictureQuestion(), true}}) {
        SCOPED_TRACE(c.name);
        reports.clear();
        auto& w = make(c.question, {1200, 700});
        if (c.picture) {
            waitForPicture();
            ASSERT_TRUE(w.usesPictureLayout());
        }
        EXPECT_EQ(w.focusPolicy(), Qt::TabFocus);
        // Tab into the canvas lands on the first source.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.clearFocus();
        w.setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w.keyboardLabel(), "S1");

        // S2 onto T2: right to S2, Space lifts it, Down chooses T2, Return drops.
        QTest::keyClick(&w, Qt::Key_Right);
        EXPECT_EQ(w.keyboardLabel(), "S2");
        QTest::keyClick(&w, Qt::Key_Space);
        EXPECT_TRUE(w.carrying());
        EXPECT_EQ(w.carriedTargetLabel(), "T1");
        QTest::keyClick(&w, Qt::Key_Down);
        EXPECT_EQ(w.carriedTargetLabel(), "T2");
        EXPECT_TRUE(reports.empty());
        QTest::keyClick(&w, Qt::Key_Return);
        EXPECT_FALSE(w.carrying());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports.back(), (LabelMap{{"S2", "T2"}}));
        EXPECT_EQ(w.workingMapping(), reports.back());

        // Esc puts a lifted source back; a held Space does not drop it on its own.
        QTest::keyClick(&w, Qt::Key_Left);
        QTest::keyPress(&w, Qt::Key_Space);
        QTest::keyPress(&w, Qt::Key_Space); // the key is still down: a repeat
        QTest::keyRelease(&w, Qt::Key_Space);
        EXPECT_TRUE(w.carrying());
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.carrying());
        EXPECT_EQ(reports.size(), 1u);

        // Delete takes S2 back off T2.
        QTest::keyClick(&w, Qt::Key_Right);
        QTest::keyClick(&w, Qt::Key_Delete);
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_TRUE(reports.back().empty());
        // Tab leaves the canvas after the last source.
        if (!c.picture) {
            EXPECT_TRUE(w.tabWithin(true)); // on to S3
        }
        EXPECT_FALSE(w.tabWithin(true));
        EXPECT_EQ(w.keyboardLabel(), "");
    }
}

// Taking a source back with the mouse also works on the picture.
TEST_F(DragDropExamQuestionTest, OnThePictureAPlacedSourceHasACloseControl) {
    const Question q = pictureQuestion();
    auto& w = make(q, {1200, 700}, LabelMap{{"S1", "T1"}});
    waitForPicture();
    ASSERT_TRUE(w.usesPictureLayout());
    const QRectF box = w.sourceRect("S1");
    ASSERT_TRUE(w.targetRect("T1").contains(box.center()));
    // Painted: the control's corner shows the dark square.
    const QImage shot = w.grab().toImage();
    const QPoint corner = (box.topRight() + QPointF(-6, 6)).toPoint();
    EXPECT_LT(qGray(shot.pixel(corner)), 100);
    QTest::mouseClick(&w, Qt::LeftButton, {}, corner);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports.back().empty());
}

} // namespace
} // namespace orvanta
