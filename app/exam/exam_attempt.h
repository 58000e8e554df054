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

    ExamAttempt(const Exam& exam, std::string username, const Clock& clock,
                RandomFactory random = freshlySeededRandom());

    StartResult start(std::string_view candidateName);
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
    void toggleImageExpanded();
    void resetExam();
    void exitExam();

    bool isRunning() const { return !order_.empty(); }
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
    const std::optional<TimePoint>& startedAt() const { return startedAt_; }

private:
    void leaveQuestion();

    const Exam& exam_;
    std::string username_;
    const Clock& clock_;
    RandomFactory random_;

    std::vector<std::size_t> order_;
    std::size_t current_ = 0;
    std::map<std::size_t, std::set<std::string>> answers_;
    std::map<std::size_t, LabelMap> dragAnswers_;
    std::set<std::size_t> flagged_;
    std::optional<TimePoint> startedAt_;
    std::string timeText_ = "0:00";
    bool showAnswer_ = false;
    bool imageExpanded_ = false;
};

} // namespace orvanta
