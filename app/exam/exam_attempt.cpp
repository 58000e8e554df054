/*
 * Runs one exam attempt from start to graded result. start or startWith fixes order_, the list of
 * exam question indices taken in turn. Answers, drag answers, flags and current_ are then kept by
 * position in that list, not by question index. Time comes from clock_ and is stretched by the
 * extra-time percent, and tick submits once time is up. state and resume carry the attempt through
 * an AttemptState checked by attemptStateFits; submit grades each position into a ResultRecord and
 * clears the attempt.
 */
#include "app/exam/exam_attempt.h"

#include "app/dragdrop/drag_drop_regions.h"
#include "app/model/detail_entry.h"
#include "app/text/json_value.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

namespace orvanta {

namespace {

// Adapts a RandomBits source to the standard generator interface for std::shuffle.
struct BitsGenerator {
    using result_type = std::uint64_t;
    // Borrowed; the RandomBits it points at must outlive the shuffle, as the local in start does.
    RandomBits* bits;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT64_MAX; }
    result_type operator()() { return (*bits)(); }
};

// Splits at each separator and keeps empty parts: "1,,2" gives "1", "" and "2", and a text without
// a separator gives itself.
std::vector<std::string_view> splitAt(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

RandomFactory freshlySeededRandom() {
    return [] {
        std::random_device device;
        // The seed joins two draws of the device into one 64-bit value. The engine sits in a
        // shared_ptr so every copy of the returned callable draws from the same engine, and each
        // call of the factory seeds a new one.
        auto engine = std::make_shared<std::mt19937_64>(
            (static_cast<std::uint64_t>(device()) << 32) ^ device());
        return RandomBits([engine] { return (*engine)(); });
    };
}

std::optional<std::vector<std::size_t>> parseQuestionRange(std::string_view range,
                                                           std::size_t count) {
    // An exam without questions gives an empty order, and a blank range gives every question in
    // exam order.
    if (count < 1) {
        return std::vector<std::size_t>{};
    }
    std::vector<std::size_t> all(count);
    for (std::size_t i = 0; i < count; ++i) {
        all[i] = i;
    }
    const std::string_view trimmed = text::trimView(range);
    if (trimmed.empty()) {
        return all;
    }
    std::vector<std::size_t> result;
    std::vector<bool> taken(count, false);
    const auto add = [&](std::int64_t number) {
        // Numbers outside 1..count are skipped, not refused, and a repeated number keeps its first
        // place. Over five questions, "3, 1-2, 3" gives indices 2, 0, 1.
        if (number >= 1 && static_cast<std::uint64_t>(number) <= count && !taken[number - 1]) {
            taken[number - 1] = true;
            result.push_back(static_cast<std::size_t>(number - 1));
        }
    };
    for (std::string_view part : splitAt(trimmed, ',')) {
        part = text::trimView(part);
        if (part.find('-') == std::string_view::npos) {
            const auto n = text::parseWholeNumber(part);
            if (!n) {
                // A part that is not a whole number makes the whole range unreadable.
                return std::nullopt;
            }
            add(*n);
            continue;
        }
        // A reversed pair such as 5-3 is taken as 3-5 by the min and max below.
        const auto pieces = splitAt(part, '-');
        const auto a = text::parseWholeNumber(pieces[0]);
        const auto b = text::parseWholeNumber(pieces[1]);
        if (!a || !b) {
            return std::nullopt;
        }
        // Only the numbers that can name a question are visited, so a range
        // such as 1-999999999 costs no more than the exam's size.
        const std::int64_t from = std::max<std::int64_t>(std::min(*a, *b), 1);
        const std::int64_t to =
            std::min<std::int64_t>(std::max(*a, *b), static_cast<std::int64_t>(count));
        for (std::int64_t j = from; j <= to; ++j) {
            add(j);
        }
    }
    // When no part named a question, for example "7" over five questions, every question is taken.
    if (result.empty()) {
        return all;
    }
    return result;
}

std::string human(std::chrono::microseconds duration) {
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    // The sign is dropped, and hours appear only when there are any: 65 seconds gives "1:05", and
    // 3725 gives "1:02:05".
    const std::int64_t s = total < 0 ? -total : total;
    const std::int64_t h = s / 3600;
    const std::int64_t m = (s % 3600) / 60;
    const std::int64_t sec = s % 60;
    char buffer[48];
    if (h == 0) {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(m),
                      static_cast<long long>(sec));
    } else {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(sec));
    }
    return buffer;
}

