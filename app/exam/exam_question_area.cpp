/*
 * Builds and keeps up to date the on-screen part of one exam question: the question text box, a
 * hint for multiple-answer questions, a body, and a hidden answer box below. The body is either a
 * scrolling column of the question picture and choice cards or a drag-and-drop canvas. The
 * constructor builds everything once. After that, setState, setPictures and setTextScale change
 * the widgets in place, and each ends by refitting the text box into the height left by the hint,
 * the answer slot and the body. Candidate actions leave only through the callbacks in Inputs, and
 * each callback is checked for being set before it is called.
 */
#include "app/exam/exam_question_area.h"

#include "app/dragdrop/drag_drop_exam_question.h"
#include "app/exam/answer_text.h"
#include "app/exam/choice_card.h"
#include "app/exam/picture_view.h"
#include "app/exam/question_pictures.h"
#include "app/exam/question_text_box.h"
#include "app/theme/app_theme.h"
#include "app/theme/color_scheme.h"
#include "app/ui/buttons.h"
#include "app/ui/page_parts.h"
#include "app/ui/theme.h"
#include "app/ui/wrapping_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

// The gap between the column's rows. fitTextBox subtracts it once for each row it accounts for, so
// it must stay equal to the column's spacing.
constexpr int kSpacing = 12;
constexpr int kAnswerTextSize = 16;
constexpr int kHintSize = 16;
// The widest the answer picture may be drawn; its height is bounded by the answer box instead.
constexpr int kAnswerPictureWidth = 360;

// The light blue box with a blue outline and round corners that holds the answer.
class AnswerBoxFrame final : public QWidget {
public:
    // Only a reference to the theme is kept, so the theme must outlive the frame.
    AnswerBoxFrame(const Theme& theme, QWidget* parent) : QWidget(parent), theme_(theme) {}

protected:
    // The colours are read from the theme on every paint, so a changed colour choice shows at the
    // next repaint. The rectangle is inset by one pixel so the 2-pixel outline is not clipped at
    // the edges.
    void paintEvent(QPaintEvent*) override {
        const ExamPageColors colors = examPageColors(theme_.choice().value());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(toQColor(colors.answerOutline), 2));
        painter.setBrush(toQColor(colors.answerFill));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }

private:
    const Theme& theme_;
};

// A translucent background lets whatever lies behind the scroll area show through the body.
QWidget* transparentBody(QWidget* parent) {
    auto* body = new QWidget(parent);
    body->setAttribute(Qt::WA_TranslucentBackground);
    return body;
}

int scaled(double size, double scale) {
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

} // namespace

