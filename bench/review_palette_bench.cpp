// Opening the review palette of a very long attempt, under the offscreen
// platform: from the attempt's answers to the dialog drawn once. The aim is
// well under 100 ms for 5,000 questions.
#include "app/exam/review_palette.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace orvanta;

void BM_OpenReviewPalette(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<ReviewPalette::Cell> cells(count);
    for (std::size_t i = 0; i < count; ++i) {
        cells[i].answered = i % 3 != 0;
        cells[i].flagged = i % 17 == 0;
    }
    const Theme theme(*qApp);
    QWidget window;
    window.resize(1366, 768);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        ModalDialog* dialog = makeReviewDialog(
            ReviewPalette::Inputs{theme, cells, count - 1, [](std::size_t) {}}, &window);
        dialog->open();
        QApplication::processEvents();
        dialog->repaint();
        benchmark::DoNotOptimize(dialog);
        state.PauseTiming();
        delete dialog;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenReviewPalette)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "bench/qt_bench_main.h"
