/*
 * Paints and runs the answer canvas of a drag-and-drop question over a
 * dragdrop::AnswerCanvasScene, which owns the layout, the working mapping and all hit-testing. The
 * constructor and setArguments hand the scene a question and mapping and start a background decode
 * of the question picture; a generation counter makes late results from replaced loads harmless.
 * relayout gives the scene the widget size divided by scale_, and afterLayout then cuts the box
 * texts to fit and asks for region pictures. Mouse and key events are turned into content points
 * or keyboard steps for the scene. A change to the mapping runs afterLayout, a repaint and then
 * report(), in that order.
 */
#include "app/dragdrop/drag_drop_exam_question.h"

#include "app/dragdrop/answer_canvas_layout.h"
#include "app/dragdrop/region_colours.h"
#include "app/model/question.h"
#include "app/model/question_picture.h"
#include "app/platform/picture_decoder.h"
#include "app/theme/color_scheme.h"
#include "app/ui/theme.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace orvanta {
namespace {

using dragdrop::AnswerCanvasScene;
using dragdrop::IntRect;

// Painted by paintPlaceholder and also set as the accessible description; its wrapped height
// decides placeholderHeight_.
const QString kPlaceholderText =
    QStringLiteral("This question has no answer key yet, so it cannot be answered. Tell the "
                   "exam's author.");
// Both headings are cut to the panel's inner width at paint time, so a narrow panel shows them
// with an ellipsis.
const QString kSourcesHeading = QStringLiteral("Sources - drag these boxes");
const QString kTargetsHeading = QStringLiteral("Targets - drop onto the correct box");
const QString kDropHere = QStringLiteral("Drop here");

// The canvas keeps one look (white cards, amber targets, slate boxes) whatever the theme:
// the question picture's colours do not follow the theme either.
const QColor kHoverTint(0xFE, 0xF0, 0x8A, 0x8C);
const QColor kPlaceholderBackground(0xFF, 0xF8, 0xE1);
const QColor kPlaceholderInk(0x78, 0x35, 0x0F);
const QColor kSlate(0x33, 0x41, 0x55);
const QColor kInk(0x0F, 0x17, 0x2A);
const QColor kRestingBox(0xF8, 0xFA, 0xFC);
const QColor kLiftedBox(0xDB, 0xEA, 0xFE);
const QColor kCardBorder(0xE2, 0xE8, 0xF0);
const QColor kInnerBox(0xFF, 0xFB, 0xEB);
const QColor kInnerBorder(0xFD, 0xE6, 0x8A);
const QColor kDropHereText(0x92, 0x40, 0x0E);
const QColor kCloseBackground(0x0F, 0x17, 0x2A, 0xB8);

// Sizes are in design pixels, since everything is painted after the painter is scaled by scale_.
constexpr double kHeadingSize = 13;
// Space on each side of a box's text. afterLayout elides to the box width minus twice this and
// paintBox draws into the box shrunk by it, so the two must agree or text gets clipped.
constexpr double kBoxTextInset = 6;
// Pointer travel (widget pixels) before a press on a source becomes a drag.
constexpr double kStartDistance = 3;

QFont textFont(double pixelSize, bool heavy) {
    QFont font(QString::fromLatin1(kTextFontFamily));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(heavy ? QFont::Bold : QFont::Normal);
    return font;
}

// `_loadQuestionUiImage`, on a worker thread: the bytes the question's picture is made of,
// decoded. Any failure gives no picture.
QImage loadQuestionPicture(const std::vector<PictureSource>& sources) {
    // A missing byte source (nullopt) and a failed decode both end as a null QImage, which callers
    // read as "no picture".
    try {
        const std::optional<Bytes> bytes = pictureBytes(sources);
        QImage image = bytes ? decodePicture(*bytes) : QImage();
        // A null image is left unconverted, so the null result passes through unchanged.
        if (!image.isNull()) {
            // Drawn often: in the format the painter blits fastest.
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
        }
        return image;
    } catch (const std::exception&) {
        // Out of memory on a huge picture: no picture, like any other failure.
        return QImage();
    }
}

// Rounding errors of an inverted transform would make the painter take its scaling path for
// what is a plain copy: values within a hair of a whole number are taken as that number.
QTransform snapped(const QTransform& t) {
    // Only values within 1e-6 of an integer move: 0.9999997 becomes 1, while 0.5 and 1.25 stay as
    // they are.
    const auto snap = [](double v) {
        const double whole = std::round(v);
        return std::abs(v - whole) < 1e-6 ? whole : v;
    };
    return QTransform(snap(t.m11()), snap(t.m12()), snap(t.m13()), snap(t.m21()), snap(t.m22()),
                      snap(t.m23()), snap(t.m31()), snap(t.m32()), snap(t.m33()));
}

// Built from the two corners, so the result's width is right minus left with no further
// adjustment.
QRectF toQRect(const dragdrop::Rect& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

dragdrop::Point toPoint(const QPointF& p) {
    return {p.x(), p.y()};
}

// A source with no region-picture text and one with an empty text hash the same, so switching
// between the two keeps the slot.
std::size_t regionPictureKey(const Json& item) {
    return std::hash<std::string_view>{}(regionPictureText(item).value_or(std::string_view()));
}

} // namespace

// Order matters: the scene gets the mapping first, adoptQuestion then sets the question that
// startPictureLoad dereferences, and relayout runs last so the texts are cut for the first paint.
DragDropExamQuestion::DragDropExamQuestion(Inputs inputs, QWidget* parent)
    : QWidget(parent), theme_(inputs.theme), argument_(inputs.mapping),
      onChanged_(std::move(inputs.onChanged)), gesture_(kStartDistance) {
    setObjectName(QStringLiteral("dragDropExamQuestion"));
    // Tracking is needed so moves with no button pressed reach mouseMoveEvent, which switches
    // between the open-hand and arrow cursors.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Focus comes only through Tab, so focusInEvent can rely on the Tab or Backtab reason to place
    // the keyboard cursor.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Drag-and-drop answer: the arrow keys choose a source, "
                                     "Space picks it up and drops it on the target the arrow "
                                     "keys choose, Esc cancels, Delete takes it back"));
    scene_.setMapping(std::move(inputs.mapping));
    adoptQuestion(inputs.question);
    if (inputs.question != nullptr) {
        startPictureLoad(questionPictureKey(*inputs.question));
    }
    relayout();
}

