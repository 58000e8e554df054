// Item analysis of one exam over many stored attempts: 10,000 attempts of 200
// questions, the detail lines as the attempt writes them.

#include "app/model/detail_entry.h"
#include "app/model/result_record.h"
#include "app/results/item_analysis.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace orvanta;

// Each candidate has an ability and each question a difficulty, so scores
// spread and the statistics have something to find.
std::vector<ResultRecord> generatedRecords(int attempts, int questions) {
    // The fixed seed makes every run build the same records, and the one normal distribution
    // supplies both the question difficulties and the candidate skills.
    std::mt19937 random(24);
    std::normal_distribution<double> ability(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> difficulty(static_cast<std::size_t>(questions));
    // All difficulties are drawn before any attempt, so each question keeps its difficulty across
    // all attempts.
    for (double& d : difficulty) {
        d = ability(random);
    }
    const std::string labels[] = {"A", "B", "C", "D"};
    std::vector<ResultRecord> records;
    records.reserve(static_cast<std::size_t>(attempts));
    for (int a = 0; a < attempts; ++a) {
        const double skill = ability(random);
        ResultRecord r;
        r.username = "user" + std::to_string(a);
        r.examTitle = "Networks";
        char timestamp[32];
        // Each field cycles with the attempt index: months 1 to 12, days 1 to 28, hours 0 to 23
        // and minutes 0 to 59, so every timestamp is a valid one.
        std::snprintf(timestamp, sizeof timestamp, "2024-%02d-%02d %02d:%02d:00", 1 + a % 12,
                      1 + a % 28, a % 24, a % 60);
        r.timestamp = timestamp;
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(questions));
        for (int q = 0; q < questions; ++q) {
            // This is a logistic chance of a right answer. Skill equal to difficulty gives 0.5,
            // and skill one above it gives 1 / (1 + e^-1), about 0.73.
            const double p =
                1.0 / (1.0 + std::exp(difficulty[static_cast<std::size_t>(q)] - skill));
            DetailEntry e;
            e.number = q + 1;
            e.type = "single";
            e.question = "Which layer of the OSI model is responsible for routing packets "
                         "between networks? (question " +
                         std::to_string(q + 1) + ")";
            e.correct = uniform(random) < p;
            e.correctLabels = {"B"};
            const std::string wrong[] = {"A", "C", "D"};
            // A wrong answer picks A, C or D by calling the engine directly, which also advances
            // the stream the distributions draw from.
            e.selected = {e.correct ? "B" : wrong[random() % 3]};
            for (const std::string& label : labels) {
                e.choices.push_back({label, "An answer of moderate length for " + label});
            }
            e.explanation = "The network layer routes packets; the transport layer carries "
                            "segments end to end.";
            r.score += e.correct ? 1 : 0;
            lines.push_back(e.toLine());
        }
        r.total = questions;
        // The percentage is rounded half away from zero, so 139 of 200 gives 69.5, which becomes
        // 70 and passes.
        r.percent = std::lround(100.0 * static_cast<double>(r.score) / questions);
        r.passed = r.percent >= 70;
        // These joined detail lines are the text the analysis reads, and their sizes are what
        // `bytes` adds up below.
        r.details = joinDetailLines(lines);
        for (int q = 0; q < questions; ++q) {
            r.questionNumbers.push_back(q + 1);
        }
        records.push_back(std::move(r));
    }
    return records;
}

void BM_ItemAnalysis(benchmark::State& state) {
    const auto records =
        generatedRecords(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Summed once, outside the timing, so the byte rate counts only the stored detail text.
    std::size_t bytes = 0;
    for (const ResultRecord& r : records) {
        bytes += r.details.size();
    }
    ItemAnalysisOptions options;
    // The title matches the one every generated record carries.
    options.examTitle = "Networks";
    options.allAttempts = true;
    for (auto _ : state) {
        const ItemAnalysis analysis = analyseItems(records, options);
        benchmark::DoNotOptimize(analysis.exam.kr20);
    }
    state.counters["detail_MB"] = static_cast<double>(bytes) / 1e6;
    // The rate is the detail bytes multiplied by the iterations, giving MB/s of stored detail
    // text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
}
// The two shapes are 10,000 attempts of 200 questions and 1,000 attempts of 50.
BENCHMARK(BM_ItemAnalysis)->Args({10000, 200})->Args({1000, 50})->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/core_bench_main.h"
