#pragma once

#include "app/dragdrop/drag_drop_regions.h"
#include "app/model/label_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {
struct Question;
} // namespace orvanta

namespace orvanta::dragdrop {

// What the answer canvas shows and where, and what a press, a drag and a release do to
// the answer; the widget only paints it and feeds it pointer positions.
//
// Three coordinate spaces: design pixels (the space offered, before the host's scale),
// content pixels (where boxes and targets are laid out; the content is shrunk by `fit`
// and moved by `offset` to sit in the design space), and picture pixels ("coords").
//
// A rectangle with right < left or bottom < top (only in files made elsewhere) is
// normalised: its edges are swapped before it is placed, sized, hit-tested and cropped, so
// it covers the same part of the picture as the ordered rectangle would.
class AnswerCanvasScene {
public:
    enum class Mode { Placeholder, Picture, Panels };

    struct PictureSize {
        std::int64_t width = 0;
        std::int64_t height = 0;
    };

    // One `_SourceMoveBox` where it is shown.
    struct Box {
        Rect rect;                   // content coordinates
        int source = -1;             // index into the question's sources; -1: a label no source has
        std::string label;           // what a drag carries
        std::string text;            // display text on one line (the painter cuts it to the box)
        std::optional<IntRect> crop; // picture pixels, limited to the picture
        std::string note;            // "→ T1" on a sources-panel box, or empty
        int inTarget = -1;           // index into targets() when shown inside a target
        Rect close;                  // the close control, empty when none
    };
    struct Target {
        Rect rect;  // the drop area, content coordinates
        Rect inner; // the box that holds the placed sources (panel layout)
        std::string label;
        std::string title; // display text on one line (panel layout)
        bool holdsAny = false;
    };

    // The question shown; it outlives the scene or is replaced before it goes.
    void setQuestion(const Question* question);
    const Question* question() const { return question_; }
    void setMapping(LabelMap mapping) { mapping_ = std::move(mapping); }
    const LabelMap& mapping() const { return mapping_; }
    // The decoded question picture's size; none while there is no picture.
    void setPicture(std::optional<PictureSize> picture) { picture_ = picture; }
    // The space offered, in design pixels.
    void setSpace(double width, double height);

    // Lays everything out again from the inputs above. A press or drag in progress
    // survives when its box is still shown where it was grabbed.
    void relayout();

    Mode mode() const { return mode_; }
    bool compact() const { return compact_; }
    // s of the picture layout: picture pixels → content pixels.
    double pictureScale() const { return pictureScale_; }
    // Content → design: offset + point × fit.
    double fit() const { return fit_; }
    Point offset() const { return offset_; }
    Point toContent(Point design) const;
    // A rectangle without width and height stays the empty one: it marks what is not shown.
    Rect toDesign(const Rect& content) const;

    Rect pictureArea() const { return pictureArea_; }
    Rect sourcesPanel() const { return sourcesPanel_; }
    Rect targetsPanel() const { return targetsPanel_; }
    const std::vector<Target>& targets() const { return targets_; }
    // In painting order: later boxes lie over earlier ones.
    const std::vector<Box>& boxes() const { return boxes_; }

    // Hit tests in content coordinates: an index, or -1. The topmost wins.
    int targetAt(Point content) const;
    // Boxes that name a source only: a stand-alone label has nothing to drag.
    int boxAt(Point content) const;
    int closeAt(Point content) const;

    // By label, the first that matches, or nullptr: the box of a source outside every
    // target, and the box of `source` shown inside the target labelled `target`.
    const Box* sourceBox(std::string_view label) const;
    const Box* placedBox(std::string_view target, std::string_view source) const;
    const Target* target(std::string_view label) const;

    // ---- The gesture, in content coordinates ----
    enum class Press { Nothing, Box, Close };
    // Starts a gesture on what lies at `at`: a source box to lift, or a close control.
    Press press(Point at);
    // The press on a box has travelled far enough to be a drag.
    void startDrag();
    void dragTo(Point at);
    // Ends the gesture. A drag released over a target places its source there; a press
    // released on the close control it started on removes that placement; anything else
    // changes nothing. True when the mapping changed (the layout already follows it).
    bool release(Point at);

    // A box is pressed (and perhaps dragged).
    bool holdsBox() const { return drag_.pressed; }
    bool dragging() const { return drag_.active; }
    // The lifted box while dragging, or -1; its label, and the target under the pointer.
    int draggedBox() const { return drag_.active ? drag_.box : -1; }
    const std::string& draggedLabel() const;
    int hoveredTarget() const { return drag_.active ? drag_.hoverTarget : -1; }
    // Where the lifted copy of the dragged box is drawn.
    Rect liftedRect() const;

    // ---- The keyboard: the same answers without a pointer ----
    // A cursor steps through the sources, one stop per usable source in list order (its
    // box outside every target, or its box on the picture). A source picked up is carried
    // from target to target and dropped on the one chosen, as a drag would place it; a
    // placed source can be taken back off its target.
    int keyboardStopCount() const { return static_cast<int>(usableSources_.size()); }
    // The stop under the cursor, or -1 before the keyboard has stepped in.
    int keyboardStop() const { return keys_.stop; }
    // The box of the stop under the cursor, or -1.
    int keyboardBox() const;
    // `step` stops on (negative: back). Without a stop yet, a forward step enters at the
    // first and a backward one at the last. False, and nothing moves, when the step
    // would leave the sources; while carrying, the chosen target moves instead, all round.
    bool stepKeyboard(int step);
    // Leaves the sources: the cursor goes and a carried source is put down unplaced.
    void leaveKeyboard();
    // Lifts the source under the cursor; the target it sits on (else the first) is chosen.
    bool pickUp();
    bool carrying() const { return keys_.carrying; }
    // The target chosen for the carried source, or -1.
    int carriedTarget() const { return keys_.carrying ? keys_.target : -1; }
    // Where the carried source is shown: its box centred on the chosen target.
    Rect carriedRect() const;
    // Places the carried source on the chosen target. True when it was placed.
    bool dropCarried();
    void cancelCarry() { keys_.carrying = false; }
    // Removes the placement of the source under the cursor. True when it had one.
    bool takeBack();

private:
    struct Drag {
        bool pressed = false;
        bool active = false;
        int box = -1; // index into boxes_
        std::string label;
        int inTarget = -1; // where the grabbed box was
        Point grabOffset;  // from the box's top-left corner
        Point pointer;
        int hoverTarget = -1;
        int pressedClose = -1; // index into boxes_ whose close control was pressed
    };

    struct Keys {
        int stop = -1;
        bool carrying = false;
        int target = -1; // index into targets_
    };

    // The box shown for a stop: the source outside every target (or on the picture).
    int boxOfStop(int stop) const;
    std::string stopLabel(int stop) const;
    void layoutPicture();
    void layoutPanels();
    Box makeBox(int source, const std::string& label, const Rect& rect, std::string note) const;
    std::optional<IntRect> shownCoords(int source) const;

    const Question* question_ = nullptr;
    LabelMap mapping_;
    std::optional<PictureSize> picture_;
    double width_ = 0;
    double height_ = 0;
    std::vector<int> usableSources_;
    std::vector<int> usableTargets_;

    Mode mode_ = Mode::Placeholder;
    bool compact_ = false;
    double fit_ = 1;
    Point offset_;
    double pictureScale_ = 1;
    Rect pictureArea_;
    Rect sourcesPanel_;
    Rect targetsPanel_;
    std::vector<Target> targets_;
    std::vector<Box> boxes_;
    Drag drag_;
    Keys keys_;
};

} // namespace orvanta::dragdrop
