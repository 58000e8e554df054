/*
 * Widget tests for the drag-and-drop region editor. Each test builds a fresh editor through the
 * fixture's `make`, waits for its picture to load off the event loop, and then drives it with
 * mouse, keyboard and button clicks. Every change the editor makes arrives through the change
 * callback as a `Report` of path, picture data, sources and targets. Most checks compare those
 * reports, or the editor's own lists and rows, against hand-worked picture-pixel coordinates. A
 * scale of 0.5 (a 1600 × 840 picture offered 900) is the basis for most of the coordinate
 * arithmetic.
 */
#include "app/builder/drag_drop_editor_box.h"
#include "app/model/question.h"
#include "app/text/base64.h"
#include "tests/support/fake_file_picker.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_pictures.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using test_support::pngBase64;
using test_support::pngBytes;

// Copies the raw bytes one for one into a std::string, so they can be written to a file or handed
// to the fake picker as text.
std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A null `coords` leaves the key out altogether. The item then has only a label, as in the "S3
// null" row of the coords test.
Json region(const std::string& label, Json coords) {
    Json item = Json::object();
    item["label"] = label;
    if (!coords.is_null()) {
        item["coords"] = std::move(coords);
    }
    return item;
}

// An item without a label contributes an empty string, so the result always has one entry per
// item, in order.
std::vector<std::string> labelsOf(const std::vector<Json>& items) {
    std::vector<std::string> labels;
    for (const Json& item : items) {
        labels.push_back(item.value("label", ""));
    }
    return labels;
}

// One call of the editor's change callback, with copies of everything it was handed.
struct Report {
    std::string path;
    std::string data;
    std::vector<Json> sources;
    std::vector<Json> targets;
};

// Each test rebuilds the editor with `make`. The members are destroyed in reverse order, so `box`
// goes before `reports`, `picker` and `folder`, which its callback and inputs refer to.
class DragDropEditorBoxTest : public ThemedTest {
protected:
    // A picture file of the given size and its Base64 text.
    std::string pictureFile(QSize size, QColor colour = Qt::darkCyan) {
        // Writes the encoded PNG into the temp folder under a fixed name and returns what
        // `folder.write` returns, which the tests pass as the picture path. A second call
        // overwrites the same file.
        return folder.write("picture.png", asText(pngBytes(size, colour)));
    }

    DragDropEditorBox& make(std::string path, std::string data, std::vector<Json> sources = {},
                            std::vector<Json> targets = {}) {
        // The old editor is destroyed before its reports are cleared and the new one is built, so
        // nothing from it can land in the new test step's reports.
        box.reset();
        reports.clear();
        box = std::make_unique<DragDropEditorBox>(DragDropEditorBox::Inputs{
            theme, picker, std::move(path), std::move(data), std::move(sources), std::move(targets),
            [this](const std::string& p, const std::string& d, const std::vector<Json>& s,
                   const std::vector<Json>& t) {
                // Every change the editor reports is appended here, so a test can count reports
                // and inspect the latest one.
                reports.push_back({p, d, s, t});
            }});
        // A fixed size, so the picture area's width can then be tuned by `offerWidth`.
        box->resize(924, 1400);
        box->show();
        return *box;
    }

    void waitForLoad() {
        // Loading runs asynchronously. This polls the event loop for up to 10 seconds, then
        // processes pending events so the layout and paint that follow the load have happened.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->pictureLoading(); }, 10000));
        QCoreApplication::processEvents();
    }