// Labels are trimmed and upper-cased and blanks are dropped, so " b" and "B" match when grading.
std::set<std::string> normalisedAnswers(const std::vector<std::string>& texts) {
    std::set<std::string> result;
    for (const std::string& t : texts) {
        std::string label = text::toUpper(text::trimView(t));
        if (!label.empty()) {
            result.insert(std::move(label));
        }
    }
    return result;
}

std::set<std::string> normalisedAnswers(const std::set<std::string>& texts) {
    return normalisedAnswers(std::vector<std::string>(texts.begin(), texts.end()));
}

// Pairs whose key or value is blank after trimming are dropped. Keys that become equal after
// upper-casing keep the value met last in the map's order.
LabelMap normalisedMapping(const LabelMap& map) {
    LabelMap result;
    for (const auto& [key, value] : map) {
        std::string k = text::toUpper(text::trimView(key));
        std::string v = text::toUpper(text::trimView(value));
        if (!k.empty() && !v.empty()) {
            result[std::move(k)] = std::move(v);
        }
    }
    return result;
}

namespace {

// The regions that have a name, by label in the form the entry's maps hold (trimmed,
// upper-cased). As every lookup by label takes the first region with it, a later
// region with the same label names nothing.
LabelMap regionNamesByLabel(const std::vector<Json>& items) {
    LabelMap names;
    std::set<std::string> seen;
    for (const Json& item : items) {
        std::string label = text::toUpper(text::trimView(dragdrop::label(item)));
        if (label.empty() || !seen.insert(label).second) {
            continue;
        }
        std::string name = dragdrop::regionName(item);
        if (!name.empty()) {
            names[label] = std::move(name);
        }
    }
    return names;
}

} // namespace