DragDropExamQuestion::~DragDropExamQuestion() = default;

// Each part is compared separately, and the work is done once only if either part changed.
void DragDropExamQuestion::setArguments(const Question* question, const LabelMap& mapping) {
    bool changed = false;
    // The question lives in an immutable version of the exam: the same object has the same
    // picture, and another one keeps the picture when it looks for it in the same places.
    if (question != scene_.question()) {
        adoptQuestion(question);
        if (question != nullptr) {
            const std::uint64_t key = questionPictureKey(*question);
            // loadGeneration_ == 0 means no load has run yet, so pictureKey_ still holds its unset
            // value and must not count as a match. Once a load has run, a different question
            // object with the same key keeps picture_ and avoids a second decode.
            if (loadGeneration_ == 0 || key != pictureKey_) {
                startPictureLoad(key);
            }
        }
        changed = true;
    }
    // Compared with the previous argument, not with the scene's working mapping. Passing the same
    // argument again therefore leaves the candidate's edits in the scene untouched.
    if (!mapEquals(mapping, argument_)) {
        argument_ = mapping;
        scene_.setMapping(mapping);
        changed = true;
    }
    if (changed) {
        relayout();
        update();
    }
}

void DragDropExamQuestion::setScale(double scale) {
    // Rejects NaN, infinities, zero, negative values and an unchanged scale. Every later division
    // by scale_ relies on it staying finite and positive.
    if (!std::isfinite(scale) || scale <= 0 || scale == scale_) {
        return;
    }
    scale_ = scale;
    relayout();
    update();
}

bool DragDropExamQuestion::usesPictureLayout() const {
    return scene_.mode() == AnswerCanvasScene::Mode::Picture;
}

bool DragDropExamQuestion::showsPlaceholder() const {
    return scene_.mode() == AnswerCanvasScene::Mode::Placeholder;
}

bool DragDropExamQuestion::isCompact() const {
    return scene_.compact();
}

// Hands the question to the scene and brings regionPictures_ to one slot per source item of the
// question.
void DragDropExamQuestion::adoptQuestion(const Question* question) {
    scene_.setQuestion(question);
    if (question == nullptr) {
        // With no question there are no sources, so every slot is dropped; a pending decode then
        // finds no slot and is ignored.
        regionPictures_.clear();
        return;
    }
    // Region pictures already decoded for an unchanged text are kept.
    regionPictures_.resize(question->sources.size());
    for (std::size_t i = 0; i < question->sources.size(); ++i) {
        const std::size_t key = regionPictureKey(question->sources[i]);
        RegionPicture& slot = regionPictures_[i];
        // A slot whose text changed is reset with a fresh generation and requested false. This
        // orphans any decode still running for the old text and allows a new request.
        if (slot.key != key || slot.generation == 0) {
            slot = RegionPicture{key, QImage(), false, ++regionGeneration_};
        }
    }
}