ExamQuestionArea::ExamQuestionArea(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), sizes_(ExamViewSizes::of(inputs_.compact)) {
    setObjectName(QStringLiteral("examQuestionArea"));
    // The scale is snapped to a step before any font is sized, so setTextScale later compares step
    // values with step values.
    inputs_.textScale = ExamTextScale::clamped(inputs_.textScale);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);

    // The box starts at the design minimum height; fitTextBox grows it later to fit its text.
    textBox_ = new QuestionTextBox(inputs_.theme, QString::fromStdString(inputs_.question.text));
    textBox_->setObjectName(QStringLiteral("questionText"));
    textBox_->setLineHeight(kLineHeight);
    textBox_->setFixedHeight(static_cast<int>(sizes_.questionTextBoxHeight));
    column->addWidget(textBox_);

    // Only multiple-answer questions get the hint. hint_ stays null otherwise, and every later use
    // checks for that.
    if (inputs_.question.qtype == QuestionType::Multiple) {
        hint_ = new WrappingLabel(QString::fromLatin1(kChooseAllHint), this);
        hint_->setObjectName(QStringLiteral("chooseAllHint"));
        QPalette ink = hint_->palette();
        ink.setColor(QPalette::WindowText,
                     toQColor(examPageColors(inputs_.theme.choice().value()).hintInk));
        hint_->setPalette(ink);
        column->addWidget(hint_);
    }

    // Drag-and-drop questions get the canvas instead of the choice body. For them body_,
    // questionPicture_ and cards_ stay null or empty, and the methods that use those members check
    // first.
    if (inputs_.question.qtype == QuestionType::DragDrop) {
        canvas_ = new DragDropExamQuestion(
            DragDropExamQuestion::Inputs{inputs_.theme,
                                         &inputs_.question,
                                         {},
                                         [this](const LabelMap& mapping) {
                                             if (inputs_.onDragChanged) {
                                                 inputs_.onDragChanged(mapping);
                                             }
                                         }},
            this);
        // Stretch 1 gives the body every height the other rows leave.
        column->addWidget(canvas_, 1);
    } else {
        // The body is filled before it is handed to the scroll area, so its cards exist when the
        // scroll area first sizes it.
        body_ = transparentBody(nullptr);
        buildChoiceBody(body_);
        QScrollArea* scroll = transparentScrollArea(body_, this);
        scroll->setObjectName(QStringLiteral("questionBody"));
        column->addWidget(scroll, 1);
    }

    // Every question gets an answer slot, but it stays hidden until a state with showAnswer
    // arrives.
    answerSlot_ = buildAnswerBox();
    answerSlot_->setVisible(false);
    column->addWidget(answerSlot_);
    // Fonts are applied once here so the first layout already uses the scaled sizes.
    applyTextScale();
}

void ExamQuestionArea::buildChoiceBody(QWidget* body) {
    auto* column = new QVBoxLayout(body);
    // The right margin keeps the cards clear of the scroll bar. fitTextBox makes a similar
    // allowance by measuring the body 14 pixels narrower than the area.
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(10);

    questionPicture_ = new PictureView(body);
    questionPicture_->setObjectName(QStringLiteral("questionPicture"));
    questionPicture_->setAccessibleName(QStringLiteral("Question picture"));
    // The picture starts hidden at zero height; setPictures gives it a height and shows it once a
    // picture arrives.
    questionPicture_->setFixedHeight(0);
    questionPicture_->setVisible(false);
    questionPicture_->setCursor(Qt::PointingHandCursor);
    questionPicture_->setFocusRing(toQColor(inputs_.theme.scheme().secondary));
    // A click only asks the owner to toggle. The height changes when setState later brings the new
    // imageExpanded.
    questionPicture_->onClicked = [this] {
        if (inputs_.onToggleImage) {
            inputs_.onToggleImage();
        }
    };
    // From the keyboard the picture opens in the viewer, which shows it larger still.
    questionPicture_->onKeyActivated = [this] {
        if (inputs_.onOpenPicture && !questionPicture_->picture().isNull()) {
            inputs_.onOpenPicture(questionPicture_->picture());
        }
    };
    column->addWidget(questionPicture_);

    // Cards are named choiceCard0, choiceCard1 and so on in choice order. cards_ keeps the same
    // order, and setState and setPictures index into it by that order.
    int index = 0;
    for (const Choice& choice : inputs_.question.choices) {
        auto* card = new ChoiceCard(inputs_.theme, QString::fromStdString(choice.label),
                                    QString::fromStdString(choice.text), body);
        card->setObjectName(QStringLiteral("choiceCard%1").arg(index++));
        const std::string label = choice.label;
        // The label is captured by value, so the callback reports it without going back to the
        // choice.
        card->onChosen = [this, label] {
            if (inputs_.onChoose) {
                inputs_.onChoose(label);
            }
        };
        card->onOpenPicture = [this](const QImage& picture) {
            if (inputs_.onOpenPicture && !picture.isNull()) {
                inputs_.onOpenPicture(picture);
            }
        };
        column->addWidget(card);
        cards_.push_back(card);
    }
    // The stretch keeps the cards at the top when they are shorter than the scroll area.
    column->addStretch(1);
}

