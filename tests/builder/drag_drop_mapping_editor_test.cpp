/*
 * Tests the drag-and-drop mapping editor by building it from source regions, target regions and a
 * starting mapping, then driving it with real mouse presses, moves and releases sent to a source
 * box. The fixture's callback appends every mapping the editor reports to `reports`, so tests can
 * check both how many changes were reported and what each one held. `make` must run before any
 * other helper, because they all reach the editor through `editor`. Between them, the tests cover
 * the empty state, moving and stacking sources on targets, deleting chips, entries that name
 * missing labels, display names against labels, region updates and a drag cut short.
 */
#include "app/builder/drag_drop_mapping_editor.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace orvanta {
namespace {

// Builds a region item whose only key is "label"; tests that need a display name add "text"
// afterwards.
Json region(const std::string& label) {
    Json item = Json::object();
    item["label"] = label;
    return item;
}

// Keeps the labels' order, so the boxes and any later expectations follow the order written here.
std::vector<Json> regions(std::initializer_list<const char*> labels) {
    std::vector<Json> items;
    for (const char* label : labels) {
        items.push_back(region(label));
    }
    return items;
}

class DragDropMappingEditorTest : public ThemedTest {
protected:
    DragDropMappingEditor& make(std::vector<Json> sources, std::vector<Json> targets,
                                LabelMap mapping = {}) {
        // The old editor is destroyed and the reports cleared before the new one is built, so
        // `reports[0]` is always the first change made by this editor.
        editor.reset();
        reports.clear();
        // The callback captures `this` and copies each reported mapping into `reports`, in the
        // order the editor reports them.
        editor = std::make_unique<DragDropMappingEditor>(DragDropMappingEditor::Inputs{
            theme, std::move(sources), std::move(targets), std::move(mapping),
            [this](const LabelMap& m) { reports.push_back(m); }});
        // A fixed 700 by 600 size gives the boxes room; processing events afterwards lets the
        // layout settle, because the drags below depend on real widget geometry.
        editor->resize(700, 600);
        editor->show();
        QCoreApplication::processEvents();
        return *editor;
    }

    // Grabs the source box, travels past the start distance, and lets go at `to` (editor
    // coordinates). The box keeps the mouse while it is dragged, as a pressed widget does.
    void dragSourceTo(const std::string& source, QPoint to) {
        QWidget* box = editor->sourceBox(source);
        ASSERT_NE(box, nullptr) << source;
        // The grab sits 20 pixels in from the left, halfway down the box, and later tests rely on
        // that offset.
        const QPoint grab(20, box->height() / 2);
        QTest::mousePress(box, Qt::LeftButton, {}, grab);
        // This first small move of (5, 5) is what starts the drag; as a later test shows, a press
        // alone lifts nothing.
        QTest::mouseMove(box, grab + QPoint(5, 5));
        // Events go to the box, so the release point given in editor coordinates is mapped into
        // the box's own coordinates.
        const QPoint at = box->mapFrom(editor.get(), to);
        QTest::mouseMove(box, at);
        QTest::mouseRelease(box, Qt::LeftButton, {}, at);
    }

    void drop(const std::string& source, const std::string& target) {
        QWidget* box = editor->targetBox(target);
        ASSERT_NE(box, nullptr) << target;
        // Releases over the centre of the target box, first mapped into editor coordinates as
        // `dragSourceTo` expects.
        dragSourceTo(source, box->mapTo(editor.get(), box->rect().center()));
        QCoreApplication::processEvents();
    }

    // Turns a brace list into a LabelMap, with the entries in the order they were written.
    static LabelMap map(std::initializer_list<LabelMap::value_type> entries) { return entries; }

    // Whether the widget as drawn shows the theme's error colour anywhere.
    bool drawnInError(QWidget* widget) const {
        // Scans every pixel of a fresh grab and counts a pixel as the error colour when its RGB
        // distance is under 12. For example, a pixel off by 3, 4 and 4 sums to 11 and counts,
        // while one off by 4, 4 and 4 sums to 12 and does not.
        const QColor error = toQColor(theme.scheme().error);
        const QImage shot = widget->grab().toImage();
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (std::abs(c.red() - error.red()) + std::abs(c.green() - error.green()) +
                        std::abs(c.blue() - error.blue()) <
                    12) {
                    return true;
                }
            }
        }
        return false;
    }

    std::vector<LabelMap> reports;
    std::unique_ptr<DragDropMappingEditor> editor;
};