// Precondition: scene_.question() is non-null, which both callers check first.
void DragDropExamQuestion::startPictureLoad(std::uint64_t key) {
    const Question& question = *scene_.question();
    // Each load gets a higher number, so only the completion that matches the latest number is
    // applied.
    const std::uint64_t generation = ++loadGeneration_;
    pictureKey_ = key;
    picture_ = QImage();
    // shownPicture_ is a scaled copy of picture_, so it is cleared along with it.
    shownPicture_ = QImage();
    pictureLoading_ = true;
    // The worker gets its own copy of the few texts it may need: the question may be gone
    // before it finishes.
    QFuture<QImage> future = QtConcurrent::run(
        [sources = questionPictureSources(question)] { return loadQuestionPicture(sources); });
    // A failed decode still stores its null image and ends pictureLoading_, so the loading state
    // never stays on after a load finishes. relayout follows because the scene lays out around the
    // picture's size.
    whenDecoded(future, this, [this, generation](const QImage& image) {
        if (generation != loadGeneration_) {
            return; // replaced by a newer load
        }
        pictureLoading_ = false;
        picture_ = image;
        shownPicture_ = QImage();
        relayout();
        update();
    });
}

// Starts at most one decode per slot and generation: the requested flag is set before the text is
// even checked.
void DragDropExamQuestion::requestRegionPicture(int source) {
    const Question* question = scene_.question();
    if (question == nullptr || source < 0 ||
        static_cast<std::size_t>(source) >= regionPictures_.size()) {
        return;
    }
    RegionPicture& slot = regionPictures_[static_cast<std::size_t>(source)];
    if (slot.requested) {
        return;
    }
    slot.requested = true;
    const std::optional<std::string_view> text =
        regionPictureText(question->sources[static_cast<std::size_t>(source)]);
    // An absent or empty text leaves the slot marked as requested with no image. It is not tried
    // again until adoptQuestion resets the slot.
    if (!text || text->empty()) {
        return;
    }
    const std::uint64_t generation = slot.generation;
    // The text is copied into a std::string owned by the task, so the worker does not depend on
    // the question staying alive.
    QFuture<QImage> future = QtConcurrent::run([text = std::string(*text)]() -> QImage {
        try {
            const std::optional<Bytes> bytes = embeddedPictureBytes(text);
            return bytes ? decodePicture(*bytes) : QImage();
        } catch (const std::exception&) {
            return QImage();
        }
    });
    // The result is applied only if the slot still exists and has not been reset since. Only a
    // repaint follows, because region pictures fill box rectangles the layout has already placed.
    whenDecoded(future, this, [this, source, generation](const QImage& image) {
        const auto at = static_cast<std::size_t>(source);
        if (at < regionPictures_.size() && regionPictures_[at].generation == generation) {
            regionPictures_[at].image = image;
            update();
        }
    });
}

// ---- Layout ---------------------------------------------------------------------------

void DragDropExamQuestion::relayout() {
    // The space offered in design units is the widget size divided by scale_; for example, 800 ×
    // 600 widget pixels at scale 2 give 400 × 300.
    const double width = std::max(0, this->width()) / scale_;
    const double height = std::max(0, this->height()) / scale_;
    scene_.setSpace(width, height);
    // The scene is told the picture's size only once it has decoded; before that it gets nullopt.
    scene_.setPicture(picture_.isNull() ? std::nullopt
                                        : std::optional(AnswerCanvasScene::PictureSize{
                                              picture_.width(), picture_.height()}));
    scene_.relayout();
    afterLayout();
}

void DragDropExamQuestion::afterLayout() {
    // If a relayout removed the box a pending press was on, the gesture is dropped so a later move
    // cannot start a drag of nothing.
    if (gesture_.isPressed() && !scene_.holdsBox()) {
        gesture_.cancel(); // the grabbed box went with the layout
    }
    // Both caches are rebuilt from scratch, so their indices match scene_.boxes() and
    // scene_.targets(), which paintBox and paintTargetEntry index directly.
    boxTexts_.clear();
    targetTitles_.clear();
    if (scene_.mode() == AnswerCanvasScene::Mode::Placeholder) {
        const QFontMetricsF metrics(textFont(14, false));
        // The width less 32 and the height plus 32 match the 16-pixel inset paintPlaceholder uses
        // on each side. For example, 60 pixels of wrapped text give a 92-pixel card.
        const QRectF text =
            metrics.boundingRect(QRectF(0, 0, std::max(1.0, this->width() / scale_ - 32), 1e6),
                                 Qt::TextWordWrap | Qt::AlignLeft, kPlaceholderText);
        placeholderHeight_ = text.height() + 32;
        // Painted, so a screen reader is told it here.
        setAccessibleDescription(kPlaceholderText);
        return;
    }
    // The description is cleared when leaving placeholder mode, so a screen reader does not keep
    // announcing the placeholder text.
    if (!accessibleDescription().isEmpty()) {
        setAccessibleDescription(QString());
    }
    // Texts are cut once per layout, not per frame.
    const QFontMetricsF metrics(textFont(dragdrop::boxTextSize(scene_.compact()), true));
    boxTexts_.reserve(scene_.boxes().size());
    for (const Box& box : scene_.boxes()) {
        boxTexts_.push_back(
            metrics.elidedText(QString::fromStdString(box.text), Qt::ElideRight,
                               std::max(0.0, box.rect.width() - 2 * kBoxTextInset)));
        // Region pictures are requested lazily, only for boxes that show a source without a crop
        // of the question picture.
        if (box.source >= 0 && !box.crop) {
            requestRegionPicture(box.source);
        }
    }
    for (const Target& target : scene_.targets()) {
        // Titles are cut to the inner drop area's width, the width paintTargetEntry gives the
        // title line.
        targetTitles_.push_back(metrics.elidedText(QString::fromStdString(target.title),
                                                   Qt::ElideRight,
                                                   std::max(0.0, target.inner.width())));
    }
}