    // Sizes the editor so that its picture area is offered exactly `width`.
    void offerWidth(int width) {
        // The outer width is nudged by the difference between the wanted and actual area width.
        // Layout may not pass a change through one for one, so it retries up to three times before
        // the assertion.
        for (int i = 0; i < 3 && box->pictureArea()->width() != width; ++i) {
            box->resize(box->width() + width - box->pictureArea()->width(), box->height());
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(box->pictureArea()->width(), width);
    }

    // Press at `from`, travel a little, move to `to` and release there, on the picture area.
    void draw(QPoint from, QPoint to) {
        QWidget* area = box->pictureArea();
        // The short first move makes the pointer leave the press point before the long move to
        // `to`, so the release ends a real drag rather than a click.
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        QTest::mouseMove(area, from + QPoint(3, 3));
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    }

    bool shows(const char* name) const {
        const QWidget* w = box->findChild<QWidget*>(QString::fromLatin1(name));
        // `isHidden` checks only the widget's own hide state, so a child counts as shown even
        // while its window or an ancestor is not visible.
        return w != nullptr && !w->isHidden();
    }

    test_support::TempFolder folder;
    FakeFilePicker picker;
    std::vector<Report> reports;
    std::unique_ptr<DragDropEditorBox> box;
};

TEST_F(DragDropEditorBoxTest, PictureAreaTakesTheEditorScale) {
    struct Case {
        QSize picture;
        int offered;
        double scale;
        int areaHeight;
    };
    // Each expectation works out as the smaller of min(offered, 820)/width and 420/height. For
    // example, 1000 × 500 at 900 gives 820/1000 = 0.82 and 500 × 0.82 = 410 high. 1600 × 840 at
    // 900 is capped by height: 420/840 = 0.5. A 100 × 100 picture is scaled up to 4.2.
    for (const Case& c : {Case{{100, 100}, 900, 4.2, 420}, Case{{1000, 500}, 900, 0.82, 410},
                          Case{{1000, 500}, 600, 0.6, 300}, Case{{1600, 840}, 900, 0.5, 420}}) {
        SCOPED_TRACE(testing::Message()
                     << c.picture.width() << " x " << c.picture.height() << " at " << c.offered);
        make(pictureFile(c.picture), "");
        waitForLoad();
        ASSERT_TRUE(box->pictureLoaded());
        offerWidth(c.offered);
        EXPECT_NEAR(box->scale(), c.scale, 1e-9);
        EXPECT_EQ(box->pictureArea()->height(), c.areaHeight);
        EXPECT_FALSE(shows("regionEditorHint"));
        EXPECT_TRUE(reports.empty()) << "a finished load is not a change";
    }
}

TEST_F(DragDropEditorBoxTest, DrawnRectanglesBecomePicturePixelsOrAreDropped) {
    struct Case {
        const char* name;
        QSize picture;
        QPoint from, to;
        std::optional<std::vector<int>> coords;
    };
    // At scale 0.5 each screen point doubles. (100,100)–(300,250) becomes 200,200,600,500
    // whichever corner the drag starts from. Points past the picture are clamped to 0 or to 1600 ×
    // 840. A drag 9 wide on screen (18 picture pixels) is dropped, and so is 12 × 12 on the 100 ×
    // 100 picture at 4.2, which is under 3 picture pixels a side.
    const Case cases[] = {
        {"worked example", {1600, 840}, {100, 100}, {300, 250}, std::vector{200, 200, 600, 500}},
        {"reversed drag", {1600, 840}, {300, 250}, {100, 100}, std::vector{200, 200, 600, 500}},
        {"past the right edge",
         {1600, 840},
         {700, 100},
         {1000, 200},
         std::vector{1400, 200, 1600, 400}},
        {"past the top-left corner",
         {1600, 840},
         {50, 50},
         {-30, -40},
         std::vector{0, 0, 100, 100}},
        {"9 wide on screen", {1600, 840}, {100, 100}, {109, 400}, std::nullopt},
        {"12 x 12 on screen, 3 x 3 picture pixels", {100, 100}, {10, 10}, {22, 22}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = pngBase64(c.picture);
        make(pictureFile(c.picture), data);
        waitForLoad();
        offerWidth(900);
        draw(c.from, c.to);
        if (!c.coords) {
            EXPECT_TRUE(reports.empty());
            EXPECT_TRUE(box->sources().empty());
            // A dropped rectangle leaves the source list on its empty placeholder and sends no
            // report.
            EXPECT_TRUE(box->listShowsNoneYet(true));
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_EQ(reports[0].sources.size(), 1u);
        const Json& item = reports[0].sources[0];
        Json expected = Json::object();
        expected["label"] = "S1";
        expected["coords"] = *c.coords;
        expected["parent_image_data"] = data;
        // Held as a reference to the question's picture, written as the picture.
        EXPECT_TRUE(isQuestionPictureMarker(item["parent_image_data"]));
        // `writtenRegionItem` turns the marker back into the picture data. The comparison of dumps
        // then checks key order as well: label, coords, parent_image_data.
        EXPECT_EQ(writtenRegionItem(item, data).dump(), expected.dump());
        EXPECT_TRUE(reports[0].targets.empty());
        EXPECT_EQ(reports[0].data, data);
        const Json& coords = item["coords"];
        // The row text is the label, two spaces, then the coords array as the report holds it.
        EXPECT_EQ(box->listRows(true), QStringList{QStringLiteral("S1  [%1, %2, %3, %4]")
                                                       .arg(coords[0].get<int>())
                                                       .arg(coords[1].get<int>())
                                                       .arg(coords[2].get<int>())
                                                       .arg(coords[3].get<int>())});
    }
}

TEST_F(DragDropEditorBoxTest, ADeletedLabelIsNeverHandedOutAgain) {
    make(pictureFile({1600, 840}), "");
    waitForLoad();
    offerWidth(900);
    draw({10, 10}, {100, 100});
    draw({200, 10}, {300, 100});
    draw({400, 10}, {500, 100});
    ASSERT_EQ(reports.size(), 3u);
    // The third report carries all three sources, so each report holds the full list, not just the
    // new item.
    EXPECT_EQ(labelsOf(reports[2].sources), (std::vector<std::string>{"S1", "S2", "S3"}));

    QAbstractButton* deleteSecond = box->deleteButton(true, 1);
    ASSERT_NE(deleteSecond, nullptr);
    EXPECT_EQ(deleteSecond->toolTip(), QStringLiteral("Delete"));
    deleteSecond->click();
    ASSERT_EQ(reports.size(), 4u);
    // Deleting S2 does not renumber S3. The next drawing below gets S4, so labels keep counting
    // from the highest ever handed out.
    EXPECT_EQ(labelsOf(reports[3].sources), (std::vector<std::string>{"S1", "S3"}));

    draw({10, 200}, {100, 300});
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(labelsOf(reports[4].sources), (std::vector<std::string>{"S1", "S3", "S4"}));
    EXPECT_EQ(box->listRows(true).size(), 3);

    // Targets count on their own list, in the target mode.
    auto* modes = box->findChild<QWidget*>(QStringLiteral("regionModeSelector"));
    ASSERT_NE(modes, nullptr);
    QAbstractButton* markTarget = nullptr;
    // Finds the mode button by its visible text rather than by object name.
    for (auto* button : modes->findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("Mark Target")) {
            markTarget = button;
        }
    }
    ASSERT_NE(markTarget, nullptr);
    markTarget->click();
    EXPECT_FALSE(box->drawsSources());
    // Switching mode changes only how the next drag is stored, so it produces no report.
    EXPECT_EQ(reports.size(), 5u) << "a mode change is not reported";
    draw({600, 200}, {700, 300});
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(labelsOf(reports[5].targets), std::vector<std::string>{"T1"});
    // Blank picture data: nothing is added to the items.
    EXPECT_FALSE(reports[5].targets[0].contains("parent_image_data"));
    // 600..700 and 200..300 on screen double to 1200..1400 and 400..600 at scale 0.5.
    EXPECT_EQ(box->listRows(false), QStringList{QStringLiteral("T1  [1200, 400, 1400, 600]")});
}

TEST_F(DragDropEditorBoxTest, ReportedItemsKeepTheirKeysAndCarryThePictureData) {
    Json source = region("S1", Json::array({10, 10, 60, 60}));
    source["parent_image_data"] = "old";
    source["extra"] = Json{{"keep", true}};
    // Coords held as a string, to show that an item whose coords are not an array is still
    // reported with its other keys.
    Json target = region("T1", "10,20");
    target["note"] = "x";

    struct Case {
        const char* name;
        std::string data;
    };
    const std::string data = pngBase64({200, 100});
    for (const Case& c : {Case{"with picture data", data}, Case{"blank picture data", "  "}}) {
        SCOPED_TRACE(c.name);
        make(pictureFile({200, 100}), c.data, {source}, {target});
        waitForLoad();
        ASSERT_TRUE(box->pictureLoaded());
        offerWidth(900);
        // Deleting the target is the first report and drawing S2 the second, so report 1 holds
        // both the passed-in source and the new one.
        box->deleteButton(false, 0)->click();
        draw({10, 10}, {200, 200});
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_TRUE(reports[0].targets.empty());
        const std::vector<Json>& sources = reports[1].sources;
        ASSERT_EQ(sources.size(), 2u);
        Json kept = source;
        // With the blank "  " data, the passed-in source keeps its "old" picture data and the new
        // S2 gets no such key at all.
        const bool withData = c.data == data;
        if (withData) {
            kept["parent_image_data"] = data; // replaced in place, the order stays
        }
        EXPECT_EQ(writtenRegionItem(sources[0], data).dump(), kept.dump());
        EXPECT_EQ(sources[1].contains("parent_image_data"), withData);
        EXPECT_EQ(labelsOf(sources), (std::vector<std::string>{"S1", "S2"}));
        // The editor's own items are not enriched.
        EXPECT_EQ(box->sources()[0]["parent_image_data"], "old");
    }

    // An unknown key survives a report of the other list too.
    make(pictureFile({200, 100}), data, {source}, {target});
    waitForLoad();
    // No `offerWidth` here: deleting the source needs no drawing, and the report still carries the
    // untouched target with the picture data added.
    box->deleteButton(true, 0)->click();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].targets.size(), 1u);
    Json expected = target;
    expected["parent_image_data"] = data;
    EXPECT_EQ(writtenRegionItem(reports[0].targets[0], data).dump(), expected.dump());
}