// A kind with no items, or targets whose items lack a usable label, leave only the empty text. A
// label made of a single space still counts as a label.
TEST_F(DragDropMappingEditorTest, ListsOnlyLabelledItemsAndNeedsBothKinds) {
    struct Case {
        const char* name;
        std::vector<Json> sources, targets;
        bool empty;
    };
    const Case cases[] = {
        {"sources, no targets", regions({"S1", "S2"}), {}, true},
        {"targets, no sources", {}, regions({"T1"}), true},
        {"targets without label", regions({"S1"}), {Json::object(), region("")}, true},
        {"a label of one space counts", regions({" "}), regions({"T1"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.sources, c.targets);
        EXPECT_EQ(editor->showsEmptyText(), c.empty);
        // The empty-text widget is looked up even when it is hidden, and its wording is checked in
        // every case.
        const QWidget* empty = editor->findChild<QWidget*>(QStringLiteral("mappingEditorEmpty"));
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->property("text").toString(),
                  QStringLiteral("Create source and target blocks first, then drag sources onto "
                                 "targets to save the correct mapping."));
    }

    // The space-labelled source can be mapped; an item without "label" is not listed.
    make({region(" "), Json::object()}, regions({"T1"}));
    // Only the item that has a "label" gets a box, so exactly one box is listed.
    EXPECT_EQ(editor->findChildren<QWidget*>(QStringLiteral("mappingSourceBox")).size(), 1);
    drop(" ", "T1");
    EXPECT_EQ(editor->mapping(), map({{" ", "T1"}}));
}

TEST_F(DragDropMappingEditorTest, DropsMoveAndStackSourcesAndChipsRemoveThem) {
    make(regions({"S1", "S2", "S3"}), regions({"T1", "T2"}));
    EXPECT_FALSE(editor->showsEmptyText());
    EXPECT_TRUE(editor->showsDropHint("T1"));
    EXPECT_EQ(editor->sourceText("S1"), QStringLiteral("S1"));

    // Each drop reports the whole mapping, not just the entry that changed, which is why the
    // second report holds both entries.
    drop("S1", "T1");
    drop("S2", "T1");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], map({{"S1", "T1"}}));
    EXPECT_EQ(reports[1], map({{"S1", "T1"}, {"S2", "T1"}}));
    EXPECT_EQ(editor->chipsOf("T1"), (QStringList{"S1", "S2"}));
    EXPECT_FALSE(editor->showsDropHint("T1"));
    // Once a source is mapped, its box shows "source → target", using the arrow U+2192.
    EXPECT_EQ(editor->sourceText("S1"), QStringLiteral("S1 \u2192 T1"));
    EXPECT_EQ(editor->sourceText("S2"), QStringLiteral("S2 \u2192 T1"));

    // Moving S1 to another target removes it from T1 and appends the new entry at the end of the
    // mapping.
    drop("S1", "T2");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2], map({{"S2", "T1"}, {"S1", "T2"}}));
    EXPECT_EQ(editor->chipsOf("T1"), QStringList{"S2"});
    EXPECT_EQ(editor->chipsOf("T2"), QStringList{"S1"});

    // Dropping on the same target again moves the entry to the end.
    drop("S2", "T1");
    EXPECT_EQ(editor->mapping(), map({{"S1", "T2"}, {"S2", "T1"}}));

    // Released outside every target: nothing changes, the lifted copy is gone.
    const std::size_t before = reports.size();
    // The release point is near the top-right corner, inside the editor but away from every target
    // box.
    dragSourceTo("S3", {editor->width() - 5, 2});
    EXPECT_EQ(reports.size(), before);
    EXPECT_EQ(editor->floatingBox(), nullptr);

    QAbstractButton* remove = editor->chipDeleteButton("T1", "S2");
    ASSERT_NE(remove, nullptr);
    // The delete button's tooltip doubles as its accessible name.
    EXPECT_EQ(remove->toolTip(), remove->accessibleName());
    remove->click();
    QCoreApplication::processEvents();
    // Removing the last chip from T1 also brings its drop hint back and returns S2's box to its
    // plain label.
    EXPECT_EQ(reports.back(), map({{"S1", "T2"}}));
    EXPECT_EQ(editor->mapping(), map({{"S1", "T2"}}));
    EXPECT_TRUE(editor->chipsOf("T1").isEmpty());
    EXPECT_TRUE(editor->showsDropHint("T1"));
    EXPECT_EQ(editor->sourceText("S2"), QStringLiteral("S2"));
}