// ---- Geometry ---------------------------------------------------------------------------

QPointF DragDropExamQuestion::toContent(const QPointF& widgetPoint) const {
    // Widget pixels are divided by scale_ into design units, and the scene then removes its own
    // offset and fit.
    const dragdrop::Point c = scene_.toContent(toPoint(widgetPoint / scale_));
    return QPointF(c.x, c.y);
}

QRectF DragDropExamQuestion::toWidget(const dragdrop::Rect& r) const {
    // The scene's design rectangle is multiplied back by scale_. A null design rectangle becomes
    // an empty QRectF, the "not shown" result the getters promise.
    const dragdrop::Rect design = scene_.toDesign(r);
    if (design.isNull()) {
        return QRectF();
    }
    return QRectF(QPointF(design.left, design.top) * scale_,
                  QPointF(design.right, design.bottom) * scale_);
}

// The getters below resolve a label through the scene and convert the result to widget
// coordinates, or return empty when the scene finds nothing.
QRectF DragDropExamQuestion::sourceRect(const std::string& label) const {
    const Box* box = scene_.sourceBox(label);
    return box != nullptr ? toWidget(box->rect) : QRectF();
}

QRectF DragDropExamQuestion::targetRect(const std::string& label) const {
    const Target* target = scene_.target(label);
    return target != nullptr ? toWidget(target->rect) : QRectF();
}

QRectF DragDropExamQuestion::placedRect(const std::string& target,
                                        const std::string& source) const {
    const Box* box = scene_.placedBox(target, source);
    return box != nullptr ? toWidget(box->rect) : QRectF();
}

QRectF DragDropExamQuestion::closeRect(const std::string& target, const std::string& source) const {
    const Box* box = scene_.placedBox(target, source);
    return box != nullptr ? toWidget(box->close) : QRectF();
}

QString DragDropExamQuestion::noteOf(const std::string& source) const {
    const Box* box = scene_.sourceBox(source);
    return box != nullptr ? QString::fromStdString(box->note) : QString();
}

QRectF DragDropExamQuestion::pictureAreaRect() const {
    return toWidget(scene_.pictureArea());
}

QRectF DragDropExamQuestion::sourcesPanelRect() const {
    return toWidget(scene_.sourcesPanel());
}

QRectF DragDropExamQuestion::targetsPanelRect() const {
    return toWidget(scene_.targetsPanel());
}

std::string DragDropExamQuestion::draggedLabel() const {
    return scene_.draggedLabel();
}

// ---- Events -----------------------------------------------------------------------------

void DragDropExamQuestion::resizeEvent(QResizeEvent* event) {
    // No update() here: Qt repaints a widget after a resize.
    QWidget::resizeEvent(event);
    relayout();
}

void DragDropExamQuestion::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Any half-finished gesture is dropped, so every left press starts from an idle state.
    gesture_.cancel();
    // Nothing lets the base class see the press. Box arms the drag gesture at the widget position.
    // Close arms no drag, and the release then goes to scene_.release like any other.
    switch (scene_.press(toPoint(toContent(event->position())))) {
    case AnswerCanvasScene::Press::Nothing:
        QWidget::mousePressEvent(event);
        return;
    case AnswerCanvasScene::Press::Box:
        gesture_.press(event->position());
        break;
    case AnswerCanvasScene::Press::Close:
        break;
    }
    event->accept();
}

