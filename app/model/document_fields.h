#pragma once

#include "app/model/exam.h"

namespace orvanta {

// The keys of the exam document in their written order, walked by a sink. The
// JSON value writers (toJson) and the streaming .exam file writer share them, so
// both always write the same document.
//
// A sink offers: text, number, boolean, optionalNumber, picture (data, or the
// picture file's Base64 when the data is empty), texts, items (region objects,
// with the question's picture in place of its marker),
// mapping, and objects (a list written through a visit function).

template <typename Sink> void visitChoiceFields(const Choice& c, Sink& sink) {
    sink.text("label", c.label);
    sink.text("text", c.text);
    sink.text("image_path", c.imagePath);
    sink.picture("image_data", c.imageData, c.imagePath);
}

template <typename Sink> void visitQuestionFields(const Question& q, Sink& sink) {
    sink.text("qtype", q.typeText());
    sink.text("text", q.text);
    sink.optionalNumber("qnum", q.qnum);
    sink.objects("choices", q.choices,
                 [](const Choice& c, auto& inner) { visitChoiceFields(c, inner); });
    sink.texts("correct", q.correct);
    sink.text("explanation", q.explanation);
    sink.texts("tags", q.tags);
    sink.text("image_path", q.imagePath);
    sink.text("answer_image_path", q.answerImagePath);
    sink.picture("image_data", q.imageData, q.imagePath);
    sink.picture("answer_image_data", q.answerImageData, q.answerImagePath);
    sink.items("sources", q.sources, q.imageData);
    sink.items("targets", q.targets, q.imageData);
    sink.mapping("mapping", q.mapping);
}

template <typename Sink> void visitExamFields(const Exam& e, Sink& sink) {
    sink.text("title", e.title);
    sink.text("description", e.description);
    sink.number("time_limit_minutes", e.timeLimitMinutes);
    sink.boolean("shuffle_questions", e.shuffleQuestions);
    sink.boolean("shuffle_choices", e.shuffleChoices);
    sink.number("passing_score_percent", e.passingScorePercent);
    sink.text("question_range", e.questionRange);
    sink.boolean("random_questions", e.randomQuestions);
    if (e.examMode) {
        sink.boolean("exam_mode", true);
    }
    sink.objects("questions", e.questions,
                 [](const Question& q, auto& inner) { visitQuestionFields(q, inner); });
}

} // namespace orvanta