// The frame sits in a slot widget with no margins. The slot is what gets shown, hidden and
// measured by fitTextBox.
QWidget* ExamQuestionArea::buildAnswerBox() {
    auto* slot = new QWidget(this);
    slot->setObjectName(QStringLiteral("answerSlot"));
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);

    auto* box = new AnswerBoxFrame(inputs_.theme, slot);
    answerBox_ = box;
    box->setObjectName(QStringLiteral("answerBox"));
    // The largest height of the box; fitAnswerBox counts how many text lines fit inside it.
    box->setMaximumHeight(static_cast<int>(sizes_.answerBoxMaxHeight));
    const int margin = static_cast<int>(sizes_.answerBoxMargin);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(14);

    answerPicture_ = new PictureView(box);
    answerPicture_->setObjectName(QStringLiteral("answerPicture"));
    answerPicture_->setAccessibleName(QStringLiteral("Answer picture"));
    // A fixed policy, because setPictures sets the picture's exact size.
    answerPicture_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    answerPicture_->setCursor(Qt::PointingHandCursor);
    answerPicture_->setFocusRing(toQColor(inputs_.theme.scheme().secondary));
    answerPicture_->onClicked = [this] {
        if (inputs_.onOpenPicture && !answerPicture_->picture().isNull()) {
            inputs_.onOpenPicture(answerPicture_->picture());
        }
    };
    answerPicture_->setVisible(false);
    row->addWidget(answerPicture_, 0, Qt::AlignVCenter);

    // The text is set once from the question and never changes while the area exists.
    answerText_ = new WrappingLabel(QString::fromStdString(answerText(inputs_.question)), box);
    answerText_->setObjectName(QStringLiteral("answerText"));
    answerText_->setMaximumLineCount(sizes_.answerTextLines);
    QPalette ink = answerText_->palette();
    ink.setColor(QPalette::WindowText,
                 toQColor(examPageColors(inputs_.theme.choice().value()).answerInk));
    answerText_->setPalette(ink);
    // The filter sees each resize of the label, so the full-answer button follows whether the text
    // is cut short whenever the label's width changes.
    answerText_->installEventFilter(this);
    row->addWidget(answerText_, 1, Qt::AlignVCenter);

    answerMore_ = new TextButton(QStringLiteral("Show full answer"), box);
    answerMore_->setObjectName(QStringLiteral("answerMoreButton"));
    answerMore_->setVisible(false);
    connect(answerMore_, &QPushButton::clicked, this, [this] {
        if (inputs_.onOpenAnswer) {
            // Passes the label's whole text, not only the lines the box shows.
            inputs_.onOpenAnswer(answerText_->text());
        }
    });
    row->addWidget(answerMore_, 0, Qt::AlignBottom);

    slotLayout->addWidget(box);
    return slot;
}

QWidget* ExamQuestionArea::firstStop() const {
    return textBox_;
}

// Snaps the scale to the nearest step and returns early when that step is already current. For
// example, 1.2 snaps to 1.15, and if the scale is already 1.15 nothing is redone.
void ExamQuestionArea::setTextScale(double scale) {
    const double clamped = ExamTextScale::clamped(scale);
    if (clamped == inputs_.textScale) {
        return;
    }
    inputs_.textScale = clamped;
    applyTextScale();
}

// Fonts come first, then fitAnswerBox, which measures the new answer font, then fitTextBox, which
// depends on the answer slot and hint heights just changed.
void ExamQuestionArea::applyTextScale() {
    const double s = inputs_.textScale;
    QFont questionFont = textBox_->font();
    questionFont.setPixelSize(scaled(sizes_.questionTextSize, s));
    questionFont.setWeight(QFont::Black);
    textBox_->setTextFont(questionFont);
    if (hint_ != nullptr) {
        QFont hintFont = hint_->font();
        hintFont.setPixelSize(scaled(kHintSize, s));
        hintFont.setItalic(true);
        hint_->setFont(hintFont);
    }
    for (ChoiceCard* card : cards_) {
        card->setTextScale(s);
    }
    QFont answerFont = answerText_->font();
    answerFont.setPixelSize(scaled(kAnswerTextSize, s));
    answerFont.setBold(true);
    answerText_->setFont(answerFont);
    fitAnswerBox();
    fitTextBox();
}

