// The import routes on generated banks: the text route (auto-formatter, then the
// parser) on "QUESTION NO:" dumps with explanations, the same route with its
// import report as the application runs it, the CSV route, and two hostile
// inputs. Every case reports MB/s; the sizes show whether time grows linearly
// with the input. BM_Pcre2JitScan is the yardstick: one plain PCRE2-JIT scan of
// the same bank for its headers, which no route that reads the text can beat.

#define PCRE2_CODE_UNIT_WIDTH 8

#include "app/import/importer.h"
#include "app/import/text_bank_reader.h"

#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace {

using orvanta::Importer;

std::string questionDump(int questions) {
    std::string text = "Practice exam dump\r\nVersion 3\r\n\r\n";
    for (int i = 1; i <= questions; ++i) {
        const std::string n = std::to_string(i);
        text += "QUESTION NO: " + n + "\r\n";
        text += "Which statement about item " + n + " is true? (Choose the best answer.)\r\n";
        if (i % 3 == 0) {
            text += "A. first option B. second option C. third option D. fourth option\r\n";
        } else {
            text +=
                "A. first option\r\nB. second option\r\nC. third option\r\nD. fourth option\r\n";
        }
        text += i % 5 == 0 ? "Answer: A, C\r\n" : "Answer: B\r\n";
        text += "Explanation: the second option holds because of reason " + n + ".\r\n";
        text += "It is covered in chapter " + std::to_string(i % 40) + ".\r\n\r\n";
    }
    return text;
}

std::string csvRows(int rows) {
    std::string text = "qtype,text,choices,correct,explanation,tags,qnum\n";
    for (int i = 1; i <= rows; ++i) {
        const std::string n = std::to_string(i);
        text += "single,What is item " + n + "?,A) first|B) second|C) third|D) fourth,B," +
                "Because of " + n + ",net|basics," + n + "\n";
    }
    return text;
}

// Times `read`, which gives the number of questions it read from `text`.
template <typename Read>
void runRoute(benchmark::State& state, const std::string& text, Read&& read) {
    std::size_t questions = 0;
    for (auto _ : state) {
        questions = read(text);
        benchmark::DoNotOptimize(questions);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["questions"] = static_cast<double>(questions);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void runText(benchmark::State& state, const std::string& text, const char* extension) {
    runRoute(state, text, [extension](const std::string& t) {
        return std::get<orvanta::QuestionList>(Importer::parse(t, extension)).size();
    });
}

void BM_TextBank(benchmark::State& state) {
    const std::string text = questionDump(static_cast<int>(state.range(0)));
    runText(state, text, "txt");
}

// Every question header of a bank found with PCRE2's JIT directly: UTF checked
// once, then one match call per header. Gives the number of headers.
class Pcre2JitScan {
public:
    Pcre2JitScan() {
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        const auto* pattern = reinterpret_cast<PCRE2_SPTR>(R"(^QUESTION\s+NO:\s*(\d+))");
        code_ = pcre2_compile(pattern, PCRE2_ZERO_TERMINATED,
                              PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_CASELESS, &error,
                              &errorOffset, nullptr);
        pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
        data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    }
    Pcre2JitScan(const Pcre2JitScan&) = delete;
    Pcre2JitScan& operator=(const Pcre2JitScan&) = delete;
    ~Pcre2JitScan() {
        pcre2_match_data_free(data_);
        pcre2_code_free(code_);
    }

    std::size_t operator()(const std::string& text) const {
        const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
        std::size_t found = 0;
        PCRE2_SIZE from = 0;
        std::uint32_t options = 0;
        while (pcre2_match(code_, subject, text.size(), from, options, data_, nullptr) >= 0) {
            ++found;
            from = pcre2_get_ovector_pointer(data_)[1];
            options = PCRE2_NO_UTF_CHECK;
        }
        return found;
    }

private:
    pcre2_code* code_ = nullptr;
    pcre2_match_data* data_ = nullptr;
};

double secondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// As the import flow reads a picked .txt file: the questions and the report.
// "x_scan" is how many times longer it takes than the plain PCRE2-JIT scan of
// the same bank, the best of a few, measured beside it.
void BM_TextBankWithReport(benchmark::State& state) {
    const std::string text = questionDump(static_cast<int>(state.range(0)));
    double route = 0;
    runRoute(state, text, [&route](const std::string& t) {
        std::size_t questions = 0;
        route += secondsOf([&] { questions = orvanta::readTextBank(t).questions.size(); });
        return questions;
    });
    const Pcre2JitScan scan;
    double fastestScan = 1e9;
    for (int i = 0; i < 5; ++i) {
        fastestScan =
            std::min(fastestScan, secondsOf([&] { benchmark::DoNotOptimize(scan(text)); }));
    }
    state.counters["x_scan"] = route / static_cast<double>(state.iterations()) / fastestScan;
}

void BM_Pcre2JitScan(benchmark::State& state) {
    const std::string text = questionDump(static_cast<int>(state.range(0)));
    const Pcre2JitScan scan;
    runRoute(state, text, [&scan](const std::string& t) { return scan(t); });
}

void BM_HostileTextWithReport(benchmark::State& state) {
    std::string text;
    if (state.range(0) == 0) {
        while (text.size() < 5'000'000) {
            text += "word Q: 1 A. x answer: b ";
        }
    } else {
        // Thousands of blocks that are all skipped, each with a line of its own.
        for (int i = 0; i < 100'000; ++i) {
            text += "Q: " + std::to_string(i) + "\nA. x\nAnswer: Z\n\n";
        }
    }
    for (auto _ : state) {
        const orvanta::TextBankRead read = orvanta::readTextBank(text);
        benchmark::DoNotOptimize(read.report.skipped.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CsvRows(benchmark::State& state) {
    const std::string text = csvRows(static_cast<int>(state.range(0)));
    runText(state, text, "csv");
}

void BM_OneLongLine(benchmark::State& state) {
    std::string text;
    while (text.size() < 5'000'000) {
        text += "word Q: 1 A. x answer: b ";
    }
    runText(state, text, "txt");
}

void BM_BlankLines(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 200'000; ++i) {
        text += i % 2 == 0 ? "\n" : " \t \r\n";
    }
    runText(state, text, "txt");
}

BENCHMARK(BM_TextBank)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);
// The first runs of a large bank are dominated by the first touch of fresh
// memory; the warm-up leaves them out, so that the sizes compare the work. On a
// shared machine a slow neighbour can stretch one repetition; the median of
// five ("_median") is the figure to compare the sizes by.
BENCHMARK(BM_TextBankWithReport)
    ->Arg(10'000)
    ->Arg(100'000)
    ->MinWarmUpTime(2)
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pcre2JitScan)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileTextWithReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvRows)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlankLines)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/core_bench_main.h"
