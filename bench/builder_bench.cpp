// The Builder page with a large exam, under the offscreen platform: opening it,
// scrolling to the end frame by frame, one question replaced; what a save or
// a keystroke costs the UI thread (taking a version, renaming); and the
// worker's part of saving a 100 MB exam; the list's search on 150,000 questions.
#include "app/builder/builder_rows.h"
#include "app/builder/builder_view.h"
#include "app/document/exam_document.h"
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
        Question q(i % 5 == 0 ? QuestionType::Multiple : QuestionType::Single,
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

// The host side, as the shell is: the exam lives in its document, outside the page.
struct Page {
    ExamDocument document;
    std::unique_ptr<BuilderView> view;

    explicit Page(int questions) : document(examOf(questions)) {}

    void open(const Theme& theme) {
        BuilderView::Inputs inputs{theme, document};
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

// One question in the middle of the list replaced through the document, whose
// change the list follows and draws.
void BM_ReplaceOneQuestion(benchmark::State& state) {
    const Theme theme(*qApp);
    Page page(static_cast<int>(state.range(0)));
    page.open(theme);
    const std::size_t middle = page.document.exam().questions.size() / 2;
    QListView* list = page.view->questionList();
    list->scrollTo(list->model()->index(static_cast<int>(middle), 0));
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        Question replaced = page.document.exam().questions[middle];
        replaced.text = "Replaced question " + std::to_string(++round);
        page.document.replaceQuestion(middle, std::move(replaced));
        QApplication::processEvents();
        list->viewport()->repaint();
    }
}
BENCHMARK(BM_ReplaceOneQuestion)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a save, the draft writer or a starting attempt costs the UI thread:
// taking the current version of the exam, whatever its size (the argument is
// the number of 10 KB questions).
void BM_TakeSnapshot(benchmark::State& state) {
    const ExamDocument document(examOf(static_cast<int>(state.range(0)), 10000));
    for (auto _ : state) {
        ExamSnapshot snapshot = document.snapshot();
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_TakeSnapshot)->Arg(10)->Arg(10000)->Unit(benchmark::kNanosecond);

// One key typed into the title of a 100 MB exam: a new version that shares
// every question, and one step of the history.
void BM_RenameCommand(benchmark::State& state) {
    ExamDocument document(examOf(static_cast<int>(state.range(0)), 10000));
    const int burst = document.newBurst();
    int round = 0;
    for (auto _ : state) {
        document.rename("Networking Basics " + std::to_string(++round), burst);
    }
    state.counters["history_steps"] = static_cast<double>(document.historySteps());
}
BENCHMARK(BM_RenameCommand)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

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

// The search of the Builder's list on the worker, over 150,000 questions: an
// ASCII text (the common case) and one with a letter outside ASCII.
void BM_SearchQuestions(benchmark::State& state, const char* typed) {
    const Exam exam = examOf(static_cast<int>(state.range(0)));
    const BuilderRowQuery query(typed);
    std::size_t found = 0;
    for (auto _ : state) {
        found = matchingQuestions(exam.questions, query).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_SearchQuestions, ascii, "QUESTION 14999")
    ->Arg(150000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchQuestions, non_ascii, "Ünterschied")
    ->Arg(150000)
    ->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/qt_bench_main.h"
