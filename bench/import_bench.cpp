// The import routes on generated banks: the text route (auto-formatter, then the
// parser) on "QUESTION NO:" dumps with explanations, the CSV route, and two
// hostile inputs. Every case reports MB/s; the text route's sizes show whether
// time grows linearly with the input.

#include "app/import/importer.h"
#include "app/platform/memory_tuning.h"

#include <benchmark/benchmark.h>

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
            text += "A. first option\r\nB. second option\r\nC. third option\r\nD. fourth option\r\n";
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

void runText(benchmark::State& state, const std::string& text, const char* extension) {
    std::size_t questions = 0;
    for (auto _ : state) {
        auto result = Importer::parse(text, extension);
        questions = std::get<std::vector<orvanta::Question>>(result).size();
        benchmark::DoNotOptimize(questions);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["questions"] = static_cast<double>(questions);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_TextBank(benchmark::State& state) {
    const std::string text = questionDump(static_cast<int>(state.range(0)));
    runText(state, text, "txt");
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

BENCHMARK(BM_TextBank)->Arg(1'000)->Arg(10'000)->Arg(100'000)->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvRows)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlankLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // As the application and orvanta-tool do at start.
    orvanta::keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
