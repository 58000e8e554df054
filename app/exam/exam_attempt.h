#pragma once

#include "app/model/exam.h"
#include "app/model/label_map.h"
#include "app/model/result_record.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

using TimePoint = std::chrono::system_clock::time_point;

// Where an attempt reads the time; tests set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// Produces a fresh source of random bits for each shuffle; tests make it repeatable.
using RandomBits = std::function<std::uint64_t()>;
using RandomFactory = std::function<RandomBits()>;
RandomFactory freshlySeededRandom();

// 0-based question indexes of an attempt, in order of first mention; nothing when
// a part of the range is not a whole number.
std::optional<std::vector<std::size_t>> parseQuestionRange(std::string_view range,
                                                           std::size_t count);
// Clock text: "m:ss" below an hour, "h:mm:ss" from one on.
std::string human(std::chrono::microseconds duration);
std::set<std::string> normalisedAnswers(const std::vector<std::string>& texts);
std::set<std::string> normalisedAnswers(const std::set<std::string>& texts);
LabelMap normalisedMapping(const LabelMap& map);
// "yyyy-MM-dd HH:mm:ss" in local time.
std::string localTimestamp(TimePoint time);

// What a running attempt has done so far: everything needed to carry it on
// exactly where it was, and nothing the exam itself holds. Positions are places
// in `order`; `order` holds indexes into the exam's questions.
struct AttemptState {
    std::string candidate;
    TimePoint startedAt;
    std::int64_t timeLimitMinutes = 0;
    std::vector<std::size_t> order;
    std::size_t current = 0;
    std::map<std::size_t, std::set<std::string>> answers;
    std::map<std::size_t, LabelMap> dragAnswers;
    std::set<std::size_t> flagged;

    // Positions with an answer; an empty drag-and-drop mapping counts.
    std::size_t answeredCount() const;
    bool operator==(const AttemptState&) const = default;
};

// True when the state can run on an exam of `questionCount` questions: a
// non-empty order of distinct questions, and every position inside it.
bool attemptStateFits(const AttemptState& state, std::size_t questionCount);

// The time left of a limited attempt at `now`, counted from its start on the
// wall clock (time the program was closed counts); nothing without a limit.
// `extraTimePercent` stretches the limit (125 gives a quarter more).
std::optional<std::chrono::microseconds> timeLeft(const AttemptState& state, TimePoint now,
                                                  std::int64_t extraTimePercent = 100);

// The minutes left at which the candidate is warned, largest first.
inline constexpr std::int64_t kTimeWarningMinutes[] = {10, 5, 1};
// The warning a clock showing `left` is under: the smallest of kTimeWarningMinutes
// that `left` does not exceed, or 0 above them all.
std::int64_t timeWarningFor(std::chrono::microseconds left);

// The logic of one exam page: which questions an attempt uses, the answers, the
// clock and the scoring. It reads the exam, never changes it, and owns no timer:
// the page runs a one-second timer while isRunning() and calls tick().
class ExamAttempt {
public:
    static constexpr const char* kEnterCandidateNameNotice = "Enter candidate name first";
    // The longest time limit the clock counts down from, about 1,900 years. A
    // longer limit (the field holds up to 2^63 - 1 minutes) cannot end while
    // anyone waits, and in microseconds it would overflow, so it counts as this.
    static constexpr std::int64_t kLongestTimeLimitMinutes = 1'000'000'000;

    enum class StartResult {
        Started,
        NoQuestions,     // nothing happens, no notice
        NoCandidateName, // the page shows kEnterCandidateNameNotice
        UnreadableRange, // nothing happens, no notice
    };

    // The attempt keeps this version of the exam for as long as it lives, so it
    // always scores the questions it showed, whatever the exam becomes meanwhile.
    ExamAttempt(ExamSnapshot exam, std::string username, const Clock& clock,
                RandomFactory random = freshlySeededRandom());

