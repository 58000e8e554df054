#pragma once

#include "app/exam/exam_surface.h"
#include "app/model/label_map.h"
#include "app/model/question.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QVariantAnimation;

namespace orvanta {

class ChoiceCard;
class DragDropExamQuestion;
class PictureView;
class QuestionTextBox;
class TextButton;
class Theme;
class WrappingLabel;
struct QuestionPictures;

// What the exam view shows of the question on screen, in design pixels: the text
// in its scrolling box, the question picture and the choices (or the drag-and-drop
// canvas), and the answer box while the answer is shown. One is made per question
// on screen; it changes in place while the candidate stays on that question.
//
// Every word stays reachable: the text box scrolls and grows into the room the body
// leaves, the choices scroll, and an answer cut short offers the whole of it. Every
// control and picture is a stop of the Tab order.
class ExamQuestionArea final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        const Question& question;
        bool compact = false;
        std::function<void(const std::string& label)> onChoose;
        std::function<void(const LabelMap& mapping)> onDragChanged;
        std::function<void()> onToggleImage;
        std::function<void(const QImage& picture)> onOpenPicture;
        // The whole answer text, for an answer box that shows only its beginning.
        std::function<void(const QString& text)> onOpenAnswer = {};
        double textScale = 1.0;
    };

    // What the area shows of the attempt's state for its question.
    struct State {
        std::vector<bool> chosen; // one per choice
        LabelMap dragAnswer;
        bool showAnswer = false;
        bool imageExpanded = false;
    };

    static constexpr int kPictureWidth = 900;
    static constexpr int kPictureHeight = 180;
    static constexpr int kExpandedPictureHeight = 420;
    static constexpr int kAnswerSlotHeight = 120;
    static constexpr double kLineHeight = 1.18;
    static constexpr const char* kChooseAllHint = "Choose all that apply";
    static constexpr int kFadeMs = 220;

    explicit ExamQuestionArea(Inputs inputs, QWidget* parent = nullptr);

    void setState(const State& state);
    void setPictures(const QuestionPictures& pictures);
    // Scales the text of the question, the choices and the answer box.
    void setTextScale(double scale);
    double textScale() const { return inputs_.textScale; }

    const std::vector<ChoiceCard*>& choiceCards() const { return cards_; }
    DragDropExamQuestion* canvas() const { return canvas_; }
    QuestionTextBox* textBox() const { return textBox_; }
    // The first stop of the Tab order inside the area: the text box.
    QWidget* firstStop() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildChoiceBody(QWidget* body);
    QWidget* buildAnswerBox();
    void applyTextScale();
    // Gives the text box the height its text needs, as far as the body leaves room.
    void fitTextBox();
    void fitAnswerBox();
    void animatePictureHeight(bool expanded);
    int pictureHeightFor(bool expanded) const;

    Inputs inputs_;
    ExamViewSizes sizes_;
    QuestionTextBox* textBox_ = nullptr;
    WrappingLabel* hint_ = nullptr;
    QWidget* body_ = nullptr;
    std::vector<ChoiceCard*> cards_;
    DragDropExamQuestion* canvas_ = nullptr;
    PictureView* questionPicture_ = nullptr;
    QWidget* answerSlot_ = nullptr;
    QWidget* answerBox_ = nullptr;
    PictureView* answerPicture_ = nullptr;
    WrappingLabel* answerText_ = nullptr;
    TextButton* answerMore_ = nullptr;
    bool fitting_ = false;
    QVariantAnimation* pictureAnimation_ = nullptr;
    State state_;
    bool stateSet_ = false;
};

} // namespace orvanta
