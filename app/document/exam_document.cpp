/*
 * Keeps the exam's undo history. Each command copies the current snapshot, edits the copy and
 * hands it to commit. commit records a step holding the versions before and after, its changes and
 * an estimated byte cost, drops any redo steps, trims the history to the budget, then calls show.
 * show swaps in the new version and tells every listener of each change in turn. undo and redo
 * only show a step's stored version, with the changes reversed and inverted for undo, so no
 * command is ever replayed.
 */
#include "app/document/exam_document.h"

#include "app/import/import_flow.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace orvanta {

namespace {

using Kind = ExamChange::Kind;

// Sums the per-question estimate over a whole list; an empty list costs 0.
std::size_t approximateBytes(const QuestionList& questions) {
    return std::accumulate(
        questions.begin(), questions.end(), std::size_t{0},
        [](std::size_t sum, const Question& question) { return sum + approximateBytes(question); });
}

// What a change looks like when it is undone.
ExamChange inverse(ExamChange change) {
    // The index of an insert is its place once made, which is the place the question had when the
    // insert is undone, so only the kind flips. A move from 2 to 5 comes back as a move from 5 to
    // 2. Other kinds are returned unchanged.
    if (change.kind == Kind::QuestionInserted) {
        change.kind = Kind::QuestionRemoved;
    } else if (change.kind == Kind::QuestionRemoved) {
        change.kind = Kind::QuestionInserted;
    } else if (change.kind == Kind::QuestionMoved) {
        std::swap(change.index, change.from);
    }
    return change;
}

} // namespace

// Counts each struct's own size plus the lengths of its strings and picture data. In sources and
// targets, string values count their length and other values count sizeof(Json); items that are
// not objects add nothing.
std::size_t approximateBytes(const Question& question) {
    std::size_t bytes = sizeof(Question) + question.text.size() + question.explanation.size() +
                        question.imagePath.size() + question.answerImagePath.size() +
                        question.imageData.size() + question.answerImageData.size();
    for (const Choice& choice : question.choices) {
        bytes += sizeof(Choice) + choice.label.size() + choice.text.size() +
                 choice.imagePath.size() + choice.imageData.size();
    }
    // Iterates through pointers so that neither vector is copied.
    for (const std::vector<Json>* items : {&question.sources, &question.targets}) {
        for (const Json& item : *items) {
            if (item.is_object()) {
                for (const auto& [key, value] : item.items()) {
                    bytes +=
                        key.size() + (value.is_string() ? value.get_ref<const std::string&>().size()
                                                        : sizeof(Json));
                }
            }
        }
    }
    return bytes;
}

// History starts empty, so nothing can be undone until the first command.
ExamDocument::ExamDocument(Exam exam) : current_(std::make_shared<const Exam>(std::move(exam))) {}

void ExamDocument::rename(std::string title, int burst) {
    if (title == current_->title) {
        return;
    }
    // A key of the same burst extends the step it started, unless something
    // was undone since.
    if (burst != 0 && done_ == steps_.size() && done_ > 0 && steps_.back().burst == burst) {
        Step& step = steps_.back();
        Exam next = *current_;
        next.title = std::move(title);
        auto version = std::make_shared<const Exam>(std::move(next));
        step.after = version;
        // After the pop the step reference is not used again; the title change is still shown, but
        // no trim runs on this path.
        if (step.after->title == step.before->title) {
            // Typed and typed away again: nothing is left to undo.
            steps_.pop_back();
            --done_;
        }
        show(std::move(version), {{Kind::TitleChanged, 0}});
        return;
    }
    // A new step keeps the burst so that later keys of the same typing can extend it.
    Exam next = *current_;
    next.title = std::move(title);
    commit("Rename exam", std::move(next), {{Kind::TitleChanged, 0}}, burst);
}

bool ExamDocument::insertQuestion(std::size_t index, Question question) {
    // Index equal to the count is accepted and appends.
    if (index > current_->questions.size()) {
        return false;
    }
    Exam next = *current_;
    next.questions.insert(index, std::move(question));
    commit("Add question", std::move(next), {{Kind::QuestionInserted, index}});
    return true;
}

bool ExamDocument::replaceQuestion(std::size_t index, Question question) {
    if (index >= current_->questions.size()) {
        return false;
    }
    Exam next = *current_;
    next.questions.set(index, std::move(question));
    commit("Edit question", std::move(next), {{Kind::QuestionReplaced, index}});
    return true;
}

bool ExamDocument::removeQuestion(std::size_t index) {
    if (index >= current_->questions.size()) {
        return false;
    }
    Exam next = *current_;
    next.questions.erase(index);
    commit("Delete question", std::move(next), {{Kind::QuestionRemoved, index}});
    return true;
}

