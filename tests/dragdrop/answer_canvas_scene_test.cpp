#include "app/dragdrop/answer_canvas_scene.h"
#include "app/model/question.h"
#include "tests/dragdrop/canvas_questions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvanta::dragdrop {
namespace {

using Scene = AnswerCanvasScene;

using test_support::panelQuestion;
using test_support::region;

Question pictureQuestion() {
    return test_support::regionsOn800x600();
}

constexpr Scene::PictureSize k800x600{800, 600};

Point centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A scene over `q` in width × height design pixels.
Scene sceneOf(const Question& q, double width, double height,
              std::optional<Scene::PictureSize> picture = std::nullopt, LabelMap mapping = {}) {
    Scene scene;
    scene.setQuestion(&q);
    scene.setMapping(std::move(mapping));
    scene.setPicture(picture);
    scene.setSpace(width, height);
    scene.relayout();
    return scene;
}

Rect sourceOf(const Scene& scene, const std::string& label) {
    const Scene::Box* box = scene.sourceBox(label);
    return box != nullptr ? box->rect : Rect{};
}

Rect targetOf(const Scene& scene, const std::string& label) {
    const Scene::Target* target = scene.target(label);
    return target != nullptr ? target->rect : Rect{};
}

// Lifts the box at `from`, drags it to `to` and lets go there (content coordinates).
bool dragAndDrop(Scene& scene, Point from, Point to) {
    if (scene.press(from) == Scene::Press::Box) {
        scene.startDrag();
        scene.dragTo(to);
    }
    return scene.release(to);
}

bool drop(Scene& scene, const std::string& source, const std::string& target) {
    return dragAndDrop(scene, centre(sourceOf(scene, source)), centre(targetOf(scene, target)));
}

TEST(AnswerCanvasScene, WithoutAUsableSourceAndTargetOnlyThePlaceholderShows) {
    Question noTargets = panelQuestion();
    noTargets.targets = {region("  ", {}, "Chest"), region("")};
    Question noSources = panelQuestion();
    noSources.sources.clear();
    for (const Question* q : {&noTargets, &noSources}) {
        Scene scene = sceneOf(*q, 900, 600);
        EXPECT_EQ(scene.mode(), Scene::Mode::Placeholder);
        EXPECT_TRUE(scene.boxes().empty());
        EXPECT_TRUE(scene.targets().empty());
        EXPECT_EQ(scene.press({20, 20}), Scene::Press::Nothing);
        EXPECT_FALSE(scene.release({400, 300}));
    }
    Scene none;
    none.setSpace(900, 600);
    none.relayout();
    EXPECT_EQ(none.mode(), Scene::Mode::Placeholder);
}

TEST(AnswerCanvasScene, PanelsOfTheWorkedExamples) {
    const Question q = panelQuestion();
    struct Case {
        double width, height;
        bool compact;
        double sources, targets, targetsHeight;
        bool sideBySide;
        double gap;
    };
    for (const Case& c : {Case{900, 600, true, 387, 491, 576, true, 10},
                          Case{1200, 700, false, 456, 710, 676, true, 18},
                          Case{700, 500, true, 688, 688, 270, false, 10}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const Scene scene = sceneOf(q, c.width, c.height);
        ASSERT_EQ(scene.mode(), Scene::Mode::Panels);
        EXPECT_EQ(scene.compact(), c.compact);
        const Rect sources = scene.toDesign(scene.sourcesPanel());
        const Rect targets = scene.toDesign(scene.targetsPanel());
        EXPECT_NEAR(sources.width(), c.sources, 1e-6);
        EXPECT_NEAR(targets.width(), c.targets, 1e-6);
        EXPECT_NEAR(targets.height(), c.targetsHeight, 1e-6);
        if (c.sideBySide) {
            EXPECT_NEAR(targets.left - sources.right, c.gap, 1e-6);
            EXPECT_NEAR(sources.top, targets.top, 1e-6);
            EXPECT_NEAR(sources.left, c.width - targets.right, 1e-6); // centred
        } else {
            EXPECT_NEAR(targets.top - sources.bottom, 10, 1e-6);
            EXPECT_NEAR(sources.left, 6, 1e-6);
        }
        // Text boxes: 300 × 44, or 210 × 36 when compact, in list order down the panel.
        const Rect s1 = sourceOf(scene, "S1");
        EXPECT_NEAR(s1.width(), c.compact ? 210 : 300, 1e-6);
        EXPECT_NEAR(s1.height(), c.compact ? 36 : 44, 1e-6);
        EXPECT_NEAR(sourceOf(scene, "S2").top - s1.bottom, 8, 1e-6);
        EXPECT_EQ(scene.sourceBox("S1")->text, "Heart");
        EXPECT_EQ(scene.target("T2")->title, "Abdomen");
    }
}

TEST(AnswerCanvasScene, TooLittleHeightShrinksThePanelsFromTheTopCentre) {
    Question q = panelQuestion();
    for (int i = 4; i <= 30; ++i) {
        q.sources.push_back(region("S" + std::to_string(i)));
    }
    const Scene scene = sceneOf(q, 700, 500); // stacked: far higher than 500
    ASSERT_LT(scene.fit(), 1);
    const Rect sources = scene.toDesign(scene.sourcesPanel());
    const Rect targets = scene.toDesign(scene.targetsPanel());
    EXPECT_NEAR(sources.top, 0, 1e-9);
    EXPECT_NEAR(targets.bottom, 500, 1e-6);
    EXPECT_NEAR(sources.left + sources.right, 700, 1e-6);
    // Pointer positions map back through the same shrink.
    const Rect s30 = sourceOf(scene, "S30");
    const Point at = scene.toContent(centre(scene.toDesign(s30)));
    EXPECT_EQ(scene.boxAt(at), static_cast<int>(q.sources.size()) - 1);
}

TEST(AnswerCanvasScene, OnThePictureEveryItemSitsAtItsScaledRectangle) {
    const Question q = pictureQuestion();
    // Not above natural size: s = 1, the area centred.
    Scene scene = sceneOf(q, 1200, 700, k800x600);
    ASSERT_EQ(scene.mode(), Scene::Mode::Picture);
    EXPECT_EQ(scene.toDesign(scene.pictureArea()), (Rect{200, 50, 1000, 650}));
    EXPECT_EQ(scene.toDesign(sourceOf(scene, "S1")), (Rect{240, 110, 400, 170}));
    EXPECT_EQ(scene.toDesign(targetOf(scene, "T1")), (Rect{620, 350, 800, 430}));
    EXPECT_EQ(scene.boxes()[0].crop, (IntRect{40, 60, 200, 120}));

    // A larger picture is scaled to fill the height.
    Question big;
    big.sources = {region("S1", {100, 100, 400, 300})};
    big.targets = {region("T1", {800, 600, 1200, 900})};
    scene = sceneOf(big, 1200, 700, Scene::PictureSize{1600, 1200});
    const double s = 700.0 / 1200;
    EXPECT_NEAR(scene.pictureScale(), s, 1e-12);
    const Rect area = scene.toDesign(scene.pictureArea());
    EXPECT_NEAR(area.width(), 1600 * s, 1e-9);
    EXPECT_NEAR(area.height(), 700, 1e-9);
    EXPECT_NEAR(area.left, (1200 - 1600 * s) / 2, 1e-9);
    EXPECT_NEAR(scene.toDesign(targetOf(scene, "T1")).left, area.left + 800 * s, 1e-9);
    EXPECT_NEAR(sourceOf(scene, "S1").width(), 300 * s, 1e-9);
}

TEST(AnswerCanvasScene, ThePictureLayoutNeedsThePictureAndEveryRectangle) {
    Question q = pictureQuestion();
    q.sources.push_back(region("S3"));                     // no rectangle
    q.sources.push_back(region("S4", {10, 10, 10, 50}));   // zero width: no crop
    q.sources.push_back(region("S5", {200, 120, 40, 60})); // reversed: normalised
    q.targets.push_back(region("", {0, 0, 1, 1}));         // not usable: does not count
    EXPECT_EQ(sceneOf(pictureQuestion(), 1200, 700).mode(), Scene::Mode::Panels);

    const Scene scene = sceneOf(q, 1200, 700, k800x600);
    ASSERT_EQ(scene.mode(), Scene::Mode::Panels);
    // With the picture loaded a panel box takes its crop's size; without a crop, text size.
    EXPECT_EQ(sourceOf(scene, "S1").width(), 160);
    EXPECT_EQ(sourceOf(scene, "S1").height(), 60);
    EXPECT_EQ(sourceOf(scene, "S4").width(), 300);
    EXPECT_EQ(scene.sourceBox("S4")->crop, std::nullopt);
    EXPECT_EQ(scene.sourceBox("S5")->crop, (IntRect{40, 60, 200, 120}));
    EXPECT_EQ(sourceOf(scene, "S5").height(), 60);

    // On the picture a reversed rectangle is placed as its normalised one, and a crop is
    // limited to the picture.
    Question reversed = pictureQuestion();
    reversed.sources[0]["coords"] = {200, 120, 40, 60};
    reversed.sources[1]["coords"] = {-50, 500, 900, 700};
    const Scene onPicture = sceneOf(reversed, 1200, 700, k800x600);
    ASSERT_EQ(onPicture.mode(), Scene::Mode::Picture);
    EXPECT_EQ(onPicture.toDesign(sourceOf(onPicture, "S1")), (Rect{240, 110, 400, 170}));
    EXPECT_EQ(onPicture.sourceBox("S2")->crop, (IntRect{0, 500, 800, 600}));
}

TEST(AnswerCanvasScene, ADropOnThePictureCentresTheSourceOnItsTarget) {
    const Question q = pictureQuestion();
    Scene scene = sceneOf(q, 1200, 700, k800x600);
    const Rect t1 = targetOf(scene, "T1");
    ASSERT_TRUE(drop(scene, "S1", "T1"));
    EXPECT_EQ(scene.mapping(), (LabelMap{{"S1", "T1"}}));
    EXPECT_EQ(centre(sourceOf(scene, "S1")), centre(t1));
    EXPECT_EQ(sourceOf(scene, "S1").width(), 160);

    // Moved to another target; a drop outside every target, or a press that never
    // became a drag, changes nothing.
    ASSERT_TRUE(drop(scene, "S1", "T2"));
    EXPECT_EQ(scene.mapping(), (LabelMap{{"S1", "T2"}}));
    EXPECT_FALSE(dragAndDrop(scene, centre(sourceOf(scene, "S1")), {-190, -40}));
    EXPECT_EQ(scene.press(centre(sourceOf(scene, "S2"))), Scene::Press::Box);
    EXPECT_FALSE(scene.release(centre(t1)));
    EXPECT_EQ(scene.mapping(), (LabelMap{{"S1", "T2"}}));
}

TEST(AnswerCanvasScene, WhileDraggingTheLiftedCopyFollowsAndTheTargetUnderItIsKnown) {
    const Question q = pictureQuestion();
    Scene scene = sceneOf(q, 1200, 700, k800x600);
    const Rect s2 = sourceOf(scene, "S2");
    ASSERT_EQ(scene.press({s2.left + 10, s2.top + 5}), Scene::Press::Box);
    EXPECT_FALSE(scene.dragging());
    EXPECT_EQ(scene.draggedLabel(), "");
    scene.startDrag();
    const Rect t1 = targetOf(scene, "T1");
    scene.dragTo({t1.right - 4, t1.bottom - 4});
    EXPECT_EQ(scene.draggedLabel(), "S2");
    EXPECT_EQ(scene.draggedBox(), 1);
    EXPECT_EQ(scene.hoveredTarget(), 0);
    EXPECT_EQ(scene.liftedRect(), rectAt(t1.right - 14, t1.bottom - 9, s2.width(), s2.height()));
    scene.dragTo({5, 5});
    EXPECT_EQ(scene.hoveredTarget(), -1);

    // A new layout keeps the drag while its box is still shown...
    scene.setSpace(1100, 700);
    scene.relayout();
    EXPECT_EQ(scene.draggedLabel(), "S2");
    // ...and drops it when the box is gone.
    Question fewer = pictureQuestion();
    fewer.sources.pop_back();
    scene.setQuestion(&fewer);
    scene.relayout();
    EXPECT_FALSE(scene.dragging());
    EXPECT_FALSE(scene.holdsBox());
    EXPECT_FALSE(scene.release(centre(t1)));
}

TEST(AnswerCanvasScene, SourcesPlacedOnOneTargetFlowInRowsInsideIt) {
    const Question q = panelQuestion();
    Scene scene = sceneOf(q, 900, 600);
    ASSERT_TRUE(drop(scene, "S1", "T1"));
    ASSERT_TRUE(drop(scene, "S2", "T1"));
    EXPECT_EQ(scene.mapping(), (LabelMap{{"S1", "T1"}, {"S2", "T1"}}));
    const Rect t1 = targetOf(scene, "T1");
    const Rect first = scene.placedBox("T1", "S1")->rect;
    const Rect second = scene.placedBox("T1", "S2")->rect;
    for (const Rect& r : {first, second}) {
        EXPECT_TRUE(t1.contains({r.left, r.top}) && t1.contains({r.right, r.bottom}));
    }
    EXPECT_NEAR(second.left - first.right, 4, 1e-9);
    EXPECT_EQ(first.top, second.top);
    EXPECT_TRUE(scene.target("T1")->holdsAny);
    EXPECT_FALSE(scene.target("T2")->holdsAny);
    EXPECT_EQ(scene.sourceBox("S1")->note, "\u2192 T1");
    EXPECT_EQ(scene.sourceBox("S3")->note, "");

    // A third does not fit beside them: a new row, and the entry grows to hold it.
    const double heightBefore = t1.height();
    ASSERT_TRUE(drop(scene, "S3", "T1"));
    const Rect third = scene.placedBox("T1", "S3")->rect;
    EXPECT_EQ(third.left, first.left);
    EXPECT_NEAR(third.top - first.bottom, 4, 1e-9);
    EXPECT_GE(targetOf(scene, "T1").height(), heightBefore);

    // A placed source dropped on another target moves there.
    ASSERT_TRUE(dragAndDrop(scene, centre(scene.placedBox("T1", "S1")->rect),
                            centre(targetOf(scene, "T2"))));
    EXPECT_EQ(scene.mapping(), (LabelMap{{"S2", "T1"}, {"S3", "T1"}, {"S1", "T2"}}));
    EXPECT_EQ(scene.placedBox("T1", "S1"), nullptr);
    EXPECT_NE(scene.placedBox("T2", "S1"), nullptr);
    EXPECT_EQ(scene.sourceBox("S1")->note, "\u2192 T2");
}

TEST(AnswerCanvasScene, TheCloseControlRemovesOnlyWhenPressedAndReleasedOnIt) {
    const Question q = panelQuestion();
    Scene scene = sceneOf(q, 900, 600, std::nullopt, LabelMap{{"S1", "T1"}, {"S2", "T1"}});
    const Rect close = scene.placedBox("T1", "S1")->close;
    const Rect placed = scene.placedBox("T1", "S1")->rect;
    EXPECT_EQ(close, rectAt(placed.right - 21, placed.top + 3, 18, 18));

    // Pressed, then let go elsewhere: nothing.
    EXPECT_EQ(scene.press(centre(close)), Scene::Press::Close);
    EXPECT_FALSE(scene.release({placed.left + 2, placed.top + 2}));
    // A new layout between press and release forgets the press.
    EXPECT_EQ(scene.press(centre(close)), Scene::Press::Close);
    scene.relayout();
    EXPECT_FALSE(scene.release(centre(close)));
    EXPECT_EQ(scene.mapping(), (LabelMap{{"S1", "T1"}, {"S2", "T1"}}));

    EXPECT_EQ(scene.press(centre(close)), Scene::Press::Close);
    EXPECT_TRUE(scene.release(centre(close)));
    EXPECT_EQ(scene.mapping(), (LabelMap{{"S2", "T1"}}));
    EXPECT_EQ(scene.placedBox("T1", "S1"), nullptr);
    EXPECT_EQ(scene.sourceBox("S1")->note, "");
}

TEST(AnswerCanvasScene, MappingEntriesNamingMissingLabels) {
    const Question q = panelQuestion();
    Scene scene =
        sceneOf(q, 900, 600, std::nullopt, LabelMap{{"S1", "T9"}, {"X7", "T1"}, {"s2 ", "T2"}});
    // A missing target: the note shows, no target holds it.
    EXPECT_EQ(scene.sourceBox("S1")->note, "\u2192 T9");
    // A missing source: a box with its label inside the target, removable, not draggable.
    const Scene::Box* x7 = scene.placedBox("T1", "X7");
    ASSERT_NE(x7, nullptr);
    EXPECT_EQ(x7->source, -1);
    EXPECT_EQ(x7->text, "X7");
    EXPECT_NE(scene.placedBox("T2", "s2 "), nullptr);
    EXPECT_EQ(scene.sourceBox("S2")->note, "");
    EXPECT_FALSE(dragAndDrop(scene, {x7->rect.left + 10, centre(x7->rect).y},
                             centre(targetOf(scene, "T2"))));
    const Point close = centre(scene.placedBox("T1", "X7")->close);
    EXPECT_EQ(scene.press(close), Scene::Press::Close);
    EXPECT_TRUE(scene.release(close));
    EXPECT_EQ(scene.mapping(), (LabelMap{{"S1", "T9"}, {"s2 ", "T2"}}));
}

TEST(AnswerCanvasScene, TheTopmostItemIsHit) {
    Question q = pictureQuestion();
    // T2 lies over T1, and S2 over S1.
    q.targets[1]["coords"] = {500, 320, 700, 400};
    q.sources[1]["coords"] = {100, 80, 260, 140};
    const Scene scene = sceneOf(q, 1200, 700, k800x600);
    EXPECT_EQ(scene.targetAt({550, 350}), 1);
    EXPECT_EQ(scene.targetAt({450, 350}), 0);
    EXPECT_EQ(scene.boxAt({150, 100}), 1);
    EXPECT_EQ(scene.boxAt({50, 70}), 0);
    // Edges count; a point beside them does not.
    EXPECT_EQ(scene.targetAt({420, 300}), 0);
    EXPECT_EQ(scene.targetAt({419.9, 300}), -1);
}

// ---- The keyboard ----

// Keyboard steps that place `source` on `target`: step to the source, pick it up, step to
// the target, drop. The scene must start with no source under the cursor.
bool placeByKeyboard(Scene& scene, int sourceStop, int targetIndex) {
    for (int i = 0; i <= sourceStop; ++i) {
        if (!scene.stepKeyboard(1)) {
            return false;
        }
    }
    if (!scene.pickUp()) {
        return false;
    }
    const int from = scene.carriedTarget();
    scene.stepKeyboard(targetIndex - from);
    const bool placed = scene.dropCarried();
    scene.leaveKeyboard();
    return placed;
}

// The keyboard gives the answer map a mouse drag gives, in both layouts.
TEST(AnswerCanvasScene, TheKeyboardPlacesSourcesAsTheMouseDoes) {
    struct Case {
        const char* name;
        Question question;
        std::optional<Scene::PictureSize> picture;
        Scene::Mode mode;
    };
    for (const Case& c : {Case{"panels", panelQuestion(), std::nullopt, Scene::Mode::Panels},
                          Case{"picture", pictureQuestion(), k800x600, Scene::Mode::Picture}}) {
        SCOPED_TRACE(c.name);
        Scene byMouse = sceneOf(c.question, 1200, 700, c.picture);
        Scene byKeys = sceneOf(c.question, 1200, 700, c.picture);
        ASSERT_EQ(byKeys.mode(), c.mode);
        ASSERT_TRUE(drop(byMouse, "S2", "T1"));
        ASSERT_TRUE(drop(byMouse, "S1", "T2"));
        ASSERT_TRUE(placeByKeyboard(byKeys, 1, 0));
        ASSERT_TRUE(placeByKeyboard(byKeys, 0, 1));
        EXPECT_EQ(byKeys.mapping(), byMouse.mapping());
        EXPECT_EQ(byKeys.mapping(), (LabelMap{{"S2", "T1"}, {"S1", "T2"}}));
        // The boxes end where the mouse put them.
        EXPECT_EQ(sourceOf(byKeys, "S1"), sourceOf(byMouse, "S1"));
        EXPECT_EQ(sourceOf(byKeys, "S2"), sourceOf(byMouse, "S2"));
    }
}

TEST(AnswerCanvasScene, KeyboardStepsStopAtTheEndsAndTargetsGoRound) {
    const Question q = panelQuestion(); // three sources, two targets
    Scene scene = sceneOf(q, 1200, 700);
    EXPECT_EQ(scene.keyboardStop(), -1);
    EXPECT_EQ(scene.keyboardBox(), -1);
    EXPECT_FALSE(scene.pickUp()); // nothing under the cursor yet

    // Stepping back in lands on the last source; past either end the step is refused.
    ASSERT_TRUE(scene.stepKeyboard(-1));
    EXPECT_EQ(scene.keyboardStop(), 2);
    EXPECT_EQ(scene.boxes()[static_cast<std::size_t>(scene.keyboardBox())].label, "S3");
    EXPECT_FALSE(scene.stepKeyboard(1));
    EXPECT_EQ(scene.keyboardStop(), 2);
    ASSERT_TRUE(scene.stepKeyboard(-2));
    EXPECT_FALSE(scene.stepKeyboard(-1));
    EXPECT_EQ(scene.keyboardStop(), 0);

    // Carried, the steps choose a target and wrap round; nothing changes until the drop.
    ASSERT_TRUE(scene.pickUp());
    EXPECT_TRUE(scene.carrying());
    EXPECT_EQ(scene.carriedTarget(), 0);
    EXPECT_TRUE(scene.stepKeyboard(1));
    EXPECT_EQ(scene.carriedTarget(), 1);
    EXPECT_TRUE(scene.stepKeyboard(1));
    EXPECT_EQ(scene.carriedTarget(), 0);
    EXPECT_TRUE(scene.stepKeyboard(-1));
    EXPECT_EQ(scene.carriedTarget(), 1);
    EXPECT_TRUE(scene.mapping().empty());
    // The carried box is shown centred in the chosen target.
    const Rect carried = scene.carriedRect();
    const Rect inner = scene.targets()[1].inner;
    EXPECT_NEAR(centre(carried).x, centre(inner).x, 1e-9);
    EXPECT_NEAR(centre(carried).y, centre(inner).y, 1e-9);

    // Esc puts it down where it was.
    scene.cancelCarry();
    EXPECT_FALSE(scene.carrying());
    EXPECT_EQ(scene.carriedTarget(), -1);
    EXPECT_TRUE(scene.carriedRect().isNull());
    EXPECT_FALSE(scene.dropCarried());
    EXPECT_TRUE(scene.mapping().empty());
}

TEST(AnswerCanvasScene, APlacedSourceIsPickedUpFromItsTargetAndTakenBack) {
    const Question q = panelQuestion();
    Scene scene = sceneOf(q, 1200, 700, std::nullopt, LabelMap{{"S1", "T2"}, {"S2", "T1"}});
    ASSERT_TRUE(scene.stepKeyboard(1));
    ASSERT_TRUE(scene.pickUp());
    EXPECT_EQ(scene.carriedTarget(), 1); // where S1 sits
    scene.cancelCarry();

    // Delete takes S1 off T2 and leaves S2 alone; a source without a place has nothing to
    // take back.
    EXPECT_TRUE(scene.takeBack());
    EXPECT_EQ(scene.mapping(), (LabelMap{{"S2", "T1"}}));
    EXPECT_EQ(scene.placedBox("T2", "S1"), nullptr);
    EXPECT_FALSE(scene.takeBack());
    // The cursor survives the new layout.
    EXPECT_EQ(scene.keyboardStop(), 0);
    ASSERT_TRUE(scene.stepKeyboard(1));
    EXPECT_TRUE(scene.takeBack());
    EXPECT_TRUE(scene.mapping().empty());
}

// A source placed on the picture carries a close control, which takes it back off.
TEST(AnswerCanvasScene, OnThePictureAPlacedSourceCanBeTakenOffWithItsCloseControl) {
    const Question q = pictureQuestion();
    Scene scene = sceneOf(q, 1200, 700, k800x600);
    EXPECT_TRUE(scene.sourceBox("S1")->close.isNull());
    ASSERT_TRUE(drop(scene, "S1", "T1"));
    const Rect close = scene.sourceBox("S1")->close;
    ASSERT_FALSE(close.isNull());
    EXPECT_TRUE(scene.sourceBox("S2")->close.isNull());
    // Inside the box's top-right corner.
    const Rect box = scene.sourceBox("S1")->rect;
    EXPECT_LE(close.right, box.right);
    EXPECT_GE(close.top, box.top);
    EXPECT_GT(close.left, (box.left + box.right) / 2);

    EXPECT_EQ(scene.press(centre(close)), Scene::Press::Close);
    EXPECT_TRUE(scene.release(centre(close)));
    EXPECT_TRUE(scene.mapping().empty());
    // Back at its own place, without the control.
    EXPECT_TRUE(scene.sourceBox("S1")->close.isNull());
}

// The placeholder has nothing for the keyboard, and a mouse press ends a keyboard carry.
TEST(AnswerCanvasScene, KeyboardEdges) {
    Question none = panelQuestion();
    none.targets.clear();
    Scene empty = sceneOf(none, 1200, 700);
    EXPECT_FALSE(empty.stepKeyboard(1));
    EXPECT_FALSE(empty.pickUp());
    EXPECT_FALSE(empty.takeBack());

    const Question q = panelQuestion();
    Scene scene = sceneOf(q, 1200, 700);
    ASSERT_TRUE(scene.stepKeyboard(1));
    ASSERT_TRUE(scene.pickUp());
    scene.press(centre(sourceOf(scene, "S2")));
    EXPECT_FALSE(scene.carrying());
    scene.release(centre(sourceOf(scene, "S2")));
    EXPECT_TRUE(scene.mapping().empty());
}

} // namespace
} // namespace orvanta::dragdrop
