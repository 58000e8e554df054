// The Builder page with a large exam, under the offscreen platform: opening it,
// scrolling to the end frame by frame, one question replaced; and the two parts
// of saving a 100 MB exam, both on a worker thread.
#include "app/builder/builder_view.h"
#include "app/model/exam.h"
#include "app/model/exam_save.h"
#include "app/platform/memory_tuning.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using namespace orvanta;

Exam examOf(int questions, std::size_t textSize = 0) {
    Exam exam;
    exam.title = "Networking Basics";
    exam.questions.reserve(static_cast<std::size_t>(questions));
    for (int i = 0; i < questions; ++i) {
        Question q(i % 5 == 0 ? "multiple" : "single",
                   "Which protocol resolves host names into addresses on a network that "
                   "uses both IPv4 and IPv6, question " +
                       std::to_string(i + 1) + "?");
        if (textSize > q.text.size()) {
            q.text.append(textSize - q.text.size(), 'x');
        }
        if (i % 3 == 0) {
            q.qnum = i + 100;
        }
        q.choices = {{"A", "DHCP", "", ""}, {"B", "DNS", "", ""}, {"C", "ARP", "", ""}};
        q.correct = i % 5 == 0 ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{"B"};
        exam.questions.push_back(std::move(q));
    }
    return exam;
}

// The host side, as the shell is: the exam lives outside the page.
struct Page {
    Exam exam;
    std::unique_ptr<BuilderView> view;

    explicit Page(int questions) : exam(examOf(questions)) {}

    void open(const Theme& theme) {
        BuilderView::Inputs inputs{theme, exam};
        view = std::make_unique<BuilderView>(std::move(inputs));
        view->resize(1366, 768);
        view->show();
        QApplication::processEvents();
        view->repaint();
    }
};

// From the exam in memory to the page drawn once.
void BM_OpenBuilderPage(benchmark::State& state) {
    const Theme theme(*qApp);
    Page page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        page.open(theme);
        state.PauseTiming();
        page.view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBuilderPage)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scrolling from the top to the end, one wheel step (three rows) per frame; each
// iteration is one frame. The slowest frame is reported as well.
void BM_ScrollFrame(benchmark::State& state) {
    const Theme theme(*qApp);
    Page page(static_cast<int>(state.range(0)));
    page.open(theme);
    QScrollBar* bar = page.view->questionList()->verticalScrollBar();
    const int step = 3 * 88;
    double slowest = 0;
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + step);
        page.view->questionList()->viewport()->repaint();
        slowest = std::max(slowest, static_cast<double>(frame.nsecsElapsed()) / 1e6);
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["frames_to_end"] = static_cast<double>(bar->maximum()) / step;
}
// Enough frames to reach the end of the list.
BENCHMARK(BM_ScrollFrame)
    ->Arg(10000)
    ->Iterations(3500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The host replaces one question in the middle of the list, names it, and the
// list draws the change.
void BM_ReplaceOneQuestion(benchmark::State& state) {
    const Theme theme(*qApp);
    Page page(static_cast<int>(state.range(0)));
    page.open(theme);
    const std::size_t middle = page.exam.questions.size() / 2;
    QListView* list = page.view->questionList();
    list->scrollTo(list->model()->index(static_cast<int>(middle), 0));
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        page.exam.questions[middle].text = "Replaced question " + std::to_string(++round);
        page.view->questionReplaced(middle);
        QApplication::processEvents();
        list->viewport()->repaint();
    }
}
BENCHMARK(BM_ReplaceOneQuestion)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The copy of a 100 MB exam a save takes on its worker thread. Starting a save
// costs the UI thread nothing; only an edit made while this copy is under way
// waits for it, at most this long.
void BM_CopyExamForSave(benchmark::State& state) {
    // 10,000 questions of 10 KB each: about 100 MB.
    const Exam exam = examOf(10000, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Exam copy = exam;
        benchmark::DoNotOptimize(copy.questions.data());
    }
}
BENCHMARK(BM_CopyExamForSave)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker's part of the same save, for comparison: document and hand-over.
void BM_SaveOnWorker(benchmark::State& state) {
    struct NullSaver final : FileSaver {
        SavedFile save(std::span<const std::uint8_t> bytes, std::string_view,
                       std::string_view) override {
            benchmark::DoNotOptimize(bytes.data());
            return {true, "null"};
        }
    } saver;
    const Exam exam = examOf(10000, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(saveExamFile(exam, saver));
    }
}
BENCHMARK(BM_SaveOnWorker)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "bench/qt_bench_main.h"