// The answer box shows whole lines only, as many of its line count as fit its largest
// height; the last one ends in "…" when the text goes on.
void ExamQuestionArea::fitAnswerBox() {
    // Measured as the label lays its lines out.
    const QFontMetricsF metrics(answerText_->font());
    // The height of one line is the font height plus any positive leading, at least 1 pixel.
    const double line = std::max(1.0, metrics.height() + std::max(0.0, metrics.leading()));
    const double inner = sizes_.answerBoxMaxHeight - 2 * sizes_.answerBoxMargin;
    // For example, the normal sizes give an inner height of 150 − 2 × 14 = 122. With 24-pixel
    // lines, floor(122 / 24) = 5 lines fit, under the limit of 6. At least one line is always
    // allowed.
    const int fitting = std::max(1, static_cast<int>(std::floor(inner / line)));
    answerText_->setMaximumLineCount(std::min(sizes_.answerTextLines, fitting));
    answerMore_->setVisible(answerText_->isElided());
}

void ExamQuestionArea::fitTextBox() {
    // fitting_ blocks a nested call while this one is still resizing the box. The null check
    // covers a call that comes before the box exists.
    if (fitting_ || textBox_ == nullptr) {
        return;
    }
    fitting_ = true;
    // The width is at least 1, so the heightForWidth calls are never asked about zero width.
    const int w = std::max(1, width());
    // available starts at the area's height less the gap between the text box and the body. Each
    // shown row below then takes its height and gap away.
    double available = height() - kSpacing;
    if (hint_ != nullptr) {
        available -= hint_->heightForWidth(w) + kSpacing;
    }
    if (answerSlot_->isVisible()) {
        // The slot's layout is activated first, so the heights it reports reflect its current
        // contents.
        answerSlot_->layout()->activate();
        const int answer = answerSlot_->hasHeightForWidth() ? answerSlot_->heightForWidth(w)
                                                            : answerSlot_->sizeHint().height();
        available -= std::max(answer, answerSlot_->minimumSizeHint().height()) + kSpacing;
    }
    double bodyNeeds = 0;
    if (canvas_ != nullptr) {
        // The canvas keeps 60% of the room. For example, with 600 pixels available the canvas
        // keeps 360, and the text box may take up to 240.
        bodyNeeds = available * kCanvasShare;
    } else if (body_ != nullptr) {
        const int bodyWidth = std::max(1, w - 14);
        const int h = body_->heightForWidth(bodyWidth);
        // heightForWidth returns a negative value when the body's height does not depend on its
        // width; the size hint is used then.
        bodyNeeds = h >= 0 ? h : body_->sizeHint().height();
    }
    const int needs = textBox_->contentHeightFor(w);
    // For example, with 300 pixels of text, a 96-pixel minimum, 500 available and 350 for the
    // body, the room is max(96, 150) = 150. The box gets 150, and the next step trims it to whole
    // lines.
    int height = static_cast<int>(
        questionTextBoxHeight(needs, sizes_.questionTextBoxHeight, available, bodyNeeds));
    if (height < needs) {
        // A box that scrolls ends on a whole line: none is cut through the middle.
        height = textBox_->wholeLinesHeight(height);
    }
    // The height is set only when it differs, to avoid a needless relayout.
    if (textBox_->height() != height || textBox_->minimumHeight() != height) {
        textBox_->setFixedHeight(height);
    }
    fitting_ = false;
}

void ExamQuestionArea::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, then the box is refitted to the new size.
    QWidget::resizeEvent(event);
    fitTextBox();
}

bool ExamQuestionArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == answerText_ && event->type() == QEvent::Resize) {
        answerMore_->setVisible(answerText_->isElided());
    }
    // The base filter still runs, so the label's resize goes on as usual.
    return QWidget::eventFilter(watched, event);
}