std::size_t ExamDocument::removeQuestions(std::vector<std::size_t> indexes) {
    const std::size_t count = current_->questions.size();
    // Sort, drop repeats, then cut everything from the first index at or past the count. With 5
    // questions, {4, 1, 4, 9} becomes {1, 4}.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    indexes.erase(std::lower_bound(indexes.begin(), indexes.end(), count), indexes.end());
    if (indexes.empty()) {
        return 0;
    }
    // One index goes through removeQuestion so listeners get a QuestionRemoved change instead of
    // ExamReplaced.
    if (indexes.size() == 1) {
        removeQuestion(indexes.front());
        return 1;
    }
    // Only the removed questions are charged, measured before the erase; the rest stay shared with
    // the new version.
    std::size_t cost = 0;
    for (const std::size_t index : indexes) {
        cost += approximateBytes(current_->questions[index]);
    }
    Exam next = *current_;
    next.questions.erase(indexes);
    // The pages read the list anew rather than follow many single removals.
    commit("Delete questions", std::move(next), {{Kind::ExamReplaced, 0}}, 0, cost);
    return indexes.size();
}

bool ExamDocument::moveQuestion(std::size_t from, std::size_t to) {
    const std::size_t count = current_->questions.size();
    // A move onto its own place is refused so that no empty step is recorded.
    if (from >= count || to >= count || from == to) {
        return false;
    }
    Exam next = *current_;
    next.questions.move(from, to);
    // The change carries the new place in index and the old one in from, as the header's
    // convention requires.
    commit("Move question", std::move(next), {{Kind::QuestionMoved, to, from}}, 0,
           sizeof(ExamChange));
    return true;
}

void ExamDocument::changeSettings(const ExamSettings& settings) {
    // No step when the settings read from the current exam already equal the new ones.
    if (ExamSettings::of(*current_) == settings) {
        return;
    }
    Exam next = *current_;
    settings.applyTo(next);
    commit("Change settings", std::move(next), {{Kind::SettingsChanged, 0}});
}

bool ExamDocument::mergeImport(ImportResult&& result) {
    // The merge works on a copy, which shares every question, so a failure
    // half-way leaves the current exam as it was.
    Exam next = *current_;
    // Qualified to reach the free function rather than this member. A value in its result means
    // the exam was replaced.
    const bool replaced = orvanta::mergeImport(next, std::move(result)).has_value();
    // An appended bank shares every question it did not add: only those count.
    std::optional<std::size_t> cost;
    // A replacement leaves cost unset, so commit charges both whole question lists as an
    // ExamReplaced change.
    if (!replaced) {
        cost = 0;
        const QuestionList& questions = next.questions;
        for (std::size_t i = current_->questions.size(); i < questions.size(); ++i) {
            *cost += approximateBytes(questions[i]);
        }
    }
    commit(replaced ? "Import exam" : "Import questions", std::move(next),
           {{Kind::ExamReplaced, 0}}, 0, cost);
    return replaced;
}

std::size_t ExamDocument::appendRepaired(const ImportReport& report) {
    Exam next = *current_;
    const std::size_t added = appendRepairedQuestions(next, report);
    // Nothing added makes no step.
    if (added > 0) {
        commit("Repair and import", std::move(next), {{Kind::ExamReplaced, 0}});
    }
    return added;
}

// Clears the history and shows the loaded exam without making a step.
void ExamDocument::load(Exam exam) {
    steps_.clear();
    done_ = 0;
    show(std::make_shared<const Exam>(std::move(exam)), {{Kind::ExamReplaced, 0}});
}

void ExamDocument::picturesEmbedded(const EmbeddedPictures& pictures) {
    if (pictures.empty()) {
        return;
    }
    Exam next = *current_;
    applyEmbeddedPictures(next, pictures);
    // Makes no step, so undo and redo go on showing the versions the steps hold.
    show(std::make_shared<const Exam>(std::move(next)), {{Kind::ExamReplaced, 0}});
}

std::string ExamDocument::undoText() const {
    // The last done step sits at done_ - 1; the next one to redo sits at done_.
    return canUndo() ? steps_[done_ - 1].label : std::string();
}

std::string ExamDocument::redoText() const {
    return canRedo() ? steps_[done_].label : std::string();
}

bool ExamDocument::undo() {
    if (!canUndo()) {
        return false;
    }
    // done_ is decremented before indexing, so this is the last done step. Its changes are
    // inverted and taken in reverse, so listeners unwind a multi-change step from its last change
    // back.
    const Step& step = steps_[--done_];
    std::vector<ExamChange> changes;
    std::transform(step.changes.rbegin(), step.changes.rend(), std::back_inserter(changes),
                   inverse);
    show(step.before, changes);
    return true;
}

