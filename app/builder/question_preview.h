#pragma once

#include "app/exam/exam_question_area.h"
#include "app/model/question.h"

#include <QDialog>

class QPushButton;

namespace orvanta {

class ExamSurfaceView;
class Theme;

// A question as the candidate will see it on the exam page, at the size the page
// has in this window. Nothing can be answered; the answer can be shown.
class QuestionPreview final : public QDialog {
    Q_OBJECT

public:
    // `parent` is the window the exam page would fill.
    QuestionPreview(const Theme& theme, Question question, QWidget* parent);

    ExamQuestionArea* area() const { return area_; }
    bool isAnswerShown() const { return state_.showAnswer; }

private:
    void rebuild();

    const Theme& theme_;
    // The area shows this question and keeps a reference to it.
    const Question question_;
    ExamSurfaceView* surface_ = nullptr;
    ExamQuestionArea* area_ = nullptr;
    QPushButton* answerButton_ = nullptr;
    ExamQuestionArea::State state_;
};

} // namespace orvanta