TEST_F(DragDropEditorBoxTest, CoordsInAnotherFormAreListedRawAndOutlinedAtTheCorner) {
    // S1 has three numbers, S2 a string, S3 no coords key and S4 fractional numbers. None is
    // normalised for the list: each row shows the stored JSON as it stands.
    const std::vector<Json> sources = {region("S1", Json::array({10, 20, 30})),
                                       region("S2", "10,20"), region("S3", nullptr),
                                       region("S4", Json::array({10.5, 20, 110.6, 80.5}))};
    make(pictureFile({100, 100}, Qt::green), "", sources);
    waitForLoad();
    offerWidth(900);
    EXPECT_EQ(
        box->listRows(true),
        (QStringList{QStringLiteral("S1  [10, 20, 30]"), QStringLiteral("S2  10,20"),
                     QStringLiteral("S3  null"), QStringLiteral("S4  [10.5, 20, 110.6, 80.5]")}));

    // The corner carries the labels of the items without a rectangle; without them it
    // shows the picture.
    const auto cornerIsDark = [&] {
        const QImage shot = box->pictureArea()->grab().toImage();
        // Pixel (5,5) of a green picture is light. The dark grey threshold of 90 tells the corner
        // label text or backing apart from the picture.
        return qGray(shot.pixel(5, 5)) < 90;
    };
    EXPECT_TRUE(cornerIsDark());
    for (int i = 0; i < 3; ++i) {
        // Always index 0: each deletion moves the next item up, so three clicks remove S1, S2 and
        // S3 in turn.
        box->deleteButton(true, 0)->click();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(box->listRows(true), QStringList{QStringLiteral("S4  [10.5, 20, 110.6, 80.5]")});
    EXPECT_FALSE(cornerIsDark());
}

// The editor shows the picture the exam page shows for the same data (the rule itself is
// tested in question_picture_test).
TEST_F(DragDropEditorBoxTest, WhereThePictureComesFrom) {
    const std::string plain = pngBase64({40, 30});
    const std::string missing = (folder.path() / "missing.png").string();
    Json drawnOn = region("S1", Json::array({1, 1, 20, 20}));
    drawnOn["parent_image_data"] = plain;
    struct Case {
        const char* name;
        std::string path;
        std::string data;
        std::vector<Json> sources;
        bool picture;
    };
    // Only the blank-data, missing-file case ends without a picture. Embedded data, with or
    // without a data-URL prefix, is found even when the file is missing or is not an image, and a
    // source's parent_image_data serves when both path and data are empty.
    const Case cases[] = {
        {"no path, embedded data", "", plain, {}, true},
        {"missing file, data-URL prefix", missing, "data:image/png;base64," + plain, {}, true},
        {"missing file, blank data", missing, " ", {}, false},
        {"picture file, no data", pictureFile({40, 30}), "", {}, true},
        {"the data wins over a file that is no picture",
         folder.write("notes.png", "not a picture"),
         plain,
         {},
         true},
        {"only the regions carry it", "", "", {drawnOn}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.path, c.data, c.sources);
        // Checked straight after `make`, before any events run, so the busy indicator must be
        // shown synchronously when a load begins.
        EXPECT_TRUE(box->pictureLoading());
        EXPECT_TRUE(shows("regionPictureBusy"));
        waitForLoad();
        EXPECT_FALSE(shows("regionPictureBusy"));
        EXPECT_EQ(box->pictureLoaded(), c.picture);
        EXPECT_EQ(shows("regionEditorHint"), !c.picture);
        EXPECT_EQ(shows("regionPictureArea"), c.picture);
        EXPECT_TRUE(reports.empty());
    }
    // Nothing to look in: no load at all.
    make("", "  ");
    // An empty path, blank data and no regions start no load, and the busy indicator never
    // appears.
    EXPECT_FALSE(box->pictureLoading());
    EXPECT_FALSE(shows("regionPictureBusy"));
}

TEST_F(DragDropEditorBoxTest, PreviewOutlineShowsWhileDraggingInTheModesColour) {
    struct Case {
        bool sources;
        QColor colour;
    };
    // Blue for source mode, amber for target mode.
    for (const Case& c :
         {Case{true, QColor(0x25, 0x63, 0xEB)}, Case{false, QColor(0xF5, 0x9E, 0x0B)}}) {
        SCOPED_TRACE(c.sources ? "Mark Source" : "Mark Target");
        make(pictureFile({1600, 840}, Qt::white), "");
        waitForLoad();
        offerWidth(900);
        if (!c.sources) {
            // "segment1" is the second segment of the mode selector, which this test treats as
            // Mark Target.
            box->findChild<QAbstractButton*>(QStringLiteral("segment1"))->click();
        }
        QWidget* area = box->pictureArea();
        // Point (100,200) lies on the left edge of a rectangle dragged from (100,100), so it is
        // white only while no outline is drawn there.
        const auto edge = [&] { return area->grab().toImage().pixelColor(100, 200); };
        EXPECT_EQ(edge(), QColor(Qt::white));
        QTest::mousePress(area, Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(area, {103, 103});
        QTest::mouseMove(area, {300, 250});
        EXPECT_EQ(edge(), c.colour);
        EXPECT_TRUE(reports.empty());
        // Back to a rectangle too small to keep: released there, the preview goes and
        // nothing is added.
        QTest::mouseMove(area, {105, 300});
        QTest::mouseRelease(area, Qt::LeftButton, {}, {105, 300});
        EXPECT_EQ(edge(), QColor(Qt::white));
        EXPECT_TRUE(reports.empty());
    }
}

TEST_F(DragDropEditorBoxTest, ALoadFinishingAfterTheEditorIsGoneChangesNothing) {
    make(pictureFile({400, 200}), "");
    EXPECT_TRUE(box->pictureLoading());
    box.reset();
    // Waits until every task in Qt's global thread pool has finished, so any load that was running
    // has completed. The event processing then delivers whatever it posted to a destroyed editor.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.empty());
}

TEST_F(DragDropEditorBoxTest, FileNameIsThePartAfterTheLastSeparator) {
    const auto shownName = [&] {
        return box->findChild<QLabel*>(QStringLiteral("dragDropImageName"))->text();
    };
    make("", "");
    // With no path the label shows a fixed placeholder rather than an empty string.
    EXPECT_EQ(shownName(), QStringLiteral("No image selected"));
    make("C:\\exams\\pictures\\map.png", "");
    EXPECT_EQ(shownName(), QStringLiteral("map.png"));
    make("pictures/map.png", "");
    EXPECT_EQ(shownName(), QStringLiteral("map.png"));
    // The relative path started a load; waiting here lets it finish before the fixture is torn
    // down.
    waitForLoad();
}

// A picked file that cannot be the picture shows why, and the picture and regions stay.
TEST_F(DragDropEditorBoxTest, ABadPictureShowsItsReasonAndKeepsThePictureAndRegions) {
    const std::vector<Json> sources = {region("S1", Json::array({10, 10, 60, 60}))};
    make(pictureFile({200, 100}), "", sources, {});
    waitForLoad();
    auto* load = box->findChild<QAbstractButton*>(QStringLiteral("loadDragDropImageButton"));
    auto* problem = box->findChild<QLabel*>(QStringLiteral("dragDropImageProblem"));
    ASSERT_NE(problem, nullptr);
    struct Bad {
        const char* name;
        std::string bytes;
        QString reason;
    };
    for (const Bad& bad : {Bad{"notes.png", "just some words", QStringLiteral("not a picture")},
                           Bad{"empty.png", "", QStringLiteral("empty file")}}) {
        SCOPED_TRACE(bad.name);
        // The picker is given both the bytes and a path to the same content, so the failure comes
        // from the content itself, not from a missing path.
        picker.pickBytes(bad.name, bad.bytes);
        picker.setPath(folder.write(bad.name, bad.bytes));
        load->click();
        waitForLoad();
        EXPECT_TRUE(problem->isVisible());
        EXPECT_TRUE(problem->text().contains(bad.reason)) << problem->text().toStdString();
        EXPECT_TRUE(reports.empty());
        // A rejected file leaves the previous picture, its one source and the report list
        // untouched.
        EXPECT_EQ(box->sources().size(), 1u);
        EXPECT_TRUE(box->pictureLoaded());
    }
    // Removing the picture takes the regions with it, as a new picture does.
    box->findChild<QAbstractButton*>(QStringLiteral("dragDropImageRemoveButton"))->click();
    // Removal reports once, with empty path, data and region lists, and the editor falls back to
    // its hint.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].path.empty());
    EXPECT_TRUE(reports[0].data.empty());
    EXPECT_TRUE(reports[0].sources.empty());
    EXPECT_FALSE(box->pictureLoaded());
    EXPECT_TRUE(shows("regionEditorHint"));
}

TEST_F(DragDropEditorBoxTest, PickingAPictureClearsTheRegionsAndReportsAtOnce) {
    const std::vector<Json> sources = {region("S1", Json::array({10, 10, 60, 60}))};
    const std::vector<Json> targets = {region("T1", Json::array({70, 10, 120, 60}))};
    make("", pngBase64({200, 100}), sources, targets);
    auto* load = box->findChild<QAbstractButton*>(QStringLiteral("loadDragDropImageButton"));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->text(), QStringLiteral("Load drag/drop image"));
    EXPECT_TRUE(shows("regionEditorHint"));
    // The picture from the embedded data is still loading, which is why the hint is still showing.
    EXPECT_TRUE(box->pictureLoading()); // the embedded picture, still on its way

    // Cancelled, failing, or a file without a path: nothing changes.
    picker.cancelNext();
    load->click();
    picker.failNext("no dialog");
    load->click();
    picker.pickBytes("new.png", "x");
    load->click();
    waitForLoad();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(box->sources().size(), 1u);
    EXPECT_EQ(picker.pickCount, 3);
    // The file types offered to the picker must include png and must not include txt.
    EXPECT_NE(std::find(picker.lastExtensions.begin(), picker.lastExtensions.end(), "png"),
              picker.lastExtensions.end());
    EXPECT_EQ(std::find(picker.lastExtensions.begin(), picker.lastExtensions.end(), "txt"),
              picker.lastExtensions.end());

    const Bytes bytes = pngBytes({300, 150});
    const std::string path = folder.write("new.png", asText(bytes));
    picker.pickBytes("new.png", asText(bytes));
    picker.setPath(path);
    load->click();
    // The report comes as soon as the new file is chosen, without waiting for the picture to
    // decode, so this waits on the report rather than on the load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.empty(); }, 10000));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].path, path);
    EXPECT_EQ(reports[0].data, base64Encode(bytes.data(), bytes.size()));
    EXPECT_TRUE(reports[0].sources.empty());
    EXPECT_TRUE(reports[0].targets.empty());
    EXPECT_TRUE(box->listShowsNoneYet(true));
    EXPECT_TRUE(box->listShowsNoneYet(false));
    waitForLoad();
    EXPECT_TRUE(box->pictureLoaded());
    // The picked picture, whichever of the two loads finished last.
    offerWidth(900);
    // 300 × 150 at 900: 820/300 ≈ 2.73, and 150 × 2.73 = 410, under the 420 cap. This value proves
    // the new picture, not the embedded 200 × 100 one, is what ended up loaded.
    EXPECT_NEAR(box->scale(), 820.0 / 300, 1e-9);
    EXPECT_EQ(reports.size(), 1u);

    // A region drawn on the new picture carries the new data.
    draw({10, 10}, {100, 100});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(writtenRegionItem(reports[1].sources.at(0), reports[0].data)["parent_image_data"],
              reports[0].data);
}

TEST_F(DragDropEditorBoxTest, ANameIsTypedIntoTheRowAndWrittenUnderText) {
    Json source = region("S1", Json::array({10, 10, 60, 60}));
    source["parent_image_data"] = "old";
    make(pictureFile({200, 100}), "", {source}, {region("T1", Json::array({70, 10, 120, 60}))});
    waitForLoad();
    QLineEdit* name = box->nameField(true, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->objectName(), QStringLiteral("sourceRegionName0"));
    EXPECT_EQ(box->nameField(false, 0)->objectName(), QStringLiteral("targetRegionName0"));
    EXPECT_EQ(name->placeholderText(), QStringLiteral("Name"));
    // The name fields can be reached by Tab, which the focus chain checks below rely on.
    EXPECT_TRUE(name->focusPolicy() & Qt::TabFocus);
    // Reading order: the picture, then each row's name and delete button.
    const auto nextTabStop = [](QWidget* w) {
        // Walks the focus chain past widgets that take no Tab focus or are not visible in the
        // window, giving the widget Tab would land on next.
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(w->window()));
        return w;
    };
    EXPECT_EQ(nextTabStop(box->pictureArea()), name);
    EXPECT_EQ(nextTabStop(name), box->deleteButton(true, 0));
    EXPECT_EQ(nextTabStop(box->deleteButton(true, 0)), box->nameField(false, 0));

    QTest::keyClicks(name, "IP");
    // Each typed character is its own report, so two letters give two reports.
    ASSERT_EQ(reports.size(), 2u) << "one report per edit";
    // After "coords", and the picture data stays last.
    EXPECT_EQ(reports[1].sources[0].dump(),
              R"({"label":"S1","coords":[10,10,60,60],"text":"IP","parent_image_data":"old"})");
    EXPECT_EQ(box->sources()[0]["text"], "IP");
    EXPECT_EQ(name->text(), QStringLiteral("IP"));

    // Emptied: the key goes.
    name->selectAll();
    // Selecting all and deleting once leaves an empty name, which removes the "text" key rather
    // than storing an empty string.
    QTest::keyClick(name, Qt::Key_Backspace);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_FALSE(reports[2].sources[0].contains("text"));
    EXPECT_EQ(labelsOf(reports[2].targets), std::vector<std::string>{"T1"});

    // A row that moves up after a deletion shows its own region's name.
    make(pictureFile({200, 100}), "",
         {region("S1", Json::array({10, 10, 60, 60})),
          Json{{"label", "S2"}, {"coords", {70, 10, 120, 60}}, {"text", "MAC"}}});
    waitForLoad();
    // After S1 is deleted, row 0 belongs to S2 and must show "MAC", not the empty text S1's row
    // had.
    EXPECT_TRUE(box->nameField(true, 0)->text().isEmpty());
    box->deleteButton(true, 0)->click();
    EXPECT_EQ(box->nameField(true, 0)->text(), QStringLiteral("MAC"));
}