std::string localTimestamp(TimePoint time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

namespace {

// Both maps are sorted by position: one walk counts the positions in either.
std::size_t countAnswered(const std::map<std::size_t, std::set<std::string>>& answers,
                          const std::map<std::size_t, LabelMap>& dragAnswers) {
    std::size_t count = 0;
    auto a = answers.begin();
    auto d = dragAnswers.begin();
    while (a != answers.end() || d != dragAnswers.end()) {
        // Each step advances whichever side has the smaller position, or both when they are equal,
        // and counts one position. Answers at 0 and 2 with drag answers at 2 and 3 give 3.
        if (d == dragAnswers.end() || (a != answers.end() && a->first < d->first)) {
            ++a;
        } else if (a == answers.end() || d->first < a->first) {
            ++d;
        } else {
            ++a;
            ++d;
        }
        ++count;
    }
    return count;
}

} // namespace

std::size_t AttemptState::answeredCount() const {
    return countAnswered(answers, dragAnswers);
}

bool attemptStateFits(const AttemptState& state, std::size_t questionCount) {
    const std::size_t positions = state.order.size();
    // An empty order, a current position past its end or a negative limit cannot be carried on. A
    // limit of 0 is allowed; timeLeft treats it as no limit.
    if (positions == 0 || state.current >= positions || state.timeLimitMinutes < 0) {
        return false;
    }
    std::vector<bool> taken(questionCount, false);
    for (const std::size_t index : state.order) {
        // The order must name each question at most once, and only questions the exam has.
        if (index >= questionCount || taken[index]) {
            return false;
        }
        taken[index] = true;
    }
    const auto inside = [positions](const auto& byPosition) {
        // Maps and sets are sorted, so only the last key needs checking against the number of
        // positions.
        return byPosition.empty() || byPosition.rbegin()->first < positions;
    };
    if (!inside(state.answers) || !inside(state.dragAnswers) ||
        (!state.flagged.empty() && *state.flagged.rbegin() >= positions)) {
        return false;
    }
    // The page never keeps an empty choice: it would count as answered.
    for (const auto& [position, labels] : state.answers) {
        if (labels.empty()) {
            return false;
        }
    }
    return true;
}

namespace {

// Extra time stays within what a login can be given; below 100 would take time away.
std::int64_t clampedPercent(std::int64_t percent) {
    return std::clamp<std::int64_t>(percent, 100, 400);
}

std::chrono::microseconds remainingOf(std::int64_t limitMinutes, std::int64_t extraTimePercent,
                                      TimePoint startedAt, TimePoint now) {
    // A minute in microseconds divides by 100, so the stretch is exact and, with the
    // longest limit, far from overflowing.
    const std::chrono::microseconds limit =
        std::chrono::minutes(std::min(limitMinutes, ExamAttempt::kLongestTimeLimitMinutes));
    // Dividing before multiplying keeps the result in whole microseconds. A 30-minute limit at 150
    // percent gives 45 minutes, less the time since startedAt, and goes below zero once that has
    // passed.
    return limit / 100 * clampedPercent(extraTimePercent) -
           std::chrono::duration_cast<std::chrono::microseconds>(now - startedAt);
}

} // namespace

std::optional<std::chrono::microseconds> timeLeft(const AttemptState& state, TimePoint now,
                                                  std::int64_t extraTimePercent) {
    // A limit of 0 or less means the attempt is untimed, so there is no time left to show.
    if (state.timeLimitMinutes <= 0) {
        return std::nullopt;
    }
    return remainingOf(state.timeLimitMinutes, extraTimePercent, state.startedAt, now);
}

std::int64_t timeWarningFor(std::chrono::microseconds left) {
    std::int64_t warning = 0;
    // Takes the last entry of kTimeWarningMinutes, in the array's own order, that is at least the
    // time left, or 0 when none is reached. With entries listed from longest to shortest, this is
    // the shortest threshold passed.
    for (const std::int64_t minutes : kTimeWarningMinutes) {
        if (left <= std::chrono::minutes(minutes)) {
            warning = minutes;
        }
    }
    return warning;
}

ExamAttempt::ExamAttempt(ExamSnapshot exam, std::string username, const Clock& clock,
                         RandomFactory random)
    : exam_(exam ? std::move(exam) : std::make_shared<const Exam>()),
      username_(std::move(username)), clock_(clock), random_(std::move(random)) {}

ExamAttempt::StartResult ExamAttempt::start(std::string_view candidateName) {
    if (exam_->questions.empty()) {
        return StartResult::NoQuestions;
    }
    // Checked after the questions, so an exam without questions reports NoQuestions even with a
    // blank name.
    if (text::trimView(candidateName).empty()) {
        return StartResult::NoCandidateName;
    }
    auto order = parseQuestionRange(exam_->questionRange, exam_->questions.size());
    if (!order) {
        return StartResult::UnreadableRange;
    }
    // Either flag shuffles the whole order the range chose, with a fresh RandomBits drawn from the
    // factory for each start.
    if (exam_->shuffleQuestions || exam_->randomQuestions) {
        RandomBits bits = random_();
        std::shuffle(order->begin(), order->end(), BitsGenerator{&bits});
    }
    return begin(candidateName, std::move(*order));
}

ExamAttempt::StartResult ExamAttempt::startWith(std::string_view candidateName,
                                                const std::vector<std::size_t>& questions) {
    std::vector<std::size_t> order;
    std::vector<bool> taken(exam_->questions.size(), false);
    for (const std::size_t index : questions) {
        // Indices the exam does not have and repeats are dropped, keeping the first place of each.
        // If none remains, the result is NoQuestions.
        if (index < taken.size() && !taken[index]) {
            taken[index] = true;
            order.push_back(index);
        }
    }
    if (order.empty()) {
        return StartResult::NoQuestions;
    }
    if (text::trimView(candidateName).empty()) {
        return StartResult::NoCandidateName;
    }
    return begin(candidateName, std::move(order));
}

ExamAttempt::StartResult ExamAttempt::begin(std::string_view candidateName,
                                            std::vector<std::size_t> order) {
    order_ = std::move(order);
    current_ = 0;
    answers_.clear();
    dragAnswers_.clear();
    flagged_.clear();
    showAnswer_ = false;
    imageExpanded_ = false;
    // The clock starts here, before resetWarnings, which reads the time left from startedAt_.
    startedAt_ = clock_.now();
    candidate_ = text::trim(candidateName);
    timeLimitMinutes_ = exam_->timeLimitMinutes;
    changed();
    resetWarnings();
    return StartResult::Started;
}

void ExamAttempt::setExtraTimePercent(std::int64_t percent) {
    extraTimePercent_ = clampedPercent(percent);
}

void ExamAttempt::resetWarnings() {
    // The current warning level is taken as already given, so a resumed attempt already inside a
    // threshold is not warned again for it. Only a lower threshold reached later warns.
    timeWarning_ = 0;
    showTime();
    warned_ = timeWarning_;
}

std::optional<std::int64_t> ExamAttempt::takeTimeWarning() {
    // A warning is handed out once per level and only as the level drops: none at 0, and none when
    // equal to or above the last one given.
    if (timeWarning_ == 0 || (warned_ != 0 && timeWarning_ >= warned_)) {
        return std::nullopt;
    }
    warned_ = timeWarning_;
    return timeWarning_;
}

bool ExamAttempt::resume(const AttemptState& state) {
    // Nothing is changed when the state does not fit this exam.
    if (!attemptStateFits(state, exam_->questions.size())) {
        return false;
    }
    candidate_ = state.candidate;
    startedAt_ = state.startedAt;
    timeLimitMinutes_ = state.timeLimitMinutes;
    order_ = state.order;
    current_ = state.current;
    answers_ = state.answers;
    dragAnswers_ = state.dragAnswers;
    flagged_ = state.flagged;
    showAnswer_ = false;
    imageExpanded_ = false;
    changed();
    resetWarnings();
    return true;
}

AttemptState ExamAttempt::state() const {
    // An attempt not yet started gives the clock's epoch as its start.
    return AttemptState{candidate_,        startedAt_.value_or(TimePoint{}),
                        timeLimitMinutes_, order_,
                        current_,          answers_,
                        dragAnswers_,      flagged_};
}

std::optional<ResultRecord> ExamAttempt::tick() {
    if (!startedAt_) {
        return std::nullopt;
    }
    // showTime refreshes the time text and warning level, and returns false once under a second is
    // left; that submits the attempt.
    if (!showTime()) {
        return submit();
    }
    return std::nullopt;
}

bool ExamAttempt::showTime() {
    const TimePoint now = clock_.now();
    // An untimed attempt shows the time since it started; a timed one shows what is left.
    std::chrono::microseconds shown =
        std::chrono::duration_cast<std::chrono::microseconds>(now - *startedAt_);
    if (timeLimitMinutes_ > 0) {
        const std::chrono::microseconds remaining =
            remainingOf(timeLimitMinutes_, extraTimePercent_, *startedAt_, now);
        // The cast truncates, so 0.9 seconds left already counts as none.
        if (std::chrono::duration_cast<std::chrono::seconds>(remaining).count() <= 0) {
            timeText_ = "0:00";
            return false;
        }
        shown = remaining;
        timeWarning_ = timeWarningFor(remaining);
    }
    timeText_ = human(shown);
    return true;
}

std::optional<ResultRecord> ExamAttempt::submit() {
    // With no attempt running there is no record, so a second submit after the first returns
    // nothing.
    if (order_.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    lines.reserve(order_.size());
    std::int64_t score = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Question& q = exam_->questions[order_[i]];
        DetailEntry entry;
        entry.number = static_cast<int>(i + 1);
        entry.type = q.typeText();
        entry.question = q.text;
        entry.explanation = q.explanation;
        // Drag-and-drop positions are graded on their label mappings, and count as wrong when the
        // question has no mapping to match.
        if (entry.isDragDrop()) {
            const auto found = dragAnswers_.find(i);
            entry.selectedMap =
                normalisedMapping(found != dragAnswers_.end() ? found->second : LabelMap{});
            entry.correctMap = normalisedMapping(q.mapping);
            entry.regionNames = {regionNamesByLabel(q.sources), regionNamesByLabel(q.targets)};
            entry.correct =
                !entry.correctMap.empty() && mapEquals(entry.selectedMap, entry.correctMap);
        } else {
            const auto found = answers_.find(i);
            const std::set<std::string> selected = found != answers_.end()
                                                       ? normalisedAnswers(found->second)
                                                       : std::set<std::string>{};
            const std::set<std::string> correct = normalisedAnswers(q.correct);
            // Other questions need exactly the set of correct labels: one missing or one extra
            // makes the answer wrong.
            entry.correct = selected == correct;
            entry.selected.assign(selected.begin(), selected.end());
            entry.correctLabels.assign(correct.begin(), correct.end());
            for (const Choice& c : q.choices) {
                entry.choices.push_back({c.label, c.text});
            }
        }
        if (entry.correct) {
            ++score;
        }
        lines.push_back(entry.toLine());
    }
    ResultRecord record;
    record.username = username_;
    record.examTitle = exam_->title;
    record.score = score;
    record.total = static_cast<std::int64_t>(order_.size());
    // total is at least 1 here, as order_ is not empty. Two of three gives 66.67, rounded to 67.
    record.percent = static_cast<std::int64_t>(
        std::round(static_cast<double>(score) / static_cast<double>(record.total) * 100.0));
    record.passed = record.percent >= exam_->passingScorePercent;
    record.timestamp = localTimestamp(clock_.now());
    record.details = joinDetailLines(lines);
    record.candidate = candidate_;
    // Numbers are reported from 1: flags by position in the attempt, and questionNumbers by the
    // question's place in the exam.
    for (const std::size_t position : flagged_) {
        record.flagged.push_back(static_cast<std::int64_t>(position + 1));
    }
    for (const std::size_t index : order_) {
        record.questionNumbers.push_back(static_cast<std::int64_t>(index + 1));
    }

    // The attempt is cleared after grading, which stops tick and further navigation.
    order_.clear();
    current_ = 0;
    timeText_ = "0:00";
    timeWarning_ = 0;
    startedAt_.reset();
    changed();
    return record;
}

void ExamAttempt::leaveQuestion() {
    showAnswer_ = false;
    imageExpanded_ = false;
}

std::optional<ResultRecord> ExamAttempt::nextQuestionOrSubmit() {
    if (order_.empty()) {
        return std::nullopt;
    }
    // On the last position this submits instead of moving on.
    if (current_ + 1 < order_.size()) {
        ++current_;
        changed();
        leaveQuestion();
        return std::nullopt;
    }
    return submit();
}

void ExamAttempt::previousQuestion() {
    if (current_ > 0) {
        --current_;
        changed();
        leaveQuestion();
    }
}

void ExamAttempt::toggleAnswer() {
    if (exam_->examMode) {
        return;
    }
    showAnswer_ = !showAnswer_;
}

const Question* ExamAttempt::currentQuestion() const {
    if (order_.empty() || current_ >= order_.size() ||
        order_[current_] >= exam_->questions.size()) {
        return nullptr;
    }
    return &exam_->questions[order_[current_]];
}

void ExamAttempt::chooseChoice(std::string_view rawLabel) {
    const Question* q = currentQuestion();
    if (q == nullptr) {
        return;
    }
    const std::string label = text::toUpper(rawLabel);
    // Choices are kept by position in the attempt with labels upper-cased, so "b" and "B" are one
    // choice.
    std::set<std::string>& chosen = answers_[current_];
    const bool wasChosen = chosen.count(label) != 0;
    // Single and true/false questions hold one label: choosing another replaces it, and choosing
    // the chosen one again leaves none.
    if (q->qtype == QuestionType::Single || q->qtype == QuestionType::TrueFalse) {
        chosen.clear();
    }
    if (wasChosen) {
        chosen.erase(label);
    } else {
        chosen.insert(label);
    }
    // An empty set is erased so the position no longer counts as answered and the state still
    // passes attemptStateFits.
    if (chosen.empty()) {
        answers_.erase(current_);
    }
    changed();
}

bool ExamAttempt::isChosen(std::string_view label) const {
    const auto found = answers_.find(current_);
    return found != answers_.end() && found->second.count(text::toUpper(label)) != 0;
}

void ExamAttempt::recordDragAnswer(LabelMap mapping) {
    if (order_.empty()) {
        return;
    }
    // The whole mapping is replaced; an empty one is kept as well and marks the position answered.
    dragAnswers_[current_] = std::move(mapping);
    changed();
}

LabelMap ExamAttempt::currentDragAnswer() const {
    const auto found = dragAnswers_.find(current_);
    return found != dragAnswers_.end() ? found->second : LabelMap{};
}

void ExamAttempt::setFlagged(bool flagged) {
    // changed is called only when the set of flags really changed.
    const bool moved = flagged ? flagged_.insert(current_).second : flagged_.erase(current_) != 0;
    if (moved) {
        changed();
    }
}

void ExamAttempt::goTo(std::size_t position) {
    // Positions past the end, and the current one, are ignored.
    if (position >= order_.size() || position == current_) {
        return;
    }
    current_ = position;
    changed();
    leaveQuestion();
}

bool ExamAttempt::isAnswered(std::size_t position) const {
    return answers_.count(position) != 0 || dragAnswers_.count(position) != 0;
}

void ExamAttempt::toggleImageExpanded() {
    imageExpanded_ = !imageExpanded_;
}

std::size_t ExamAttempt::answeredCount() const {
    return countAnswered(answers_, dragAnswers_);
}

void ExamAttempt::resetExam() {
    // Only practice attempts can start over. The answers and flags go, the clock restarts from
    // now, and the order is kept.
    if (exam_->examMode || order_.empty()) {
        return;
    }
    current_ = 0;
    answers_.clear();
    dragAnswers_.clear();
    flagged_.clear();
    leaveQuestion();
    startedAt_ = clock_.now();
    changed();
    resetWarnings();
    timeText_ = "0:00";
}

void ExamAttempt::exitExam() {
    // Drops the attempt without grading it.
    order_.clear();
    current_ = 0;
    timeText_ = "0:00";
    timeWarning_ = 0;
    startedAt_.reset();
    leaveQuestion();
    changed();
}

} // namespace orvanta