void DragDropExamQuestion::mouseMoveEvent(QMouseEvent* event) {
    const dragdrop::Point at = toPoint(toContent(event->position()));
    // gesture_ reports Ignored while no press is armed or the pointer is still within 3 widget
    // pixels of it, Started once when the threshold is crossed, and Moved after that.
    switch (gesture_.move(event->position())) {
    case PressDrag::Move::Ignored:
        if (gesture_.isPressed()) {
            return; // not far enough yet to lift the box
        }
        // The hover cursor is only set with no button down, and not over the placeholder, which
        // has no boxes.
        if (!showsPlaceholder()) {
            setCursor(scene_.boxAt(at) >= 0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
        }
        QWidget::mouseMoveEvent(event);
        return;
    case PressDrag::Move::Started:
        // The scene learns of the drag only at the threshold, so a plain click on a box never
        // becomes a drag.
        scene_.startDrag();
        setCursor(Qt::ClosedHandCursor);
        break;
    case PressDrag::Move::Moved:
        break;
    }
    scene_.dragTo(at);
    update();
    event->accept();
}

void DragDropExamQuestion::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Read before release ends the drag, so a drop that changes nothing still repaints to remove
    // the lifted copy.
    const bool wasDragging = scene_.dragging();
    gesture_.release();
    unsetCursor();
    // A drop that changes the mapping recuts the texts for the new boxes, repaints, and reports
    // last.
    if (scene_.release(toPoint(toContent(event->position())))) {
        afterLayout();
        update();
        report();
    } else if (wasDragging) {
        update();
    }
    event->accept();
}

void DragDropExamQuestion::report() {
    // Last: the host may rebuild this widget from inside the call.
    const auto report = onChanged_;
    if (report) {
        try {
            // The host gets its own copy of the working mapping. An exception from the callback is
            // logged and swallowed, so it does not leave the event handler.
            report(LabelMap(scene_.mapping()));
        } catch (const std::exception& e) {
            qWarning("Drag-and-drop answer not stored: %s", e.what());
        }
    }
}

// ---- Keyboard ---------------------------------------------------------------------------

std::string DragDropExamQuestion::keyboardLabel() const {
    // The scene returns -1 when no box has the keyboard cursor, which becomes the empty text.
    const int box = scene_.keyboardBox();
    return box >= 0 ? scene_.boxes()[static_cast<std::size_t>(box)].label : std::string();
}

std::string DragDropExamQuestion::carriedTargetLabel() const {
    const int target = scene_.carriedTarget();
    return target >= 0 ? scene_.targets()[static_cast<std::size_t>(target)].label : std::string();
}

bool DragDropExamQuestion::tabWithin(bool forward) {
    if (showsPlaceholder()) {
        return false;
    }
    // True while the step stays inside the canvas. Otherwise the keyboard cursor is cleared so Tab
    // can leave without leaving a ring drawn behind.
    if (scene_.stepKeyboard(forward ? 1 : -1)) {
        update();
        return true;
    }
    scene_.leaveKeyboard();
    update();
    return false;
}

void DragDropExamQuestion::focusInEvent(QFocusEvent* event) {
    keyboardFocus_.focusIn(*event);
    // Tabbing in lands on the first source, tabbing back in on the last.
    if (scene_.keyboardStop() < 0 && !showsPlaceholder()) {
        if (event->reason() == Qt::TabFocusReason) {
            scene_.stepKeyboard(1);
        } else if (event->reason() == Qt::BacktabFocusReason) {
            scene_.stepKeyboard(-1);
        }
    }
    QWidget::focusInEvent(event);
    update();
}

void DragDropExamQuestion::focusOutEvent(QFocusEvent* event) {
    // A source carried out of the canvas goes back where it was.
    scene_.cancelCarry();
    // Forgetting the held keys makes the first press after focus returns count as a first press
    // again.
    heldKeys_.clear();
    QWidget::focusOutEvent(event);
    update();
}

void DragDropExamQuestion::keyPressEvent(QKeyEvent* event) {
    // Arrow, Space, Return, Delete and Backspace act only when first is true, so holding a key
    // down does one step, not one per repeat.
    const bool first = heldKeys_.firstPress(*event);
    // Only Shift and keypad modifiers are accepted. Ctrl+Right, for example, goes to the base
    // class, as does every key while the placeholder is shown.
    if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier ||
        showsPlaceholder()) {
        QWidget::keyPressEvent(event);
        return;
    }
    bool changed = false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (first) {
            scene_.stepKeyboard(-1);
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (first) {
            scene_.stepKeyboard(1);
        }
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!first) {
            break;
        }
        // While carrying, the same key drops the source. Otherwise it first picks the first source
        // if no stop is chosen, then picks up the one under the cursor.
        if (scene_.carrying()) {
            changed = scene_.dropCarried();
        } else {
            if (scene_.keyboardStop() < 0) {
                scene_.stepKeyboard(1);
            }
            scene_.pickUp();
        }
        break;
    case Qt::Key_Escape:
        // With nothing carried, Esc passes to the base class so the widgets around the canvas can
        // handle it.
        if (!scene_.carrying()) {
            QWidget::keyPressEvent(event);
            return;
        }
        scene_.cancelCarry();
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (first) {
            changed = scene_.takeBack();
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Texts are recut before the repaint, and report() is called last, as after a mouse drop.
    if (changed) {
        afterLayout();
    }
    update();
    if (changed) {
        report();
    }
}

