#pragma once

#include "app/model/question.h"

#include <QUndoCommand>

#include <cstddef>
#include <functional>
#include <string>

namespace orvanta {

// What the Builder's commands do to the exam; the page routes each to its host.
struct BuilderEdits {
    std::function<void(const std::string&)> setTitle;
    std::function<void(std::size_t, const Question&)> insert;
    std::function<void(std::size_t, const Question&)> replace;
    std::function<void(std::size_t)> remove;
};

// A change of the exam title. Typing makes one command per key; those of one
// burst (the same `burst` number) merge into a single undo step.
class RenameExamCommand final : public QUndoCommand {
public:
    static constexpr int kId = 1;

    RenameExamCommand(const BuilderEdits& edits, std::string before, std::string after, int burst);

    int id() const override { return kId; }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    const BuilderEdits& edits_;
    std::string before_;
    std::string after_;
    int burst_;
};

// A question put in at `index` (added at the end, or a deletion undone), or
// the question at `index` deleted; undoing a deletion puts it back in place,
// number and all.
class InsertOrRemoveQuestionCommand final : public QUndoCommand {
public:
    enum class Kind { Insert, Remove };

    InsertOrRemoveQuestionCommand(const BuilderEdits& edits, Kind kind, std::size_t index,
                                  Question question);
    void undo() override;
    void redo() override;

private:
    void apply(Kind kind);

    const BuilderEdits& edits_;
    Kind kind_;
    std::size_t index_;
    Question question_;
};

// A saved edit of the question at `index`.
class ReplaceQuestionCommand final : public QUndoCommand {
public:
    ReplaceQuestionCommand(const BuilderEdits& edits, std::size_t index, Question before,
                           Question after);
    void undo() override;
    void redo() override;

private:
    const BuilderEdits& edits_;
    std::size_t index_;
    Question before_;
    Question after_;
};

} // namespace orvanta
