#pragma once

#include "app/import/import_report.h"
#include "app/import/importer.h"
#include "app/model/exam.h"
#include "app/model/exam_save.h"
#include "app/model/exam_settings.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

// What one change did to the exam, for the pages that show it. An index is the
// question's place in the exam as it is once the change has been made
// (QuestionRemoved: the place it had; QuestionMoved: `from` is the place it
// had).
struct ExamChange {
    enum class Kind {
        TitleChanged,
        SettingsChanged,
        QuestionInserted,
        QuestionReplaced,
        QuestionRemoved,
        QuestionMoved,
        // Anything else: the pages read the whole exam anew.
        ExamReplaced,
    };

    Kind kind = Kind::ExamReplaced;
    std::size_t index = 0;
    std::size_t from = 0;

    bool operator==(const ExamChange&) const = default;
};

// The one owner of the current exam, on the UI thread.
//
// The exam is an immutable snapshot: a change makes a new version that shares
// every question it did not touch, so anyone may hold a version (a save, the
// draft writer, a running attempt, a page) for as long as they like, and
// taking one is a pointer copy.
//
// Every change is one of the typed commands below and one step of the
// document's undo history. A step keeps the versions before and after it, so
// undoing it brings back exactly the exam it changed, whatever rows other
// steps moved since; steps share their questions, and the oldest steps go
// once the questions only they keep alive pass the history's budget.
class ExamDocument {
public:
    using Listener = std::function<void(const ExamChange&)>;
    using StepId = std::uint64_t;

    // What the history may keep alive beyond the current exam, in bytes.
    static constexpr std::size_t kDefaultHistoryBudget = std::size_t{256} << 20;

    explicit ExamDocument(Exam exam = {});

    ExamSnapshot snapshot() const { return current_; }
    const Exam& exam() const { return *current_; }

    // Typing the title makes one command per key; those of one burst (the same
    // `burst` number, never 0) are one undo step. Burst 0 is a step of its own.
    void rename(std::string title, int burst = 0);
    // A burst number no typing has used yet.
    int newBurst() { return nextBurst_++; }
    // Each is false, and changes nothing, when the index names no place for
    // it: an insert may go up to the end of the list, the others only to an
    // existing question.
    bool insertQuestion(std::size_t index, Question question);
    bool replaceQuestion(std::size_t index, Question question);
    bool removeQuestion(std::size_t index);
    // Removes the questions at `indexes` (any order; repeats and places past
    // the end are ignored) as one step. Gives how many went.
    std::size_t removeQuestions(std::vector<std::size_t> indexes);
    // Takes the question at `from` out and puts it at `to`, both places in
    // the list as it is; false when either names no question or they are one.
    bool moveQuestion(std::size_t from, std::size_t to);
    void changeSettings(const ExamSettings& settings);
    // An import: a document replaces the exam, a bank's questions are
    // appended; then all questions are numbered 1..n. Gives true when the exam
    // was replaced.
    bool mergeImport(ImportResult&& result);
    // Appends what the repair reader made of a report's skipped blocks and
    // numbers all questions; gives how many were added.
    std::size_t appendRepaired(const ImportReport& report);

    // Not commands: the exam a previous run left, taken as the start of a
    // history; and the pictures a save embedded, which change no content.
    void load(Exam exam);
    void picturesEmbedded(const EmbeddedPictures& pictures);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    std::string undoText() const;
    std::string redoText() const;
    bool undo();
    bool redo();
    // The step the last command made, to be undone by its own notice.
    StepId lastStep() const;
    // Undoes the steps back to and including `step`, which are redone by
    // redo(); false when that step is not in the done part of the history.
    bool undoThrough(StepId step);

    void setHistoryBudget(std::size_t bytes);
    std::size_t historySteps() const { return steps_.size(); }

    // Called after every change, with the change.
    int subscribe(Listener listener);
    void unsubscribe(int token);

private:
    struct Step {
        StepId id = 0;
        std::string label;
        ExamSnapshot before;
        ExamSnapshot after;
        std::vector<ExamChange> changes;
        std::size_t cost = 0;
        int burst = 0;
    };

    // `cost`, when given, is what the step alone keeps alive; otherwise it is
    // reckoned from the changes.
    void commit(std::string label, Exam next, std::vector<ExamChange> changes, int burst = 0,
                std::optional<std::size_t> cost = std::nullopt);
    void show(ExamSnapshot version, const std::vector<ExamChange>& changes);
    void trimHistory();

    ExamSnapshot current_;
    std::deque<Step> steps_;
    std::size_t done_ = 0;
    StepId nextStep_ = 1;
    std::size_t budget_ = kDefaultHistoryBudget;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
    int nextBurst_ = 1;
};

// The bytes a question keeps in memory, roughly: its texts and pictures.
std::size_t approximateBytes(const Question& question);

} // namespace orvanta
