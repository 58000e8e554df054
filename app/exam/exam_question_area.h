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
class Theme;
class WrappingLabel;
struct QuestionPictures;

// What the exam view shows of the question on screen, in design pixels: the text
// in its scrolling box, the question picture and the choices (or the drag-and-drop
// canvas), and the answer box while the answer is shown. One is made per question
// on screen; it changes in place while the candidate stays on that question.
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
    static constexpr int kFadeMs = 220;

    explicit ExamQuestionArea(Inputs inputs, QWidget* parent = nullptr);

    void setState(const State& state);
    void setPictures(const QuestionPictures& pictures);

    const std::vector<ChoiceCard*>& choiceCards() const { return cards_; }
    DragDropExamQuestion* canvas() const { return canvas_; }

private:
    void buildChoiceBody(QWidget* body);
    QWidget* buildAnswerBox();
    void animatePictureHeight(bool expanded);
    int pictureHeightFor(bool expanded) const;

    Inputs inputs_;
    ExamViewSizes sizes_;
    std::vector<ChoiceCard*> cards_;
    DragDropExamQuestion* canvas_ = nullptr;
    PictureView* questionPicture_ = nullptr;
    QWidget* answerSlot_ = nullptr;
    PictureView* answerPicture_ = nullptr;
    QVariantAnimation* pictureAnimation_ = nullptr;
    State state_;
    bool stateSet_ = false;
};

} // namespace orvanta
