/*
 * Undo-stack commands for the Builder that change the exam only through the BuilderEdits callbacks
 * they reference, so each undo or redo goes back to the page's host. Each command keeps both the
 * before and the after value it needs: redo applies the after side and undo restores the before
 * side. Title commands of one typing burst merge into the first one pushed.
 */
#include "app/builder/builder_commands.h"

#include <utility>

namespace orvanta {

RenameExamCommand::RenameExamCommand(const BuilderEdits& edits, std::string before,
                                     std::string after, int burst)
    : QUndoCommand(QStringLiteral("Rename exam")), edits_(edits), before_(std::move(before)),
      after_(std::move(after)), burst_(burst) {}

// Only a rename of the same burst merges. The earlier command keeps its before text and takes the
// later after text, so typing "b" then "c" after "A" becomes one step from "A" to "Abc".
bool RenameExamCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const RenameExamCommand*>(other);
    if (next == nullptr || next->burst_ != burst_) {
        return false;
    }
    after_ = next->after_;
    // Typed and typed away again: nothing is left to undo.
    setObsolete(after_ == before_);
    return true;
}

void RenameExamCommand::undo() {
    edits_.setTitle(before_);
}

void RenameExamCommand::redo() {
    edits_.setTitle(after_);
}

InsertOrRemoveQuestionCommand::InsertOrRemoveQuestionCommand(const BuilderEdits& edits, Kind kind,
                                                             std::size_t index, Question question)
    : QUndoCommand(kind == Kind::Insert ? QStringLiteral("Add question")
                                        : QStringLiteral("Delete question")),
      edits_(edits), kind_(kind), index_(index), question_(std::move(question)) {}

// Undo runs the opposite kind at the same index: an insert is undone by removing there, and a
// removal by inserting the kept question back.
void InsertOrRemoveQuestionCommand::undo() {
    apply(kind_ == Kind::Insert ? Kind::Remove : Kind::Insert);
}

void InsertOrRemoveQuestionCommand::redo() {
    apply(kind_);
}

void InsertOrRemoveQuestionCommand::apply(Kind kind) {
    if (kind == Kind::Insert) {
        edits_.insert(index_, question_);
    } else {
        edits_.remove(index_);
    }
}

ReplaceQuestionCommand::ReplaceQuestionCommand(const BuilderEdits& edits, std::size_t index,
                                               Question before, Question after)
    : QUndoCommand(QStringLiteral("Edit question")), edits_(edits), index_(index),
      before_(std::move(before)), after_(std::move(after)) {}

void ReplaceQuestionCommand::undo() {
    edits_.replace(index_, before_);
}

void ReplaceQuestionCommand::redo() {
    edits_.replace(index_, after_);
}

} // namespace orvanta