// A press alone lifts nothing; the first move of 6 pixels lifts a copy that follows the pointer
// while the grabbed box stays in place. The hovered target is highlighted until the release.
TEST_F(DragDropMappingEditorTest, ADraggedSourceLeavesAFadedPlaceAndALiftedCopy) {
    make(regions({"S1"}), regions({"T1"}));
    QWidget* box = editor->sourceBox("S1");
    QWidget* target = editor->targetBox("T1");
    const QPoint grab(20, 10);
    QTest::mousePress(box, Qt::LeftButton, {}, grab);
    EXPECT_EQ(editor->floatingBox(), nullptr) << "a press alone is no drag";
    QTest::mouseMove(box, grab + QPoint(6, 0));
    QWidget* lifted = editor->floatingBox();
    ASSERT_NE(lifted, nullptr);
    // The point (30, 20) inside the target is mapped from target to editor to box coordinates,
    // because the mouse events go to the box.
    const QPoint over = box->mapFrom(editor.get(), target->mapTo(editor.get(), QPoint(30, 20)));
    QTest::mouseMove(box, over);
    // The copy keeps the offset at which the box was grabbed.
    EXPECT_EQ(lifted->pos(), box->mapTo(editor.get(), over) - grab);
    // The target under the pointer lights up.
    const QImage hovered = target->grab().toImage();
    // The highlight is sampled 6 pixels above the bottom edge, in the middle of the target; once
    // the drop has landed, that pixel is white again.
    EXPECT_NE(hovered.pixelColor(target->width() / 2, target->height() - 6), QColor(Qt::white));
    QTest::mouseRelease(box, Qt::LeftButton, {}, over);
    EXPECT_EQ(editor->floatingBox(), nullptr);
    EXPECT_EQ(reports.size(), 1u);
    const QImage rested = target->grab().toImage();
    EXPECT_EQ(rested.pixelColor(target->width() / 2, target->height() - 6), QColor(Qt::white));
}

TEST_F(DragDropMappingEditorTest, EntriesNamingMissingLabelsShowAsBrokenAndCanBeDeleted) {
    // S9 names no source and T7 names no target. The editor still lists both entries, in mapping
    // order, and reports nothing while it is being built.
    make(regions({"S1", "S2"}), regions({"T1"}), map({{"S9", "T1"}, {"S2", "T1"}, {"S1", "T7"}}));
    EXPECT_EQ(editor->chipsOf("T1"), (QStringList{"S9", "S2"}));
    EXPECT_EQ(editor->sourceText("S1"), QStringLiteral("S1 \u2192 T7"));
    EXPECT_TRUE(reports.empty());

    // What is missing is said, and drawn in the error colour; the sound ones are not.
    QWidget* brokenChip = editor->chip("T1", "S9");
    QWidget* soundChip = editor->chip("T1", "S2");
    ASSERT_NE(brokenChip, nullptr);
    ASSERT_NE(soundChip, nullptr);
    EXPECT_EQ(brokenChip->toolTip(), QStringLiteral("No region S9"));
    EXPECT_TRUE(soundChip->toolTip().isEmpty());
    EXPECT_TRUE(drawnInError(brokenChip));
    EXPECT_FALSE(drawnInError(soundChip));
    EXPECT_EQ(editor->sourceBox("S1")->toolTip(), QStringLiteral("No region T7"));
    EXPECT_TRUE(drawnInError(editor->sourceBox("S1")));
    EXPECT_FALSE(drawnInError(editor->sourceBox("S2")));

    // Deleting a broken chip is an ordinary change, so the report holds the remaining two entries.
    editor->chipDeleteButton("T1", "S9")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], map({{"S2", "T1"}, {"S1", "T7"}}));
    EXPECT_EQ(editor->chipsOf("T1"), QStringList{"S2"});

    // A target drawn later mends the entry.
    editor->setRegions(regions({"S1", "S2"}), regions({"T1", "T7"}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(drawnInError(editor->sourceBox("S1")));
    EXPECT_TRUE(editor->sourceBox("S1")->toolTip().isEmpty());
    // A broken source box can still be dragged onto a listed target.
    editor->setRegions(regions({"S1", "S2"}), regions({"T1"}));
    drop("S1", "T1");
    EXPECT_EQ(editor->mapping(), map({{"S2", "T1"}, {"S1", "T1"}}));
    EXPECT_FALSE(drawnInError(editor->sourceBox("S1")));
}

TEST_F(DragDropMappingEditorTest, NamedRegionsShowTheirNamesWithTheLabelAsTooltip) {
    // The "text" key supplies the shown name. A blank text falls back to the label, and the
    // tooltips always carry the label.
    std::vector<Json> sources = regions({"S1", "S2"});
    sources[0]["text"] = "IP";
    sources[1]["text"] = "   "; // blank: the label shows
    std::vector<Json> targets = regions({"T1"});
    targets[0]["text"] = "Network";
    make(sources, targets, map({{"S1", "T1"}, {"S2", "T1"}}));

    EXPECT_EQ(editor->sourceText("S1"), QStringLiteral("IP \u2192 Network"));
    EXPECT_EQ(editor->sourceText("S2"), QStringLiteral("S2 \u2192 Network"));
    EXPECT_EQ(editor->sourceBox("S1")->toolTip(), QStringLiteral("S1"));
    EXPECT_EQ(editor->targetBox("T1")->toolTip(), QStringLiteral("T1"));
    // Returns an empty string when the named label is missing, so a missing label fails the
    // comparison instead of crashing on a null pointer.
    const auto textOf = [](QWidget* w, const char* name) {
        auto* label = w->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QString();
    };
    EXPECT_EQ(textOf(editor->targetBox("T1"), "mappingTargetTitle"), QStringLiteral("Network"));
    EXPECT_EQ(textOf(editor->chip("T1", "S1"), "mappingChipText"), QStringLiteral("IP"));
    EXPECT_EQ(editor->chip("T1", "S1")->toolTip(), QStringLiteral("S1"));
    EXPECT_EQ(textOf(editor->chip("T1", "S2"), "mappingChipText"), QStringLiteral("S2"));
    // The mapping itself keeps the labels.
    editor->chipDeleteButton("T1", "S1")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], map({{"S2", "T1"}}));
}