// A 1600 × 840 picture at 900 wide: scale 0.5, so a screen pixel is two picture pixels.
TEST_F(DragDropEditorBoxTest, ARegionIsMovedAndResizedWithThePointer) {
    make(pictureFile({1600, 840}), "");
    waitForLoad();
    offerWidth(900);
    draw({100, 100}, {300, 250}); // S1: 200, 200, 600, 500
    ASSERT_EQ(reports.size(), 1u);
    const auto coordsOf = [&](std::size_t report) {
        return reports.at(report).sources.at(0)["coords"].dump();
    };

    // A click selects without a change.
    QWidget* area = box->pictureArea();
    // A click with no travel only selects the region under it (S1, screen 100..300 × 100..250) and
    // does not report.
    QTest::mouseClick(area, Qt::LeftButton, {}, {200, 175});
    ASSERT_TRUE(box->selectedRegion().has_value());
    EXPECT_EQ(*box->selectedRegion(), (DragDropEditorBox::RegionRef{true, 0}));
    EXPECT_EQ(reports.size(), 1u);

    struct Step {
        const char* name;
        QPoint from, to;
        std::string coords;
    };
    // Each step starts where the previous result left the region on screen, halving picture
    // coordinates. The bottom-right corner 760,560 sits at (380,280) before the next step, and the
    // top edge at 240 sits at y 120. Dragging that edge past the bottom leaves the bottom at 560
    // and the top at 540. The move to (2000,2000) clamps the 460 × 20 region to the picture's far
    // corner.
    const Step steps[] = {
        {"moved from inside", {200, 175}, {250, 195}, "[300,240,700,540]"},
        {"resized from the bottom-right corner", {350, 270}, {380, 280}, "[300,240,760,560]"},
        {"the top edge, past the bottom: kept 20 high",
         {265, 120},
         {265, 400},
         "[300,540,760,560]"},
        {"moved past the picture's corner", {300, 275}, {2000, 2000}, "[1140,820,1600,840]"},
        {"the left edge to the picture's edge", {570, 415}, {-50, 415}, "[0,820,1600,840]"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::size_t before = reports.size();
        draw(step.from, step.to);
        ASSERT_EQ(reports.size(), before + 1) << "one report per finished move";
        EXPECT_EQ(coordsOf(before), step.coords);
        EXPECT_EQ(reports.back().sources.size(), 1u);
    }

    // A drag that starts outside every region still draws a new one, and selects nothing.
    draw({50, 20}, {120, 80});
    EXPECT_EQ(labelsOf(reports.back().sources), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_FALSE(box->selectedRegion().has_value());
    EXPECT_EQ(reports.back().sources[0]["coords"].dump(), "[0,820,1600,840]");
}

TEST_F(DragDropEditorBoxTest, TheKeyboardSelectsMovesAndDeletesRegions) {
    make(pictureFile({1600, 840}, Qt::white), "", {region("S1", Json::array({200, 200, 600, 500}))},
         {region("T1", Json::array({1000, 100, 1200, 300}))});
    waitForLoad();
    offerWidth(900);
    QWidget* area = box->pictureArea();
    EXPECT_TRUE(area->focusPolicy() & Qt::TabFocus);
    const auto ringShows = [&] {
        // The focus ring is recognised at the area's left edge, mid-height. Its colour must be
        // within a summed RGB difference of 12 of the theme's secondary colour.
        const QColor ring = toQColor(theme.scheme().secondary);
        const QColor edge = area->grab().toImage().pixelColor(0, area->height() / 2);
        return std::abs(edge.red() - ring.red()) + std::abs(edge.green() - ring.green()) +
                   std::abs(edge.blue() - ring.blue()) <
               12;
    };
    EXPECT_FALSE(ringShows());
    // Key focus needs the window to be active; without it `setFocus` may not take.
    box->window()->activateWindow();
    area->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(area->hasFocus());
    EXPECT_TRUE(ringShows());

    const auto press = [&](int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(area, static_cast<Qt::Key>(key), modifiers);
    };
    press(Qt::Key_Right);
    EXPECT_TRUE(reports.empty()) << "nothing selected, nothing moves";
    // Page Down steps through sources, then targets. With nothing selected it picks the first
    // source.
    press(Qt::Key_PageDown);
    EXPECT_EQ(box->selectedRegion(), (DragDropEditorBox::RegionRef{true, 0}));
    press(Qt::Key_Right);
    press(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(reports.size(), 2u);
    // A plain arrow moves the region 1 picture pixel and Shift+arrow moves it 10; each move is its
    // own report.
    EXPECT_EQ(reports[0].sources[0]["coords"].dump(), "[201,200,601,500]");
    EXPECT_EQ(reports[1].sources[0]["coords"].dump(), "[201,210,601,510]");

    // A key held down moves once until it is released.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // The final `true` marks the event as auto-repeat. The editor ignores such events, so the held
    // key moves the region only once, by 1 pixel back to x 200.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &first);
    QCoreApplication::sendEvent(area, &repeat);
    QCoreApplication::sendEvent(area, &repeat);
    QCoreApplication::sendEvent(area, &release);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].sources[0]["coords"].dump(), "[200,210,600,510]");

    // To the target, which stops at the picture's edge; then Delete removes it.
    press(Qt::Key_PageDown);
    EXPECT_EQ(box->selectedRegion(), (DragDropEditorBox::RegionRef{false, 0}));
    // The target starts at y 100. Ten steps of 10 reach 0 and the last two change nothing, so
    // there are 3 + 10 = 13 reports.
    for (int i = 0; i < 12; ++i) {
        press(Qt::Key_Up, Qt::ShiftModifier);
    }
    EXPECT_EQ(reports.back().targets[0]["coords"].dump(), "[1000,0,1200,200]");
    EXPECT_EQ(reports.size(), 13u) << "at the edge a key changes nothing and reports nothing";
    // Delete removes the selected target and clears the selection. The source list is left as it
    // was.
    press(Qt::Key_Delete);
    EXPECT_TRUE(reports.back().targets.empty());
    EXPECT_EQ(reports.back().sources.size(), 1u);
    EXPECT_FALSE(box->selectedRegion().has_value());
    // Page Up wraps round to the last region.
    press(Qt::Key_PageUp);
    EXPECT_EQ(box->selectedRegion(), (DragDropEditorBox::RegionRef{true, 0}));
    press(Qt::Key_Escape);
    EXPECT_FALSE(box->selectedRegion().has_value());
}

} // namespace
} // namespace orvanta