void DragDropExamQuestion::keyReleaseEvent(QKeyEvent* event) {
    heldKeys_.release(*event);
    QWidget::keyReleaseEvent(event);
}

bool DragDropExamQuestion::isLifted(std::size_t box) const {
    const int i = static_cast<int>(box);
    // Covers both a mouse drag and a keyboard carry, so the box left in place fades in either
    // case.
    return scene_.draggedBox() == i || (scene_.carrying() && scene_.keyboardBox() == i);
}

int DragDropExamQuestion::highlightedTarget() const {
    const int carried = scene_.carriedTarget();
    // The keyboard's chosen target takes precedence over the one under the pointer.
    return carried >= 0 ? carried : scene_.hoveredTarget();
}

// The keyboard's marks over the content: a ring on the source under the cursor and, while
// one is carried, a ring on the chosen target with the source's lifted copy on it.
void DragDropExamQuestion::paintKeyboard(QPainter& p) const {
    if (!hasFocus()) {
        return;
    }
    const ColorScheme& s = theme_.scheme();
    // The ring is drawn in content units, so dividing by scale_ × fit keeps it near 3 widget
    // pixels, with 2 as the floor. For example, scale 1 and fit 0.5 give 6, and scale 2 and fit 1
    // give 1.5, raised to 2.
    const double ring = std::max(2.0, 3.0 / (scale_ * scene_.fit()));
    const int box = scene_.keyboardBox();
    if (box < 0) {
        return;
    }
    const QRectF boxRect = toQRect(scene_.boxes()[static_cast<std::size_t>(box)].rect);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(toQColor(s.secondary), ring));
    p.drawRoundedRect(boxRect.adjusted(-ring, -ring, ring, ring), 4, 4);
    // The painter state is restored before paintBox, which saves and restores its own, and the
    // carried copy is drawn last so it sits above the ring.
    if (const int target = scene_.carriedTarget(); target >= 0) {
        const QRectF t = toQRect(scene_.targets()[static_cast<std::size_t>(target)].rect);
        p.setPen(QPen(toQColor(s.primary), ring * 1.5, Qt::DashLine));
        p.drawRoundedRect(t.adjusted(-ring, -ring, ring, ring), 6, 6);
        p.restore();
        paintBox(p, static_cast<std::size_t>(box), toQRect(scene_.carriedRect()), true, false);
        return;
    }
    p.restore();
}

// ---- Painting ---------------------------------------------------------------------------

void DragDropExamQuestion::paintEvent(QPaintEvent*) {
    // Painting happens in three stages: scale_ turns design units into widget pixels, then the
    // scene's offset and fit turn content units into design units. The placeholder uses only the
    // first stage.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale_, scale_);
    if (showsPlaceholder()) {
        paintPlaceholder(p);
        return;
    }
    const dragdrop::Point offset = scene_.offset();
    p.translate(offset.x, offset.y);
    p.scale(scene_.fit(), scene_.fit());
    if (usesPictureLayout()) {
        paintPicture(p);
    } else {
        paintPanels(p);
    }
    // The lifted copy is painted after the whole layout so it lies above every target and box, and
    // the keyboard marks come after that.
    if (const int lifted = scene_.draggedBox(); lifted >= 0) {
        paintBox(p, static_cast<std::size_t>(lifted), toQRect(scene_.liftedRect()), true, false);
    }
    paintKeyboard(p);
}

void DragDropExamQuestion::paintPlaceholder(QPainter& p) const {
    // The card spans the width in design units, with the height measured in afterLayout. The
    // half-pixel offset and the 16-pixel text inset match that measurement.
    const double width = std::max(0, this->width()) / scale_;
    const QRectF box(0.5, 0.5, std::max(0.0, width - 1), placeholderHeight_);
    p.setPen(QPen(dragdrop::kTargetColour, 1.5));
    p.setBrush(kPlaceholderBackground);
    p.drawRoundedRect(box, 10, 10);
    p.setPen(kPlaceholderInk);
    p.setFont(textFont(14, false));
    p.drawText(box.adjusted(16, 16, -16, -16), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               kPlaceholderText);
}

