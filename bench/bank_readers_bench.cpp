// The GIFT, Markdown and option-column CSV readers on big generated banks of
// their own formats, with their import report, as the import runs them. Every
// case reports MB/s; three sizes ten times apart show whether time grows
// linearly with the input. Each bank carries some questions the reader reports
// (a short answer, an option list without a ticked box, a row without an
// answer), so the report's path is timed too.

#include "app/import/gift_reader.h"
#include "app/import/markdown_bank_reader.h"
#include "app/import/option_csv_reader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Every 50th question is a short answer, the kind the reader reports; of the rest, multiples of 7
// are true/false, other multiples of 5 have weighted options and all others pick one.
std::string giftBank(int questions) {
    std::string text = "// Generated bank\n$CATEGORY: $course$/top/Generated\n\n";
    for (int i = 1; i <= questions; ++i) {
        const std::string n = std::to_string(i);
        if (i % 50 == 0) {
            text += "::Q" + n + ":: What is item " + n + " called? {=item " + n + "}\n\n";
        } else if (i % 7 == 0) {
            // The true/false answer alternates between T and F with the parity of i, and each one
            // carries two feedback texts after #.
            text += "::Q" + n + ":: Item " + n + " is even.{" + (i % 2 == 0 ? "T" : "F") +
                    "#Look again.#Right.}\n\n";
        } else if (i % 5 == 0) {
            // The percentages split the credit between two options and take it away for the third;
            // "\\=" puts an escaped equals sign into the option text.
            text += "::Q" + n + ":: Which are right for item " + n +
                    "? {\n  ~%50%first \\= one\n"
                    "  ~%50%second\n  ~%-100%third\n  ####Both halves count.\n}\n\n";
        } else {
            // "\\:" escapes the colon in the question text, so it stays part of the text.
            text += "::Q" + n + ":: Which statement about item " + n +
                    " is true\\: pick one. {\n  ~first option #not this\n  =second option "
                    "#because of " +
                    n + "\n  ~third option\n  ~fourth option\n}\n\n";
        }
    }
    return text;
}

std::string markdownBank(int questions) {
    std::string text = "# Generated bank\n\n";
    for (int i = 1; i <= questions; ++i) {
        const std::string n = std::to_string(i);
        text += "## " + n + ". Which statement about item " + n + " is true?\n\n";
        if (i % 10 == 0) {
            text += "![item](pictures/item" + n + ".png)\n\n";
        }
        // Every 50th question clears the tick on the second option; every multiple of 5 also ticks
        // the fourth.
        const bool none = i % 50 == 0;
        text += "- [ ] first option\n- [" + std::string(none ? " " : "x") +
                "] second option\n- [ ] third option\n";
        text += i % 5 == 0 ? "- [x] fourth option\n" : "- [ ] fourth option\n";
        text += "\n**Explanation:** the second option holds because of reason " + n + ".\n\n";
    }
    return text;
}

std::string optionCsv(int rows) {
    std::string text = "Question,Option A,Option B,Option C,Option D,Answer,Explanation\n";
    for (int i = 1; i <= rows; ++i) {
        const std::string n = std::to_string(i);
        // Every 50th row has an empty answer; other multiples of 5 answer two options, quoted
        // because the value holds a comma; all other rows answer B.
        const std::string answer = i % 50 == 0 ? "" : (i % 5 == 0 ? "\"A,C\"" : "B");
        // The doubled quotes are CSV escapes inside a quoted field, and the third option quotes a
        // comma, so both quoting paths are read.
        text += "\"Which statement about item " + n + " is true, \"\"really\"\"?\",first," +
                "second,\"third, with a comma\",fourth," + answer + ",Because of " + n + "\n";
    }
    return text;
}

// The reader's result must have a questions container; the count reported is the one from the last
// iteration.
template <typename Read>
void runReader(benchmark::State& state, const std::string& text, Read&& read) {
    std::size_t questions = 0;
    for (auto _ : state) {
        questions = read(text).questions.size();
        benchmark::DoNotOptimize(questions);
    }
    // A 2 MB bank read 50 times counts 100 MB, which the library divides by the elapsed time to
    // report MB/s.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["questions"] = static_cast<double>(questions);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_GiftReader(benchmark::State& state) {
    const std::string text = giftBank(static_cast<int>(state.range(0)));
    runReader(state, text, [](const std::string& t) { return orvanta::readGift(t); });
}

void BM_MarkdownBankReader(benchmark::State& state) {
    const std::string text = markdownBank(static_cast<int>(state.range(0)));
    runReader(state, text, [](const std::string& t) { return orvanta::readMarkdownBank(t, "/b"); });
}

void BM_OptionCsvReader(benchmark::State& state) {
    const std::string text = optionCsv(static_cast<int>(state.range(0)));
    runReader(state, text, [](const std::string& t) { return orvanta::readOptionCsv(t); });
}

// With time linear in the input, each size takes about ten times as long as the one before.
BENCHMARK(BM_GiftReader)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkdownBankReader)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptionCsvReader)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/core_bench_main.h"
