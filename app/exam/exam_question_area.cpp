#include "app/exam/exam_question_area.h"

#include "app/dragdrop/drag_drop_exam_question.h"
#include "app/exam/answer_text.h"
#include "app/exam/choice_card.h"
#include "app/exam/picture_view.h"
#include "app/exam/question_pictures.h"
#include "app/ui/page_parts.h"
#include "app/ui/wrapping_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace orvanta {

namespace {

const QColor kAnswerFill(0xE8, 0xF1, 0xFD);
const QColor kAnswerOutline(0x3B, 0x7D, 0xD8);
const QColor kAnswerInk(0x10, 0x23, 0x3F);

// The light blue box with a blue outline and round corners that holds the answer.
class AnswerBoxFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kAnswerOutline, 2));
        painter.setBrush(kAnswerFill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }
};

QWidget* transparentBody(QWidget* parent) {
    auto* body = new QWidget(parent);
    body->setAttribute(Qt::WA_TranslucentBackground);
    return body;
}

} // namespace

ExamQuestionArea::ExamQuestionArea(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), sizes_(ExamViewSizes::of(inputs_.compact)) {
    setObjectName(QStringLiteral("examQuestionArea"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* text = new WrappingLabel(QString::fromStdString(inputs_.question.text));
    text->setObjectName(QStringLiteral("questionText"));
    QFont font = text->font();
    font.setPixelSize(static_cast<int>(sizes_.questionTextSize));
    font.setWeight(QFont::Black);
    text->setFont(font);
    QScrollArea* textBox = transparentScrollArea(text, this);
    textBox->setObjectName(QStringLiteral("questionTextBox"));
    textBox->setFixedHeight(static_cast<int>(sizes_.questionTextBoxHeight));
    column->addWidget(textBox);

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
        column->addWidget(canvas_, 1);
    } else {
        auto* body = transparentBody(nullptr);
        buildChoiceBody(body);
        QScrollArea* scroll = transparentScrollArea(body, this);
        scroll->setObjectName(QStringLiteral("questionBody"));
        column->addWidget(scroll, 1);
    }

    answerSlot_ = buildAnswerBox();
    answerSlot_->setVisible(false);
    column->addWidget(answerSlot_);
}

void ExamQuestionArea::buildChoiceBody(QWidget* body) {
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(10);

    questionPicture_ = new PictureView(body);
    questionPicture_->setObjectName(QStringLiteral("questionPicture"));
    questionPicture_->setFixedHeight(0);
    questionPicture_->setVisible(false);
    questionPicture_->setCursor(Qt::PointingHandCursor);
    questionPicture_->onClicked = [this] {
        if (inputs_.onToggleImage) {
            inputs_.onToggleImage();
        }
    };
    column->addWidget(questionPicture_);

    int index = 0;
    for (const Choice& choice : inputs_.question.choices) {
        auto* card = new ChoiceCard(inputs_.theme, QString::fromStdString(choice.label),
                                    QString::fromStdString(choice.text), body);
        card->setObjectName(QStringLiteral("choiceCard%1").arg(index++));
        const std::string label = choice.label;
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
    column->addStretch(1);
}

QWidget* ExamQuestionArea::buildAnswerBox() {
    auto* slot = new QWidget(this);
    slot->setObjectName(QStringLiteral("answerSlot"));
    slot->setFixedHeight(kAnswerSlotHeight);
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);

    auto* box = new AnswerBoxFrame(slot);
    box->setObjectName(QStringLiteral("answerBox"));
    box->setMaximumHeight(
        static_cast<int>(std::min<double>(sizes_.answerBoxMaxHeight, kAnswerSlotHeight)));
    const int margin = static_cast<int>(sizes_.answerBoxMargin);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(14);

    answerPicture_ = new PictureView(box);
    answerPicture_->setObjectName(QStringLiteral("answerPicture"));
    answerPicture_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    answerPicture_->setVisible(false);
    row->addWidget(answerPicture_);

    auto* text = new WrappingLabel(QString::fromStdString(answerText(inputs_.question)), box);
    text->setObjectName(QStringLiteral("answerText"));
    text->setMaximumLineCount(sizes_.answerTextLines);
    QFont font = text->font();
    font.setPixelSize(16);
    font.setBold(true);
    text->setFont(font);
    QPalette ink = text->palette();
    ink.setColor(QPalette::WindowText, kAnswerInk);
    text->setPalette(ink);
    row->addWidget(text, 1, Qt::AlignVCenter);

    slotLayout->addWidget(box);
    slotLayout->addStretch(1);
    return slot;
}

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
    if (pictureAnimation_ == nullptr) {
        pictureAnimation_ = new QVariantAnimation(this);
        pictureAnimation_->setDuration(kFadeMs);
        pictureAnimation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(pictureAnimation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { questionPicture_->setFixedHeight(value.toInt()); });
    }
    pictureAnimation_->stop();
    pictureAnimation_->setStartValue(questionPicture_->height());
    pictureAnimation_->setEndValue(target);
    pictureAnimation_->start();
}

void ExamQuestionArea::setState(const State& state) {
    const bool first = !stateSet_;
    stateSet_ = true;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        cards_[i]->setChosen(i < state.chosen.size() && state.chosen[i]);
    }
    if (canvas_ != nullptr) {
        canvas_->setArguments(&inputs_.question, state.dragAnswer);
    }
    answerSlot_->setVisible(state.showAnswer);
    if (!first && state.imageExpanded != state_.imageExpanded) {
        animatePictureHeight(state.imageExpanded);
    }
    state_ = state;
}

void ExamQuestionArea::setPictures(const QuestionPictures& pictures) {
    if (questionPicture_ != nullptr && !pictures.question.isNull()) {
        questionPicture_->setPicture(pictures.question);
        questionPicture_->setFixedHeight(pictureHeightFor(state_.imageExpanded));
        questionPicture_->setVisible(true);
    }
    for (std::size_t i = 0; i < cards_.size() && i < pictures.choices.size(); ++i) {
        cards_[i]->setPicture(pictures.choices[i]);
    }
    if (!pictures.answer.isNull()) {
        answerPicture_->setPicture(pictures.answer);
        const QSizeF size = pictures.answer.size();
        const double height = kAnswerSlotHeight - 2 * sizes_.answerBoxMargin - 4;
        answerPicture_->setFixedWidth(static_cast<int>(
            std::min(360.0, size.width() * std::min(1.0, height / size.height()))));
        answerPicture_->setVisible(true);
    }
}

} // namespace orvanta