bool ExamDocument::redo() {
    if (!canRedo()) {
        return false;
    }
    // Indexes before incrementing: the first step not yet done.
    const Step& step = steps_[done_++];
    show(step.after, step.changes);
    return true;
}

ExamDocument::StepId ExamDocument::lastStep() const {
    // Step ids start at 1, so 0 means there is nothing to undo.
    return canUndo() ? steps_[done_ - 1].id : 0;
}

// Only the done part is searched. With ids 1 to 5 all done, undoThrough(3) finds position 2 and
// undoes three times, leaving done_ at 2. Each undo notifies listeners separately.
bool ExamDocument::undoThrough(StepId step) {
    const auto found =
        std::find_if(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(done_),
                     [step](const Step& s) { return s.id == step; });
    if (step == 0 || found == steps_.begin() + static_cast<std::ptrdiff_t>(done_)) {
        return false;
    }
    const auto position = static_cast<std::size_t>(found - steps_.begin());
    while (done_ > position) {
        undo();
    }
    return true;
}

void ExamDocument::setHistoryBudget(std::size_t bytes) {
    // Lowering the budget trims at once.
    budget_ = bytes;
    trimHistory();
}

int ExamDocument::subscribe(Listener listener) {
    // Tokens start at 1 and only grow, so a token is never reused.
    const int token = nextListener_++;
    listeners_.emplace(token, std::move(listener));
    return token;
}

void ExamDocument::unsubscribe(int token) {
    listeners_.erase(token);
}

void ExamDocument::commit(std::string label, Exam next, std::vector<ExamChange> changes, int burst,
                          std::optional<std::size_t> cost) {
    Step step;
    step.id = nextStep_++;
    step.label = std::move(label);
    step.before = current_;
    step.after = std::make_shared<const Exam>(std::move(next));
    // Copied, not moved: changes is still needed for show after the step is moved into the deque.
    step.changes = changes;
    step.burst = burst;
    // The questions this step alone may keep alive: those it put in or took out.
    step.cost = cost.value_or(0);
    // Given a cost, the loop walks an empty vector and the cost stands as given. Title and
    // settings changes charge the Exam struct and the before version's title, description and
    // question range.
    for (const ExamChange& change : cost ? std::vector<ExamChange>{} : changes) {
        switch (change.kind) {
        case Kind::QuestionInserted:
            step.cost += approximateBytes(step.after->questions[change.index]);
            break;
        case Kind::QuestionRemoved:
            step.cost += approximateBytes(step.before->questions[change.index]);
            break;
        case Kind::QuestionReplaced:
            step.cost += approximateBytes(step.before->questions[change.index]) +
                         approximateBytes(step.after->questions[change.index]);
            break;
        case Kind::ExamReplaced:
            step.cost +=
                approximateBytes(step.before->questions) + approximateBytes(step.after->questions);
            break;
        case Kind::QuestionMoved:
            step.cost += sizeof(ExamChange);
            break;
        case Kind::TitleChanged:
        case Kind::SettingsChanged:
            step.cost += sizeof(Exam) + step.before->title.size() +
                         step.before->description.size() + step.before->questionRange.size();
            break;
        }
    }
    // A new step ends what could be redone.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    // The version is taken before the step is moved away, since show needs it after the trim.
    ExamSnapshot version = step.after;
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    trimHistory();
    show(std::move(version), changes);
}

void ExamDocument::show(ExamSnapshot version, const std::vector<ExamChange>& changes) {
    current_ = std::move(version);
    // A listener may subscribe or unsubscribe others while it is told.
    const std::map<int, Listener> listeners = listeners_;
    for (const ExamChange& change : changes) {
        for (const auto& [token, listener] : listeners) {
            if (listeners_.count(token) != 0) {
                listener(change);
            }
        }
    }
}

// The newest step always stays, however big: it is what the notice of an
// import offers to undo.
void ExamDocument::trimHistory() {
    // The total is reckoned afresh on each trim; the current exam itself is not counted.
    std::size_t total = 0;
    for (const Step& step : steps_) {
        total += step.cost;
    }
    // The oldest undo steps go first; with nothing left to undo, the last redo
    // steps do, so that the steps that stay still follow one another.
    while (steps_.size() > 1 && total > budget_) {
        // With costs [60, 50, 30], all done and a budget of 100, the total 140 drops the 60 step,
        // leaving 80 and done_ at 2.
        if (done_ > 0) {
            total -= steps_.front().cost;
            steps_.pop_front();
            --done_;
        } else {
            total -= steps_.back().cost;
            steps_.pop_back();
        }
    }
}

} // namespace orvanta
