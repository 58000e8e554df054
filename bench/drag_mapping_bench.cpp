// Drag-and-drop mappings of many entries: reading an .exam that holds one,
// scoring an answer to it (normalising and comparing both mappings, writing the
// result line) and turning the question into JSON. A crafted file can hold any
// number of entries, so the time must grow with the size, not its square: the
// sizes show which.

#include "app/exam/exam_attempt.h"
#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/text/json_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace orvanta;

// Source numbers in a shuffled order, so the insertion order is no sorted one.
std::vector<std::size_t> shuffledNumbers(std::size_t entries) {
    std::vector<std::size_t> numbers(entries);
    std::iota(numbers.begin(), numbers.end(), std::size_t{0});
    std::mt19937_64 random(7);
    std::shuffle(numbers.begin(), numbers.end(), random);
    return numbers;
}

// An .exam with one drag-and-drop question whose mapping has `entries` pairs,
// written as text so that making it costs nothing of what is measured.
std::string examWithMapping(std::size_t entries) {
    std::string out = R"({"title":"Drag","time_limit_minutes":0,"questions":[)"
                      R"({"qtype":"dragdrop","text":"Match them","mapping":{)";
    bool first = true;
    for (const std::size_t n : shuffledNumbers(entries)) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        out += "\"source " + std::to_string(n) + "\":\"target " + std::to_string(n % 977) + "\"";
    }
    out += "}}]}";
    return out;
}

class FixedClock final : public Clock {
public:
    TimePoint now() const override { return TimePoint{}; }
};

void BM_ReadExamWithBigMapping(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    const std::string text = examWithMapping(entries);
    for (auto _ : state) {
        Exam exam = parseExamDocument(text);
        benchmark::DoNotOptimize(&exam.questions);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_ScoreBigMapping(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    const Exam exam = parseExamDocument(examWithMapping(entries));
    // The right answer as a canvas would give it: its own order, lower case,
    // spaces around, so normalising and comparing both have work to do.
    LabelMap answer;
    for (auto it = exam.questions[0].mapping.end(); it != exam.questions[0].mapping.begin();) {
        --it;
        std::string target = it->second;
        std::transform(target.begin(), target.end(), target.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        answer[" " + it->first + " "] = target;
    }
    const FixedClock clock;
    const ExamSnapshot snapshot = std::make_shared<const Exam>(exam);
    std::int64_t score = 0;
    for (auto _ : state) {
        ExamAttempt attempt(snapshot, "bench", clock);
        attempt.start("Ann");
        attempt.recordDragAnswer(answer);
        const auto record = attempt.submit();
        score = record->score;
        benchmark::DoNotOptimize(record->details.data());
    }
    if (score != 1) {
        state.SkipWithError("the right answer did not score");
    }
}

void BM_BigMappingToJson(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    const Exam exam = parseExamDocument(examWithMapping(entries));
    for (auto _ : state) {
        Json json = exam.questions[0].toJson();
        benchmark::DoNotOptimize(json);
    }
}

BENCHMARK(BM_ReadExamWithBigMapping)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoreBigMapping)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigMappingToJson)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/core_bench_main.h"
