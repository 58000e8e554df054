/*
 * Table-driven tests for the pure drag-and-drop region helpers: reading labels, texts and
 * rectangles from JSON items, choosing the next free label, the canvas and editor scales,
 * cropping, converting between screen and picture pixels, hit-testing handles, moving and resizing
 * regions within the picture, and editing the source-to-target map. Each test loops over a Case
 * table and tags failures with SCOPED_TRACE or a streamed message, so one bad row names itself. No
 * state is shared between tests; every item is parsed fresh from a JSON literal.
 */
#include "app/dragdrop/drag_drop_regions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orvanta::dragdrop {
namespace {

// Parses a JSON literal into an item, so each case reads exactly as the stored form.
Json item(const char* text) {
    return Json::parse(text);
}

// A label is kept untrimmed and numbers give their text form ("7"), while null, a missing key or a
// non-object give "". Being usable also needs a non-blank label: "   " keeps its text yet is
// unusable.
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

// The keys are tried in order (text, title, name, value, answer), each value trimmed and skipped
// when blank or null, and a number gives its text ("42"). When none remains, the untrimmed label
// is used, and an item without a label gives "".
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

// Only labels of the form prefix plus digits count, compared after trimming and ignoring case,
// with leading zeros allowed; the result is one above the highest number, or prefix plus 1 when
// none count.
TEST(DragDropRegions, NewLabelsFollowTheHighestNumberInUse) {
    const auto items = [](std::initializer_list<const char*> labels) {
        std::vector<Json> list;
        for (const char* l : labels) {
            list.push_back(Json{{"label", l}});
        }
        return list;
    };
    struct Case {
        const char* name;
        std::vector<Json> items;
        char prefix;
        std::string next;
    };
    const Case cases[] = {
        {"empty list", {}, 'S', "S1"},
        {"after deleting the middle one", items({"S1", "S3"}), 'S', "S4"},
        {"after deleting the first one", items({"S2"}), 'S', "S3"},
        {"out of order", items({"S7", "S2"}), 'S', "S8"},
        {"other forms ignored", items({"Heart", "S", "S2b", "T5", "SS3", "S-4"}), 'S', "S1"},
        {"targets", items({"T1", "T2", "S9"}), 'T', "T3"},
        // Scoring trims and upper-cases labels, so these are taken too.
        {"letter case and spaces", items({" s4 ", "S1"}), 'S', "S5"},
        {"leading zeros", items({"S007"}), 'S', "S8"},
        {"carry", items({"S99"}), 'S', "S100"},
        {"beyond 64 bits", items({"S99999999999999999999999"}), 'S', "S100000000000000000000000"},
    };
    // The "beyond 64 bits" row shows the increment works on the decimal text: a run of nines
    // carries into a one followed by as many zeros.
    for (const Case& c : cases) {
        EXPECT_EQ(nextLabel(c.items, c.prefix), c.next) << c.name;
    }
    // Labels that are not texts count by their text form; items without one are skipped.
    EXPECT_EQ(nextLabel({Json{{"label", 5}}, Json::object(), Json(3)}, 'S'), "S1");
}

// "text" replaces an existing key in place, otherwise it is inserted directly after "coords" or,
// without coords, after "label"; the dumps compare key order, so the Json keeps insertion order. A
// blank name (empty or spaces) deletes the key.
TEST(DragDropRegions, NamesGoUnderTextAfterTheCoordsAndBlankRemovesThem) {
    struct Case {
        const char* item;
        const char* name;
        const char* written;
    };
    for (const Case& c : {
             Case{R"({"label":"S1","coords":[1,2,3,4],"parent_image_data":"P"})", "IP",
                  R"({"label":"S1","coords":[1,2,3,4],"text":"IP","parent_image_data":"P"})"},
             Case{R"({"text":"old","label":"S1","coords":[1,2,3,4]})", "new",
                  R"({"text":"new","label":"S1","coords":[1,2,3,4]})"},
             Case{R"({"label":"S1","parent_image_data":"P"})", "IP",
                  R"({"label":"S1","text":"IP","parent_image_data":"P"})"},
             Case{R"({"label":"S1"})", "IP", R"({"label":"S1","text":"IP"})"},
             Case{R"({"label":"S1","text":"IP","coords":[1,2,3,4]})", "",
                  R"({"label":"S1","coords":[1,2,3,4]})"},
             Case{R"({"label":"S1","text":"IP"})", "  ", R"({"label":"S1"})"},
             Case{R"({"label":"S1"})", "", R"({"label":"S1"})"},
         }) {
        Json j = item(c.item);
        setRegionName(j, c.name);
        EXPECT_EQ(j.dump(), c.written) << c.item << " <- " << c.name;
    }
    // Reading a name trims it and falls back to "title" when "text" is missing.
    EXPECT_EQ(regionName(item(R"({"label":"S1","text":" IP "})")), "IP");
    EXPECT_EQ(regionName(item(R"({"label":"S1","title":"Hub"})")), "Hub");
    EXPECT_EQ(regionName(item(R"({"label":"S1","text":"  "})")), "");
}

// The first four entries must all be numbers; more entries are ignored. Values round halves away
// from zero (20.5 to 21, -0.5 to -1, -1.5 to -2), and 1e300 is held at 10^15.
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
    // Reading keeps edges as stored; normalised puts left below right and top below bottom.
    EXPECT_EQ(normalised(IntRect{100, 80, 10, 20}), (IntRect{10, 20, 100, 80}));
}

