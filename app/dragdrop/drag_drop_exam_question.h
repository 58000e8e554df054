#pragma once

#include "app/dragdrop/answer_canvas_scene.h"
#include "app/model/label_map.h"
#include "app/ui/held_keys.h"
#include "app/ui/press_drag.h"
#include "app/ui/state_layer.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace orvanta {

struct Question;
class Theme;

// The answer area of a drag-and-drop question: the candidate drags source
// regions onto target regions, either on the question picture (the picture layout) or
// between two panels (the panel layout), and every drop or removal is reported as a
// fresh copy of the whole answer map.
//
// One painted widget over a dragdrop::AnswerCanvasScene, which lays the boxes and drop
// areas out once per change (size, scale, answer, picture) and hit-tests them; the widget
// loads the pictures, paints, and hands the scene its pointer events. A drag moves nothing
// but the lifted copy. Plain mouse events drive it (no QDrag), so the tests' mouse events
// do too.
//
// The keyboard gives the same answers: Tab and the arrow keys step through the sources,
// Space or Return picks one up, the arrows (or Tab) choose a target, Space or Return drops
// it there and Esc puts it back; Delete or Backspace takes a placed source off its target.
class DragDropExamQuestion final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        const Question* question;                       // owned by the exam; outlives the widget
        LabelMap mapping;                               // the stored answer for this position
        std::function<void(const LabelMap&)> onChanged; // a fresh copy after every change
    };

    explicit DragDropExamQuestion(Inputs inputs, QWidget* parent = nullptr);
    ~DragDropExamQuestion() override;

    // The host rebuilds in place while the candidate stays on one question: a new picture
    // load only when another question object looks for its picture elsewhere; the working
    // mapping is replaced by a copy only when `mapping` differs from the previous argument
    // (mapEquals).
    void setArguments(const Question* question, const LabelMap& mapping);
    // Design pixels × scale are painted; the space offered is the widget size ÷ scale.
    void setScale(double scale);

    const LabelMap& workingMapping() const { return scene_.mapping(); }
    bool usesPictureLayout() const;
    bool pictureLoaded() const { return !picture_.isNull(); }
    // A picture load has been started and has not finished yet.
    bool pictureLoading() const { return pictureLoading_; }
    bool showsPlaceholder() const;
    bool isCompact() const;

    // Geometry in widget coordinates, for tests; an empty rectangle when not shown.
    // The box of the first usable source with the label: in the sources panel, or on the
    // picture (centred on its target once placed).
    QRectF sourceRect(const std::string& label) const;
    // The drop area of the first usable target with the label.
    QRectF targetRect(const std::string& label) const;
    // The box of `source` shown inside the first target labelled `target` (panel layout),
    // and its close control.
    QRectF placedRect(const std::string& target, const std::string& source) const;
    QRectF closeRect(const std::string& target, const std::string& source) const;
    // The note ("→ T1") on the first sources-panel box with the label, or the empty text.
    QString noteOf(const std::string& source) const;
    QRectF pictureAreaRect() const;
    QRectF sourcesPanelRect() const;
    QRectF targetsPanelRect() const;
    // The source label being dragged, or the empty text.
    std::string draggedLabel() const;

    // Tab inside the canvas: the next (or previous) source, or the next target while one
    // is carried. False when Tab should leave the canvas. The exam view asks this before
    // the scene moves the focus on.
    bool tabWithin(bool forward);
    bool carrying() const { return scene_.carrying(); }
    // The label of the source under the keyboard cursor, or the empty text.
    std::string keyboardLabel() const;
    // The target chosen for the carried source, or the empty text.
    std::string carriedTargetLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    using Box = dragdrop::AnswerCanvasScene::Box;
    using Target = dragdrop::AnswerCanvasScene::Target;

    // A region's own picture, decoded once for the text it was decoded from.
    struct RegionPicture {
        std::size_t key = 0; // hash of the region-picture text
        QImage image;
        bool requested = false;
        std::uint64_t generation = 0;
    };

    void adoptQuestion(const Question* question);
    // Loads the picture of the question shown; `key` is its questionPictureKey.
    void startPictureLoad(std::uint64_t key);
    void requestRegionPicture(int source);
    void relayout();
    // Brings the widget's texts and picture requests up to date with the scene's layout.
    void afterLayout();
    void report();

    QPointF toContent(const QPointF& widgetPoint) const;
    QRectF toWidget(const dragdrop::Rect& contentRect) const;

    void paintPlaceholder(QPainter& p) const;
    void paintPicture(QPainter& p);
    void paintPanels(QPainter& p) const;
    void paintBox(QPainter& p, std::size_t box, const QRectF& rect, bool lifted, bool faded) const;
    void paintTargetEntry(QPainter& p, std::size_t target, bool hovered) const;
    void drawCrop(QPainter& p, const QRectF& rect, const dragdrop::IntRect& crop) const;
    void paintKeyboard(QPainter& p) const;
    int highlightedTarget() const;
    // The box is the one dragged or carried: its place shows it faded.
    bool isLifted(std::size_t box) const;

    const Theme& theme_;
    LabelMap argument_;
    std::function<void(const LabelMap&)> onChanged_;
    double scale_ = 1;
    dragdrop::AnswerCanvasScene scene_;
    PressDrag gesture_;
    HeldKeys heldKeys_;
    KeyboardFocus keyboardFocus_;

    // Where the picture loaded last was looked for (questionPictureKey): the picture stays
    // while another question object looks in the same places.
    std::uint64_t pictureKey_ = 0;
    std::uint64_t loadGeneration_ = 0;
    bool pictureLoading_ = false;
    QImage picture_;
    // The picture at the size the picture layout shows it, in device pixels.
    QImage shownPicture_;
    std::vector<RegionPicture> regionPictures_; // per source item
    std::uint64_t regionGeneration_ = 0;

    // The scene's texts cut to their boxes, by box and by target, and the placeholder's
    // height; measured once per layout.
    std::vector<QString> boxTexts_;
    std::vector<QString> targetTitles_;
    double placeholderHeight_ = 0;
};

} // namespace orvanta