    StartResult start(std::string_view candidateName);
    // An attempt of exactly these questions (indexes into the exam), in this order,
    // whatever the exam's range and shuffling say; to practise the ones an earlier
    // attempt got wrong or flagged. Indexes outside the exam, and repeats, are left
    // out; NoQuestions when none remains.
    StartResult startWith(std::string_view candidateName,
                          const std::vector<std::size_t>& questions);
    // Stretches the time limit of the attempts started or resumed from now on;
    // 100 is the exam's own limit, 150 half as long again.
    void setExtraTimePercent(std::int64_t percent);
    std::int64_t extraTimePercent() const { return extraTimePercent_; }
    // Carries on an interrupted attempt from its state; false, and nothing
    // changes, when the state does not fit the exam. The clock is not checked
    // here: a tick() right after ends an attempt whose time ran out meanwhile.
    bool resume(const AttemptState& state);
    // One clock step; gives the record when the time limit ended the attempt.
    std::optional<ResultRecord> tick();
    // Scores the running attempt; nothing when no attempt is running.
    std::optional<ResultRecord> submit();
    std::optional<ResultRecord> nextQuestionOrSubmit();
    void previousQuestion();
    void toggleAnswer();
    void chooseChoice(std::string_view label);
    void recordDragAnswer(LabelMap mapping);
    void setFlagged(bool flagged);
    // Moves to a position of the attempt (the review palette); nothing outside it.
    void goTo(std::size_t position);
    void toggleImageExpanded();
    void resetExam();
    void exitExam();

    bool isRunning() const { return !order_.empty(); }
    const ExamSnapshot& exam() const { return exam_; }
    // The running attempt's state, for keeping it on disk.
    AttemptState state() const;
    // Grows with every change of what state() holds.
    std::uint64_t revision() const { return revision_; }
    // The trimmed name the attempt was started with.
    const std::string& candidate() const { return candidate_; }
    const std::vector<std::size_t>& order() const { return order_; }
    std::size_t current() const { return current_; }
    // The question on screen, or nullptr when no attempt is running.
    const Question* currentQuestion() const;
    const std::map<std::size_t, std::set<std::string>>& answers() const { return answers_; }
    const std::map<std::size_t, LabelMap>& dragAnswers() const { return dragAnswers_; }
    // The mapping the canvas shows for the current question.
    LabelMap currentDragAnswer() const;
    bool isChosen(std::string_view label) const;
    bool isFlagged() const { return flagged_.count(current_) != 0; }
    const std::set<std::size_t>& flagged() const { return flagged_; }
    std::size_t answeredCount() const;
    const std::string& timeText() const { return timeText_; }
    bool showAnswer() const { return showAnswer_; }
    bool imageExpanded() const { return imageExpanded_; }
    // In exam mode the answer is never shown and the attempt cannot be restarted.
    bool examMode() const { return exam_->examMode; }
    bool isAnswered(std::size_t position) const;
    // The time warning the clock is under now (10, 5 or 1), or 0.
    std::int64_t timeWarning() const { return timeWarning_; }
    // A warning reached since the last call, once each; nothing otherwise. An
    // attempt whose limit starts below a warning is not warned of it.
    std::optional<std::int64_t> takeTimeWarning();
    const std::optional<TimePoint>& startedAt() const { return startedAt_; }

private:
    void leaveQuestion();
    void changed() { ++revision_; }
    // Brings the clock text up to date; false when the time limit has run out.
    bool showTime();
    StartResult begin(std::string_view candidateName, std::vector<std::size_t> order);
    void resetWarnings();

    ExamSnapshot exam_;
    std::string username_;
    const Clock& clock_;
    RandomFactory random_;

    std::vector<std::size_t> order_;
    std::size_t current_ = 0;
    std::map<std::size_t, std::set<std::string>> answers_;
    std::map<std::size_t, LabelMap> dragAnswers_;
    std::set<std::size_t> flagged_;
    std::optional<TimePoint> startedAt_;
    std::string candidate_;
    std::int64_t timeLimitMinutes_ = 0;
    std::int64_t extraTimePercent_ = 100;
    std::int64_t timeWarning_ = 0;
    std::int64_t warned_ = 0;
    std::uint64_t revision_ = 0;
    std::string timeText_ = "0:00";
    bool showAnswer_ = false;
    bool imageExpanded_ = false;
};

} // namespace orvanta