// The scale is the smaller of the two fits, held between 0.1 and 1. Example: 1200 by 700 for a
// 1600 by 1200 picture gives 0.75 and 700/1200, so 700/1200 wins. A zero-size area gives 0.1 and a
// zero-size picture gives 1.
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
    // A non-finite width falls back to the second argument unchanged; a non-finite height gives
    // 700 from 1000, while a finite one is returned as is.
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
    // The lookup accepts a list of pointers or of items and returns the first exact match; letter
    // case and spaces count, so "t1" and "T1 " find nothing.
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
    // Rects are left, top, right, bottom, so scaling by 0.5 halves each edge: (40, 60, 200, 120)
    // becomes (20, 30, 100, 60).
    const Rect source = scaledRect({40, 60, 200, 120}, s);
    EXPECT_EQ(source, (Rect{20, 30, 100, 60}));

    struct Case {
        LabelMap mapping;
        double x, y;
    };
    // T1 scaled is (210, 150, 300, 190), centre (255, 170); the source is 80 by 30, so its corner
    // is (215, 155). An unknown target, a target without rectangle or a mapping key that is not
    // exactly "S1" leave the source at its own corner (20, 30).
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
    // Edges are clamped to 0 through the picture's width and height; a rectangle wholly outside
    // clamps to one without area.
    EXPECT_EQ(cropRect({-10, 5, 900, 700}, 800, 600), (IntRect{0, 5, 800, 600}));
    EXPECT_EQ(cropRect({40, 60, 200, 120}, 800, 600), (IntRect{40, 60, 200, 120}));
    EXPECT_FALSE(cropRect({900, 700, 1000, 800}, 800, 600).hasArea());
}

TEST(DragDropRegions, EditorScaleEnlargesSmallPictures) {
    struct Case {
        double available, pw, ph, scale;
    };
    // These rows show wide pictures shrunk to fit the width given and a 100 by 100 picture
    // enlarged to 4.2 times even with 900 available.
    for (const Case& c :
         {Case{900, 1000, 500, 0.82}, Case{600, 1000, 500, 0.6}, Case{900, 100, 100, 4.2}}) {
        EXPECT_DOUBLE_EQ(editorScale(c.available, c.pw, c.ph), c.scale) << c.available;
    }
}

TEST(DragDropRegions, EditorTransformsBetweenScreenAndPicture) {
    // The display form scales the raw coords without rounding (10.4 times 2 is 20.8), unlike the
    // rounded reading of coords; unusable coords give an empty Rect.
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
    // Dividing by the scale: -50/2 clamps to 0, 5/2 = 2.5 rounds to 3, 1000/2 clamps to 400 and
    // 61/2 = 30.5 rounds to 31. Reversed edges come back in order.
    EXPECT_EQ(toOriginalCoords({300, 200, 100, 40}, 1, 800, 600), (IntRect{100, 40, 300, 200}));
}

