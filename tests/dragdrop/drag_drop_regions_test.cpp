#include "app/dragdrop/drag_drop_regions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orvanta::dragdrop {
namespace {

Json item(const char* text) {
    return Json::parse(text);
}

TEST(DragDropRegions, LabelIsTheTextFormUntrimmedAndNullIsAbsent) {
    struct Case {
        const char* item;
        std::string label;
        bool usable;
    };
    for (const Case& c :
         {Case{R"({"label":"S1"})", "S1", true}, Case{R"({"label":" S1 "})", " S1 ", true},
          Case{R"({"label":7})", "7", true}, Case{R"({"label":null})", "", false},
          Case{R"({"label":"   "})", "   ", false}, Case{R"({})", "", false},
          Case{R"([1,2])", "", false}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(label(item(c.item)), c.label);
        EXPECT_EQ(hasUsableLabel(item(c.item)), c.usable);
    }
}

TEST(DragDropRegions, FallbackTextTakesTheFirstNonBlankKeyElseTheLabel) {
    struct Case {
        const char* item;
        std::string text;
    };
    for (const Case& c : {
             Case{R"({"label":"S1","text":"  Heart ","title":"T"})", "Heart"},
             Case{R"({"label":"S1","text":"   ","title":"Lung"})", "Lung"},
             Case{R"({"label":"S1","text":null,"name":"N","answer":"A"})", "N"},
             Case{R"({"label":"S1","value":42})", "42"},
             Case{R"({"label":"S1","answer":"Z"})", "Z"},
             Case{R"({"label":" S1 ","text":""})", " S1 "},
             Case{R"({"text":" "})", ""},
         }) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(fallbackText(item(c.item)), c.text);
    }
}

TEST(DragDropRegions, CoordsAcceptOnlyAListOfAtLeastFourNumbers) {
    struct Case {
        const char* item;
        std::optional<IntRect> coords;
    };
    for (const Case& c : {
             Case{R"({"coords":[10.4,20.5,110.6,80.5]})", IntRect{10, 21, 111, 81}},
             Case{R"({"coords":[-0.5,-1.5,2.5,3.49]})", IntRect{-1, -2, 3, 3}},
             Case{R"({"coords":[1,2,3,4,5]})", IntRect{1, 2, 3, 4}},
             Case{R"({"coords":[1,2,"a",4,5]})", std::nullopt},
             Case{R"({"coords":[1,2,3]})", std::nullopt},
             Case{R"({"coords":["10",20,30,40]})", std::nullopt},
             Case{R"({"coords":[1,2,3,null]})", std::nullopt},
             Case{R"({"coords":{"x":1,"y":2,"width":3,"height":4}})", std::nullopt},
             Case{R"({"coords":"1,2,3,4"})", std::nullopt},
             Case{R"({"coords":null})", std::nullopt},
             Case{R"({})", std::nullopt},
             // No order is required when reading.
             Case{R"({"coords":[100,80,10,20]})", IntRect{100, 80, 10, 20}},
             Case{R"({"coords":[1e300,0,1,1]})", IntRect{1000000000000000, 0, 1, 1}},
         }) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(coords(item(c.item)), c.coords);
    }
    EXPECT_EQ(normalised(IntRect{100, 80, 10, 20}), (IntRect{10, 20, 100, 80}));
}