// Returns 0 when there is no picture. Otherwise it returns the height of the picture fitted into
// 900 × 180, or 900 × 420 when expanded, rounded up.
int ExamQuestionArea::pictureHeightFor(bool expanded) const {
    if (questionPicture_ == nullptr || questionPicture_->picture().isNull()) {
        return 0;
    }
    const QRectF bounds(0, 0, kPictureWidth, expanded ? kExpandedPictureHeight : kPictureHeight);
    return static_cast<int>(
        std::ceil(PictureView::fittedRect(questionPicture_->picture().size(), bounds).height()));
}

void ExamQuestionArea::animatePictureHeight(bool expanded) {
    if (questionPicture_ == nullptr || questionPicture_->picture().isNull()) {
        return;
    }
    const int target = pictureHeightFor(expanded);
    // The animation is created on first use and reused. When it finishes, the text box is
    // refitted, because the body's height has changed.
    if (pictureAnimation_ == nullptr) {
        pictureAnimation_ = new QVariantAnimation(this);
        pictureAnimation_->setDuration(kFadeMs);
        pictureAnimation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(pictureAnimation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { questionPicture_->setFixedHeight(value.toInt()); });
        connect(pictureAnimation_, &QAbstractAnimation::finished, this, [this] { fitTextBox(); });
    }
    // It stops and restarts from the current height, so a toggle during an animation continues
    // from where the picture is now.
    pictureAnimation_->stop();
    pictureAnimation_->setStartValue(questionPicture_->height());
    pictureAnimation_->setEndValue(target);
    pictureAnimation_->start();
}

void ExamQuestionArea::setState(const State& state) {
    // The first state is not animated and always triggers a fit.
    const bool first = !stateSet_;
    stateSet_ = true;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // A chosen vector shorter than the cards leaves the remaining cards unchosen.
        cards_[i]->setChosen(i < state.chosen.size() && state.chosen[i]);
    }
    if (canvas_ != nullptr) {
        canvas_->setArguments(&inputs_.question, state.dragAnswer);
    }
    const bool answerChanged = answerSlot_->isVisible() != state.showAnswer;
    answerSlot_->setVisible(state.showAnswer);
    // The comparison uses the old state_, so state_ must be replaced only after this check.
    if (!first && state.imageExpanded != state_.imageExpanded) {
        animatePictureHeight(state.imageExpanded);
    }
    state_ = state;
    if (answerChanged || first) {
        fitTextBox();
    }
}

void ExamQuestionArea::setPictures(const QuestionPictures& pictures) {
    // Only a choice body has a question picture. Its height follows the current expansion at once,
    // without animating.
    if (questionPicture_ != nullptr && !pictures.question.isNull()) {
        questionPicture_->setPicture(pictures.question);
        questionPicture_->setFixedHeight(pictureHeightFor(state_.imageExpanded));
        questionPicture_->setVisible(true);
    }
    // Pictures are paired with cards by index; any extra pictures on either side are ignored.
    for (std::size_t i = 0; i < cards_.size() && i < pictures.choices.size(); ++i) {
        cards_[i]->setPicture(pictures.choices[i]);
    }
    if (!pictures.answer.isNull()) {
        answerPicture_->setPicture(pictures.answer);
        // As large as the box's largest height allows; a click shows it in full.
        const QRectF bounds(0, 0, kAnswerPictureWidth,
                            sizes_.answerBoxMaxHeight - 2 * sizes_.answerBoxMargin - 2);
        const QRectF fitted = PictureView::fittedRect(pictures.answer.size(), bounds);
        // The size is kept at least 1 × 1.
        answerPicture_->setFixedSize(fitted.size().toSize().expandedTo(QSize(1, 1)));
        answerPicture_->setVisible(true);
    }
    // The question and answer pictures change the heights of the body and the answer slot, so the
    // text box is refitted.
    fitTextBox();
}

} // namespace orvanta