TEST(DragDropRegions, DrawnRectanglesNeedTenScreenAndFivePicturePixels) {
    struct Case {
        Rect screen;
        double scale;
        std::optional<IntRect> stored;
    };
    for (const Case& c : {
             // 12 screen pixels at 4.2 is under 3 picture pixels, below the 5 needed; 21 at 4.2 is
             // exactly 5 and is accepted. A 9-pixel-wide drag fails the 10 screen pixels at any
             // scale, and reversed corners are stored normalised.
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

TEST(DragDropRegions, HandlesAreFoundCornersFirstThenTheInside) {
    const Rect r{100, 100, 200, 150};
    struct Case {
        Point p;
        RectHandle handle;
    };
    for (const Case& c : {
             Case{{100, 100}, RectHandle::TopLeft},
             Case{{96, 104}, RectHandle::TopLeft},
             Case{{150, 101}, RectHandle::Top},
             Case{{203, 97}, RectHandle::TopRight},
             Case{{199, 125}, RectHandle::Right},
             Case{{200, 150}, RectHandle::BottomRight},
             Case{{150, 152}, RectHandle::Bottom},
             Case{{100, 150}, RectHandle::BottomLeft},
             Case{{101, 125}, RectHandle::Left},
             Case{{130, 120}, RectHandle::Inside},
             Case{{120, 100}, RectHandle::Inside}, // on the edge, between handles
             Case{{90, 125}, RectHandle::None},
             Case{{150, 160}, RectHandle::None},
         }) {
        // With handle size 8 a handle reaches 4 pixels either side of its point, and corners are
        // tested before edge middles, so (96, 104) is TopLeft. A point on an edge outside every
        // handle square, such as (120, 100), counts as Inside; outside the rectangle is None.
        EXPECT_EQ(handleAt(r, c.p, 8), c.handle) << c.p.x << "," << c.p.y;
    }
    // A rectangle smaller than its handles: the corners win over the edges' middles.
    EXPECT_EQ(handleAt({0, 0, 6, 6}, {3, 1}, 8), RectHandle::TopLeft);
    EXPECT_EQ(handleAt({0, 0, 6, 6}, {6, 6}, 8), RectHandle::BottomRight);
    // The handle square is centred on the edge middle: the right middle (200, 125) gives (196,
    // 121, 204, 129).
    EXPECT_EQ(handleRect(r, RectHandle::Right, 8), (Rect{196, 121, 204, 129}));
}

TEST(DragDropRegions, EditedRegionsStayInsideThePictureAndAboveTheMinimum) {
    const IntRect r{100, 100, 200, 150};
    using H = RectHandle;
    struct Case {
        const char* name;
        IntRect start;
        H handle;
        std::int64_t dx, dy;
        IntRect result;
    };
    const Case cases[] = {
        {"move", r, H::Inside, 15, -20, {115, 80, 215, 130}},
        {"move stops at the left and top edges", r, H::Inside, -500, -500, {0, 0, 100, 50}},
        {"move stops at the right and bottom edges", r, H::Inside, 900, 900, {700, 550, 800, 600}},
        {"corner", r, H::BottomRight, 30, 10, {100, 100, 230, 160}},
        {"corner to the picture's edge", r, H::TopLeft, -300, -300, {0, 0, 200, 150}},
        {"edge moves one axis only", r, H::Right, 50, 70, {100, 100, 250, 150}},
        {"top edge", r, H::Top, 40, 20, {100, 120, 200, 150}},
        {"never below the minimum", r, H::Left, 200, 0, {180, 100, 200, 150}},
        {"never crosses over", r, H::BottomRight, -400, -400, {100, 100, 120, 120}},
        {"right edge limited to the picture", r, H::TopRight, 1000, 0, {100, 100, 800, 150}},
        {"a region beyond the picture is brought inside",
         {-10, 590, 50, 640},
         H::Inside,
         0,
         0,
         {0, 590, 50, 600}},
        {"reversed edges are put in order",
         {200, 150, 100, 100},
         H::Inside,
         1,
         1,
         {101, 101, 201, 151}},
        {"too small already: the moved edge keeps the minimum",
         {0, 0, 8, 8},
         H::Left,
         3,
         0,
         {0, 0, 20, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Arguments are the start, handle, pointer change, picture width and height, and the
        // minimum side. Moving keeps the size and stops at the picture's edges; an edge pulled
        // past its opposite stops at the minimum, so Left plus 200 stops at 200 - 20 = 180.
        const IntRect out = resizedRect(c.start, c.handle, c.dx, c.dy, 800, 600, 20);
        EXPECT_EQ(out, c.result) << out.left << "," << out.top << "," << out.right << ","
                                 << out.bottom;
        if (c.handle == H::Inside) {
            // Moving the Inside handle must match the separate move helper case for case.
            EXPECT_EQ(movedRect(c.start, c.dx, c.dy, 800, 600), c.result);
        }
    }
    // A picture smaller than the minimum: the region fills it.
    EXPECT_EQ(resizedRect({0, 0, 4, 4}, H::BottomRight, -2, -2, 10, 10, 20),
              (IntRect{0, 0, 10, 10}));

    // The minimum is what a drawn rectangle needs: 10 screen and 5 picture pixels.
    EXPECT_EQ(minimumRegionSide(0.5), 20);
    EXPECT_EQ(minimumRegionSide(1), 10);
    EXPECT_EQ(minimumRegionSide(4.2), 5);
    EXPECT_EQ(minimumRegionSide(0.3), 34);
    EXPECT_EQ(minimumRegionSide(0), 5);
}

// A source maps to one target: placing it again drops its old entry and appends it at the end, and
// placing under a new target replaces the entry. Removing a label that is not present leaves the
// map as it was.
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
