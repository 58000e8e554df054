// Opening the Results page with many stored records, and opening one record
// with many questions, under the offscreen platform.
#include "app/model/detail_entry.h"
#include "app/platform/memory_tuning.h"
#include "app/results/results_view.h"
#include "app/ui/expandable_row.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace orvanta;

// Every third question (q % 3 == 0) is answered A and marked wrong, the rest B and right, so 20
// questions give 14 right.
std::string detailsOf(int questions) {
    std::vector<std::string> lines;
    for (int q = 1; q <= questions; ++q) {
        DetailEntry entry;
        entry.number = q;
        entry.type = "single";
        entry.correct = q % 3 != 0;
        entry.question = "Which protocol resolves host names into addresses, question " +
                         std::to_string(q) + "?";
        entry.selected = {q % 3 != 0 ? "B" : "A"};
        entry.correctLabels = {"B"};
        entry.choices = {{"A", "DHCP"}, {"B", "DNS"}, {"C", "ARP"}, {"D", "NTP"}};
        lines.push_back(entry.toLine());
    }
    return joinDetailLines(lines);
}

// All records share one detail string built once; logins cycle over 50 names by i % 50 and every
// fourth record (i % 4 == 0) is marked failed.
std::vector<ResultRecord> records(int count, int questionsEach) {
    const std::string details = detailsOf(questionsEach);
    std::vector<ResultRecord> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ResultRecord r;
        r.username = "user" + std::to_string(i % 50);
        r.examTitle = "Networking Basics";
        r.score = 14;
        r.total = questionsEach;
        r.percent = 70;
        r.passed = i % 4 != 0;
        r.timestamp = "2026-12-15 10:00:00";
        r.details = details;
        result.push_back(std::move(r));
    }
    return result;
}

// From the records in memory to the page drawn once.
void BM_OpenResultsPage(benchmark::State& state) {
    // state.range(0) is the record count, 10,000 as registered below, each with 20 questions.
    const std::vector<ResultRecord> stored = records(static_cast<int>(state.range(0)), 20);
    // Styled as the application is.
    const Theme theme(*qApp);
    // Timed: building the rows with listedRows, constructing and showing the view, one event pass
    // and a forced repaint; rowCount goes to DoNotOptimize so that work is kept.
    for (auto _ : state) {
        auto view = std::make_unique<ResultsView>(
            ResultsView::Inputs{theme, listedRows(stored), true, [] {}});
        view->resize(1366, 768);
        view->show();
        QApplication::processEvents();
        view->repaint();
        benchmark::DoNotOptimize(view->rowCount());
        // Destroying the view and draining its events are left out of the timing.
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenResultsPage)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening one record: its detail lines decoded and their cards laid out and drawn.
void BM_ExpandRecord(benchmark::State& state) {
    // A single record whose question count is state.range(0), 200 as registered below.
    const std::vector<ResultRecord> stored = records(1, static_cast<int>(state.range(0)));
    const Theme theme(*qApp);
    for (auto _ : state) {
        // Building and showing the view is untimed; only expanding resultRow0, the event pass and
        // the repaint are measured.
        state.PauseTiming();
        auto view = std::make_unique<ResultsView>(
            ResultsView::Inputs{theme, listedRows(stored), true, [] {}});
        view->resize(1366, 768);
        view->show();
        QApplication::processEvents();
        auto* row = view->findChild<ExpandableRow*>(QStringLiteral("resultRow0"));
        state.ResumeTiming();
        row->setExpanded(true);
        QApplication::processEvents();
        view->repaint();
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExpandRecord)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "bench/qt_bench_main.h"