TEST_F(DragDropMappingEditorTest, RegionsAreReadAtEveryBuildTheMappingOnce) {
    // Dropping S1 onto the T1 it is already mapped to still produces a report, so the count is 1
    // before any region change.
    make(regions({"S1"}), regions({"T1"}), map({{"S1", "T1"}}));
    drop("S1", "T1");
    ASSERT_EQ(reports.size(), 1u);

    // A region drawn elsewhere shows at once; the working mapping is kept.
    editor->setRegions(regions({"S1", "S2"}), regions({"T1", "T2"}));
    QCoreApplication::processEvents();
    ASSERT_NE(editor->sourceBox("S2"), nullptr);
    ASSERT_NE(editor->targetBox("T2"), nullptr);
    drop("S2", "T2");
    EXPECT_EQ(editor->mapping(), map({{"S1", "T1"}, {"S2", "T2"}}));

    // Regions deleted (a new picture): the mapping stays, its entries now stale.
    editor->setRegions({}, regions({"T1"}));
    EXPECT_TRUE(editor->showsEmptyText());
    EXPECT_EQ(editor->mapping(), map({{"S1", "T1"}, {"S2", "T2"}}));
    editor->setRegions({}, regions({"T1", "T2"}));
    // T1 is no longer a target, so it has no box. T2's chip for S2 is still shown even though S2
    // is not a source.
    editor->setRegions(regions({"S3"}), regions({"T2"}));
    EXPECT_FALSE(editor->showsEmptyText());
    EXPECT_EQ(editor->targetBox("T1"), nullptr);
    EXPECT_EQ(editor->chipsOf("T2"), QStringList{"S2"});
    EXPECT_EQ(reports.size(), 2u) << "new regions are not a change of the mapping";
}

TEST_F(DragDropMappingEditorTest, RegionsChangingDuringADragEndIt) {
    // Changing the regions in the middle of a drag removes the lifted copy at once. The release
    // that follows reports nothing, even though S2, the dragged source, no longer exists.
    make(regions({"S1", "S2"}), regions({"T1"}));
    QWidget* box = editor->sourceBox("S2");
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(box, QPoint(30, 10));
    ASSERT_NE(editor->floatingBox(), nullptr);
    editor->setRegions(regions({"S1"}), regions({"T1"}));
    EXPECT_EQ(editor->floatingBox(), nullptr);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(30, 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace orvanta
