#include "app/exam/exam_attempt.h"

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
    RandomBits* bits;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT64_MAX; }
    result_type operator()() { return (*bits)(); }
};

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
        auto engine = std::make_shared<std::mt19937_64>(
            (static_cast<std::uint64_t>(device()) << 32) ^ device());
        return RandomBits([engine] { return (*engine)(); });
    };
}

std::optional<std::vector<std::size_t>> parseQuestionRange(std::string_view range,
                                                           std::size_t count) {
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
                return std::nullopt;
            }
            add(*n);
            continue;
        }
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
    if (result.empty()) {
        return all;
    }
    return result;
}

std::string human(std::chrono::microseconds duration) {
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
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

ExamAttempt::ExamAttempt(const Exam& exam, std::string username, const Clock& clock,
                         RandomFactory random)
    : exam_(exam), username_(std::move(username)), clock_(clock), random_(std::move(random)) {}

ExamAttempt::StartResult ExamAttempt::start(std::string_view candidateName) {
    if (exam_.questions.empty()) {
        return StartResult::NoQuestions;
    }
    if (text::trimView(candidateName).empty()) {
        return StartResult::NoCandidateName;
    }
    auto order = parseQuestionRange(exam_.questionRange, exam_.questions.size());
    if (!order) {
        return StartResult::UnreadableRange;
    }
    if (exam_.shuffleQuestions || exam_.randomQuestions) {
        RandomBits bits = random_();
        std::shuffle(order->begin(), order->end(), BitsGenerator{&bits});
    }
    order_ = std::move(*order);
    current_ = 0;
    answers_.clear();
    dragAnswers_.clear();
    flagged_.clear();
    showAnswer_ = false;
    imageExpanded_ = false;
    startedAt_ = clock_.now();
    tick();
    return StartResult::Started;
}

std::optional<ResultRecord> ExamAttempt::tick() {
    if (!startedAt_) {
        return std::nullopt;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(clock_.now() - *startedAt_);
    std::chrono::microseconds shown = elapsed;
    if (exam_.timeLimitMinutes > 0) {
        const std::chrono::microseconds remaining =
            std::chrono::minutes(std::min(exam_.timeLimitMinutes, kLongestTimeLimitMinutes)) -
            elapsed;
        if (std::chrono::duration_cast<std::chrono::seconds>(remaining).count() <= 0) {
            return submit();
        }
        shown = remaining;
    }
    timeText_ = human(shown);
    return std::nullopt;
}

std::optional<ResultRecord> ExamAttempt::submit() {
    if (order_.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    lines.reserve(order_.size());
    std::int64_t score = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Question& q = exam_.questions[order_[i]];
        DetailEntry entry;
        entry.number = static_cast<int>(i + 1);
        entry.type = q.qtype;
        entry.question = q.text;
        entry.explanation = q.explanation;
        if (entry.isDragDrop()) {
            const auto found = dragAnswers_.find(i);
            entry.selectedMap =
                normalisedMapping(found != dragAnswers_.end() ? found->second : LabelMap{});
            entry.correctMap = normalisedMapping(q.mapping);
            entry.correct =
                !entry.correctMap.empty() && mapEquals(entry.selectedMap, entry.correctMap);
        } else {
            const auto found = answers_.find(i);
            const std::set<std::string> selected = found != answers_.end()
                                                       ? normalisedAnswers(found->second)
                                                       : std::set<std::string>{};
            const std::set<std::string> correct = normalisedAnswers(q.correct);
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
    record.examTitle = exam_.title;
    record.score = score;
    record.total = static_cast<std::int64_t>(order_.size());
    record.percent = static_cast<std::int64_t>(
        std::round(static_cast<double>(score) / static_cast<double>(record.total) * 100.0));
    record.passed = record.percent >= exam_.passingScorePercent;
    record.timestamp = localTimestamp(clock_.now());
    record.details = joinDetailLines(lines);

    order_.clear();
    current_ = 0;
    timeText_ = "0:00";
    startedAt_.reset();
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
    if (current_ + 1 < order_.size()) {
        ++current_;
        leaveQuestion();
        return std::nullopt;
    }
    return submit();
}

void ExamAttempt::previousQuestion() {
    if (current_ > 0) {
        --current_;
        leaveQuestion();
    }
}

void ExamAttempt::toggleAnswer() {
    showAnswer_ = !showAnswer_;
}

const Question* ExamAttempt::currentQuestion() const {
    if (order_.empty() || current_ >= order_.size() || order_[current_] >= exam_.questions.size()) {
        return nullptr;
    }
    return &exam_.questions[order_[current_]];
}

void ExamAttempt::chooseChoice(std::string_view rawLabel) {
    const Question* q = currentQuestion();
    if (q == nullptr) {
        return;
    }
    const std::string label = text::toUpper(rawLabel);
    std::set<std::string>& chosen = answers_[current_];
    const bool wasChosen = chosen.count(label) != 0;
    if (q->qtype == "single" || q->qtype == "truefalse") {
        chosen.clear();
    }
    if (wasChosen) {
        chosen.erase(label);
    } else {
        chosen.insert(label);
    }
    if (chosen.empty()) {
        answers_.erase(current_);
    }
}

bool ExamAttempt::isChosen(std::string_view label) const {
    const auto found = answers_.find(current_);
    return found != answers_.end() && found->second.count(text::toUpper(label)) != 0;
}

void ExamAttempt::recordDragAnswer(LabelMap mapping) {
    if (order_.empty()) {
        return;
    }
    dragAnswers_[current_] = std::move(mapping);
}

LabelMap ExamAttempt::currentDragAnswer() const {
    const auto found = dragAnswers_.find(current_);
    return found != dragAnswers_.end() ? found->second : LabelMap{};
}

void ExamAttempt::setFlagged(bool flagged) {
    if (flagged) {
        flagged_.insert(current_);
    } else {
        flagged_.erase(current_);
    }
}

void ExamAttempt::toggleImageExpanded() {
    imageExpanded_ = !imageExpanded_;
}

std::size_t ExamAttempt::answeredCount() const {
    std::set<std::size_t> positions;
    for (const auto& entry : answers_) {
        positions.insert(entry.first);
    }
    for (const auto& entry : dragAnswers_) {
        positions.insert(entry.first);
    }
    return positions.size();
}

void ExamAttempt::resetExam() {
    current_ = 0;
    answers_.clear();
    dragAnswers_.clear();
    flagged_.clear();
    leaveQuestion();
    startedAt_ = clock_.now();
    timeText_ = "0:00";
}

void ExamAttempt::exitExam() {
    order_.clear();
    current_ = 0;
    timeText_ = "0:00";
    startedAt_.reset();
    leaveQuestion();
}

} // namespace orvanta
