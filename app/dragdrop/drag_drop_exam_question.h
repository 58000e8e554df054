#pragma once

#include "app/dragdrop/drag_drop_regions.h"
#include "app/model/label_map.h"

#include <QImage>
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
// One painted widget: the boxes and drop areas are laid out once per change (size,
// scale, answer, picture) and then only painted and hit-tested; a drag moves nothing
// but the lifted copy. Plain mouse events drive it (no QDrag), so the tests' mouse
// events do too.
//
// A rectangle with right < left or bottom < top (only in files made elsewhere) is
// normalised here: its edges are swapped before it is placed, sized, hit-tested and
// cropped, so it covers the same part of the picture as the ordered rectangle would.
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
    // load only when imagePath or imageData changed; the working mapping is replaced by a
    // copy only when `mapping` differs from the previous argument (mapEquals).
    void setArguments(const Question* question, const LabelMap& mapping);
    // Design pixels × scale are painted; the space offered is the widget size ÷ scale.
    void setScale(double scale);

    const LabelMap& workingMapping() const { return mapping_; }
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Mode { Placeholder, Picture, Panels };

    // One `_SourceMoveBox` where it is shown.
    struct Box {
        QRectF rect;       // content coordinates
        int source = -1;   // index into question_->sources; -1: a stand-alone label
        std::string label; // what a drag carries
        QString text;      // display text, already elided to the box
        std::optional<dragdrop::IntRect> crop; // picture pixels, limited to the picture
        QString note;                          // "→ T1", or empty
        int inTarget = -1;                     // index into targets_ when shown inside a target
        QRectF close;                          // the close control, empty when none
    };
    struct Target {
        QRectF rect;  // the drop area, content coordinates
        QRectF inner; // the box that holds the placed sources (panel layout)
        std::string label;
        QString title; // elided to the entry (panel layout)
        bool holdsAny = false;
    };
    struct RegionPicture {
        std::string text;
        QImage image;
        bool requested = false;
        std::uint64_t generation = 0;
    };
    struct Drag {
        bool pressed = false;
        bool active = false;
        int box = -1; // index into boxes_
        std::string label;
        int inTarget = -1;  // where the grabbed box was
        QPointF grabOffset; // content coordinates, from the box's top-left corner
        QPointF pressAt;    // widget coordinates
        QPointF pointer;    // content coordinates
        int hoverTarget = -1;
        int pressedClose = -1; // index into boxes_ whose close control was pressed
    };

    void adoptQuestion(const Question* question);
    void startPictureLoad();
    void requestRegionPicture(int source);
    void relayout();
    void layoutPicture(double width, double height);
    void layoutPanels(double width, double height);
    Box makeBox(int source, const std::string& label, const QRectF& rect, QString note);
    std::optional<dragdrop::IntRect> shownCoords(int source) const;
    void drawCrop(QPainter& p, const QRectF& rect, const dragdrop::IntRect& crop) const;
    void changeMapping(const std::function<void(LabelMap&)>& change);

    QPointF toContent(const QPointF& widgetPoint) const;
    QRectF toWidget(const QRectF& contentRect) const;
    int targetAt(const QPointF& contentPoint) const;
    int boxAt(const QPointF& contentPoint) const;
    int closeAt(const QPointF& contentPoint) const;
    void endDrag();

    void paintPlaceholder(QPainter& p) const;
    void paintPicture(QPainter& p);
    void paintPanels(QPainter& p) const;
    void paintBox(QPainter& p, const Box& box, bool lifted, bool faded) const;
    void paintTargetEntry(QPainter& p, const Target& target, bool hovered) const;

    const Theme& theme_;
    const Question* question_ = nullptr;
    LabelMap argument_;
    LabelMap mapping_;
    std::function<void(const LabelMap&)> onChanged_;
    double scale_ = 1;

    // What the running picture load was started from.
    std::string loadedImagePath_;
    std::string loadedImageData_;
    std::uint64_t loadGeneration_ = 0;
    bool pictureLoading_ = false;
    QImage picture_;
    // The picture at the size the picture layout shows it, in device pixels.
    QImage shownPicture_;
    std::vector<RegionPicture> regionPictures_; // per source item
    std::uint64_t regionGeneration_ = 0;

    std::vector<int> usableSources_;
    std::vector<int> usableTargets_;

    Mode mode_ = Mode::Placeholder;
    bool compact_ = false;
    double fit_ = 1;
    QPointF offset_;          // design coordinates of the content's origin
    double pictureScale_ = 1; // s of the picture layout
    QRectF pictureArea_;
    QRectF sourcesPanel_;
    QRectF targetsPanel_;
    double placeholderHeight_ = 0;
    std::vector<Target> targets_;
    std::vector<Box> boxes_; // in painting order

    Drag drag_;
};

} // namespace orvanta