void DragDropExamQuestion::drawCrop(QPainter& p, const QRectF& rect, const IntRect& crop) const {
    // An empty source rectangle would make Qt draw the rest of the picture.
    if (!crop.hasArea() || picture_.isNull()) {
        return;
    }
    const QRectF source(static_cast<double>(crop.left), static_cast<double>(crop.top),
                        static_cast<double>(crop.width()), static_cast<double>(crop.height()));
    // When the picture layout has a device-sized copy, the crop is scaled into it. For example, a
    // 2000-pixel-wide picture shown 500 wide gives kx 0.25, so a crop at x 400 reads from x 100 of
    // the copy.
    if (usesPictureLayout() && !shownPicture_.isNull()) {
        // The picture already shown at the canvas's size: a small, nearly unscaled copy.
        const double kx = shownPicture_.width() / static_cast<double>(picture_.width());
        const double ky = shownPicture_.height() / static_cast<double>(picture_.height());
        p.drawImage(
            rect, shownPicture_,
            QRectF(source.x() * kx, source.y() * ky, source.width() * kx, source.height() * ky));
        return;
    }
    p.drawImage(rect, picture_, source);
}

void DragDropExamQuestion::paintPicture(QPainter& p) {
    // The whole picture is scaled once per size into a copy of the size it has on the
    // device and then blitted unscaled, so a frame of a drag costs no scaling of a large
    // picture. The device transform includes every scale above this widget (a scaled
    // graphics view, a high-density screen).
    const QRectF area = toQRect(scene_.pictureArea());
    const QTransform world = p.worldTransform();
    const QTransform device = p.deviceTransform();
    const QRectF shown = device.mapRect(area);
    const QSize deviceSize(static_cast<int>(std::lround(shown.width())),
                           static_cast<int>(std::lround(shown.height())));
    bool invertible = false;
    // Using this as the world transform makes the device transform the identity, so shownPicture_
    // is placed pixel for pixel at the rounded device position.
    const QTransform fromDevice = snapped(device.inverted(&invertible) * world);
    // Without a usable inverse, with rotation, with an empty size, or when the picture would be
    // upscaled, the original is drawn directly. shownPicture_ is cleared so drawCrop falls back to
    // picture_ too.
    if (!invertible || device.isRotating() || deviceSize.isEmpty() ||
        deviceSize.width() > picture_.width() || deviceSize.height() > picture_.height()) {
        shownPicture_ = QImage();
        p.drawImage(area, picture_);
    } else {
        // The copy is rebuilt only when the device size changes. For example, a 400 × 300 area on
        // a screen with a device scale of 2 needs an 800 × 600 copy, which stays cached across
        // drag frames.
        if (shownPicture_.size() != deviceSize) {
            shownPicture_ =
                picture_.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        p.save();
        p.setWorldTransform(fromDevice);
        p.drawImage(QPointF(std::round(shown.left()), std::round(shown.top())), shownPicture_);
        p.restore();
    }

    // The outline follows the picture's scale, at 3 picture pixels, but never drops below 2
    // content units.
    const double outline = std::max(3 * scene_.pictureScale(), 2.0);
    const std::vector<Target>& targets = scene_.targets();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const QRectF r = toQRect(targets[i].rect);
        if (highlightedTarget() == static_cast<int>(i)) {
            p.fillRect(r, kHoverTint);
        }
        p.setPen(QPen(dragdrop::kTargetColour, outline));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    // Boxes are painted after the targets so they sit on top of the outlines and the hover tint.
    for (std::size_t i = 0; i < scene_.boxes().size(); ++i) {
        paintBox(p, i, toQRect(scene_.boxes()[i].rect), false, isLifted(i));
    }
}

void DragDropExamQuestion::paintPanels(QPainter& p) const {
    const QFont heading = textFont(kHeadingSize, true);
    const QFontMetricsF headingMetrics(heading);
    for (const auto& [panel, title] :
         {std::pair{toQRect(scene_.sourcesPanel()), kSourcesHeading},
          std::pair{toQRect(scene_.targetsPanel()), kTargetsHeading}}) {
        p.setPen(QPen(kCardBorder, 1));
        p.setBrush(Qt::white);
        // The half-pixel inset keeps the 1-pixel border inside the panel rectangle.
        p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.setPen(kSlate);
        p.setFont(heading);
        const QRectF line(panel.left() + dragdrop::kPanelPadding,
                          panel.top() + dragdrop::kPanelPadding,
                          panel.width() - 2 * dragdrop::kPanelPadding, dragdrop::kHeadingHeight);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   headingMetrics.elidedText(title, Qt::ElideRight, line.width()));
    }
    // Targets are painted before boxes, so boxes placed inside a target's drop area appear above
    // it.
    for (std::size_t i = 0; i < scene_.targets().size(); ++i) {
        paintTargetEntry(p, i, highlightedTarget() == static_cast<int>(i));
    }
    for (std::size_t i = 0; i < scene_.boxes().size(); ++i) {
        paintBox(p, i, toQRect(scene_.boxes()[i].rect), false, isLifted(i));
    }
}