TEST(DragDropRegions, CanvasScaleIsLimitedToATenthAndNaturalSize) {
    struct Case {
        double w, h, pw, ph, scale;
    };
    for (const Case& c :
         {Case{1000, 800, 2000, 1000, 0.5}, Case{1000, 800, 400, 300, 1.0},
          Case{1000, 800, 20000, 100, 0.1}, Case{1200, 700, 1600, 1200, 700.0 / 1200},
          Case{0, 0, 100, 100, 0.1}, Case{500, 500, 0, 0, 1.0}}) {
        EXPECT_DOUBLE_EQ(canvasScale(c.w, c.h, c.pw, c.ph), c.scale)
            << c.w << "x" << c.h << " picture " << c.pw << "x" << c.ph;
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_DOUBLE_EQ(availableWidth(inf, 1366), 1366);
    EXPECT_DOUBLE_EQ(availableWidth(std::nan(""), 1366), 1366);
    EXPECT_DOUBLE_EQ(availableWidth(900, 1366), 900);
    EXPECT_DOUBLE_EQ(availableHeight(inf, 1000), 700);
    EXPECT_DOUBLE_EQ(availableHeight(600, 1000), 600);
}

TEST(DragDropRegions, SourcesSitCentredOnTheirTargetOrAtTheirOwnPlace) {
    const std::vector<Json> targets = {item(R"({"label":"T1","coords":[420,300,600,380]})"),
                                       item(R"({"label":"T1","coords":[0,0,10,10]})"),
                                       item(R"({"label":"T2"})")};
    const std::vector<const Json*> view = {&targets[0], &targets[1], &targets[2]};
    EXPECT_EQ(targetByLabel(view, "T1"), &targets[0]);
    EXPECT_EQ(targetByLabel(targets, "T1"), &targets[0]);
    EXPECT_EQ(targetByLabel(view, "t1"), nullptr);
    EXPECT_EQ(targetByLabel(view, "T1 "), nullptr);

    const double s = 0.5;
    const auto rectOf = [&](const Json& t) -> std::optional<Rect> {
        const auto c = coords(t);
        return c ? std::optional<Rect>(scaledRect(*c, s)) : std::nullopt;
    };
    const Rect source = scaledRect({40, 60, 200, 120}, s);
    EXPECT_EQ(source, (Rect{20, 30, 100, 60}));

    struct Case {
        LabelMap mapping;
        double x, y;
    };
    for (const Case& c : {
             // Target centre (255, 170) minus half the source (40, 15).
             Case{{{"S1", "T1"}}, 215, 155},
             Case{{}, 20, 30},
             Case{{{"S1", "T9"}}, 20, 30},
             Case{{{"S1", "T2"}}, 20, 30}, // the target has no rectangle
             Case{{{"s1 ", "T1"}}, 20, 30},
         }) {
        const Point p = positionForSource(source, "S1", c.mapping, view, rectOf);
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
    }
}

TEST(DragDropRegions, CropIsLimitedToThePicture) {
    EXPECT_EQ(cropRect({-10, 5, 900, 700}, 800, 600), (IntRect{0, 5, 800, 600}));
    EXPECT_EQ(cropRect({40, 60, 200, 120}, 800, 600), (IntRect{40, 60, 200, 120}));
    EXPECT_FALSE(cropRect({900, 700, 1000, 800}, 800, 600).hasArea());
}

TEST(DragDropRegions, EditorScaleEnlargesSmallPictures) {
    struct Case {
        double available, pw, ph, scale;
    };
    for (const Case& c :
         {Case{900, 1000, 500, 0.82}, Case{600, 1000, 500, 0.6}, Case{900, 100, 100, 4.2}}) {
        EXPECT_DOUBLE_EQ(editorScale(c.available, c.pw, c.ph), c.scale) << c.available;
    }
}

TEST(DragDropRegions, EditorTransformsBetweenScreenAndPicture) {
    const Rect shown = displayRect(item(R"({"coords":[10.4,20.5,110.6,80.5]})"), 2);
    EXPECT_DOUBLE_EQ(shown.left, 20.8);
    EXPECT_DOUBLE_EQ(shown.top, 41);
    EXPECT_DOUBLE_EQ(shown.right, 221.2);
    EXPECT_DOUBLE_EQ(shown.bottom, 161);
    EXPECT_EQ(displayRect(item(R"({"coords":[1,2,3]})"), 2), Rect{});

    // Dragged from bottom-right to top-left.
    EXPECT_EQ(normalisedRect({200, 150}, {20, 30}), (Rect{20, 30, 200, 150}));
    // Edges beyond the picture stop at it; halves round away from zero.
    EXPECT_EQ(toOriginalCoords({-50, 5, 1000, 61}, 2, 400, 300), (IntRect{0, 3, 400, 31}));
    EXPECT_EQ(toOriginalCoords({300, 200, 100, 40}, 1, 800, 600), (IntRect{100, 40, 300, 200}));
}

TEST(DragDropRegions, DrawnRectanglesNeedTenScreenAndFivePicturePixels) {
    struct Case {
        Rect screen;
        double scale;
        std::optional<IntRect> stored;
    };
    for (const Case& c : {
             Case{{0, 0, 12, 12}, 4.2, std::nullopt}, // about 3 × 3 picture pixels
             Case{{0, 0, 9, 200}, 0.5, std::nullopt}, // too narrow on screen
             Case{{0, 0, 9, 200}, 4.2, std::nullopt},
             Case{{0, 0, 21, 21}, 4.2, IntRect{0, 0, 5, 5}},
             Case{{10, 10, 110, 60}, 1, IntRect{10, 10, 110, 60}},
             Case{{110, 60, 10, 10}, 1, IntRect{10, 10, 110, 60}},
         }) {
        EXPECT_EQ(acceptDrawnRect(c.screen, c.scale, 1000, 500), c.stored)
            << c.screen.left << "," << c.screen.top << "," << c.screen.right << ","
            << c.screen.bottom << " at " << c.scale;
    }
}

TEST(DragDropRegions, PlacingMovesTheEntryToTheEndAndKeepsOthers) {
    LabelMap m;
    placeSource(m, "S1", "T1");
    placeSource(m, "S2", "T1");
    EXPECT_EQ(m, (LabelMap{{"S1", "T1"}, {"S2", "T1"}}));
    placeSource(m, "S1", "T1");
    EXPECT_EQ(m, (LabelMap{{"S2", "T1"}, {"S1", "T1"}}));
    placeSource(m, "S2", "T2");
    EXPECT_EQ(m, (LabelMap{{"S1", "T1"}, {"S2", "T2"}}));
    removeSource(m, "S1");
    removeSource(m, "S9");
    EXPECT_EQ(m, (LabelMap{{"S2", "T2"}}));
}

} // namespace
} // namespace orvanta::dragdrop