// Precondition: afterLayout ran after the latest layout, so targetTitles_[index] exists.
void DragDropExamQuestion::paintTargetEntry(QPainter& p, std::size_t index, bool hovered) const {
    const Target& target = scene_.targets()[index];
    const QRectF rect = toQRect(target.rect);
    const QRectF inner = toQRect(target.inner);
    const bool compact = scene_.compact();
    p.setPen(QPen(dragdrop::kTargetColour, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 10, 10);
    if (hovered) {
        QPainterPath path;
        path.addRoundedRect(rect.adjusted(1, 1, -1, -1), 10, 10);
        p.fillPath(path, kHoverTint);
    }
    p.setPen(kInk);
    p.setFont(textFont(dragdrop::boxTextSize(compact), true));
    p.drawText(QRectF(inner.left(), rect.top() + dragdrop::kEntryPadding, inner.width(),
                      dragdrop::titleHeight(compact)),
               Qt::AlignLeft | Qt::AlignVCenter, targetTitles_[index]);
    p.setPen(QPen(kInnerBorder, 1));
    p.setBrush(kInnerBox);
    p.drawRoundedRect(inner, 8, 8);
    // The "Drop here" hint shows only while the target holds no source.
    if (!target.holdsAny) {
        p.setPen(kDropHereText);
        p.setFont(textFont(dragdrop::boxTextSize(compact), false));
        p.drawText(inner, Qt::AlignCenter, kDropHere);
    }
}

// `lifted`: the copy that follows the pointer, drawn at `r` without its note and close
// control; `faded`: the box left behind while its copy is dragged.
void DragDropExamQuestion::paintBox(QPainter& p, std::size_t index, const QRectF& r, bool lifted,
                                    bool faded) const {
    // Precondition: boxTexts_ and regionPictures_ match the current layout, which afterLayout and
    // adoptQuestion ensure.
    const Box& box = scene_.boxes()[index];
    p.save();
    if (faded) {
        p.setOpacity(0.25);
    }
    if (lifted) {
        // A soft shadow: two translucent layers below and around the box.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(15, 23, 42, 22));
        p.drawRoundedRect(r.adjusted(-3, 0, 3, 7), 6, 6);
        p.setBrush(QColor(15, 23, 42, 34));
        p.drawRoundedRect(r.adjusted(-1, 1, 1, 4), 4, 4);
    }
    p.fillRect(r, lifted ? kLiftedBox : kRestingBox);
    const QImage* regionPicture = nullptr;
    if (!box.crop && box.source >= 0) {
        const QImage& image = regionPictures_[static_cast<std::size_t>(box.source)].image;
        regionPicture = image.isNull() ? nullptr : &image;
    }
    // Content priority: a crop of the question picture first, then the source's own decoded
    // picture, and the cut text otherwise.
    if (box.crop) {
        drawCrop(p, r, *box.crop);
    } else if (regionPicture != nullptr) {
        p.drawImage(r, *regionPicture);
    } else {
        p.setPen(kInk);
        p.setFont(textFont(dragdrop::boxTextSize(scene_.compact()), true));
        p.drawText(r.adjusted(kBoxTextInset, 0, -kBoxTextInset, 0), Qt::AlignCenter,
                   boxTexts_[index]);
    }
    p.setPen(QPen(kSlate, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    if (!lifted && !box.note.empty()) {
        const QString note = QString::fromStdString(box.note);
        const QFont small = textFont(11, true);
        const QFontMetricsF metrics(small);
        // The note pill is sized to its text plus 8 pixels of padding and sits 3 pixels inside the
        // bottom-right corner. For example, a 30-pixel note gives a 38-pixel pill.
        const double w = metrics.horizontalAdvance(note) + 8;
        const double h = metrics.height() + 2;
        const QRectF pill(r.right() - w - 3, r.bottom() - h - 3, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 225));
        p.drawRoundedRect(pill, 4, 4);
        p.setPen(kSlate);
        p.setFont(small);
        p.drawText(pill, Qt::AlignCenter, note);
    }
    // The close control is drawn only where the scene gave the box a non-empty close rectangle,
    // with its cross inset 5 pixels from each edge.
    if (!lifted && !box.close.isEmpty()) {
        const QRectF close = toQRect(box.close);
        p.setPen(Qt::NoPen);
        p.setBrush(kCloseBackground);
        p.drawRoundedRect(close, 4, 4);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        const QRectF cross = close.adjusted(5, 5, -5, -5);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }
    p.restore();
}

} // namespace orvanta
