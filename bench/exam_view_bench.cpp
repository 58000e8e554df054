// The exam page at work: moving between questions whose 26 choices all have
// pictures (decoded already), one clock tick on exams of 10 and 5,000 questions,
// and starting an attempt on 5,000 questions. Each is measured up to a repaint of
// the window, so layout and drawing count; the cross-fade's later frames do not.

#include "app/exam/take_exam_view.h"
#include "app/platform/memory_tuning.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "bench/bench_pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace orvanta;

std::string choicePicture(int seed) {
    return numberedPicture(seed, QSize(240, 110));
}

Exam examOf(int questions, int choices, bool pictures) {
    Exam exam;
    exam.title = "Bench";
    for (int q = 0; q < questions; ++q) {
        Question question(QuestionType::Single, "Question " + std::to_string(q + 1) +
                                                    ": which of these pictures shows the answer?");
        for (int c = 0; c < choices; ++c) {
            Choice choice;
            choice.label = std::string(1, static_cast<char>('A' + c));
            choice.text = "Choice " + choice.label + " of question " + std::to_string(q + 1);
            if (pictures && q < 4) {
                choice.imageData = choicePicture(q * 100 + c);
            }
            question.choices.push_back(std::move(choice));
        }
        question.correct = {"A"};
        exam.questions.push_back(std::move(question));
    }
    return exam;
}

struct Page {
    Page(const Theme& theme, const Exam& exam) {
        view = std::make_unique<TakeExamView>(TakeExamView::Inputs{
            theme, std::make_shared<const Exam>(exam), "bench", [] {}, [](ResultRecord) {}, {}});
        view->resize(1920, 1080);
        view->show();
        QApplication::processEvents();
        view->findChild<TextField*>(QStringLiteral("candidateNameField"))
            ->setText(QStringLiteral("Bench"));
    }
    void start() {
        view->findChild<QAbstractButton*>(QStringLiteral("startExamButton"))->click();
        QApplication::processEvents();
        view->repaint();
    }
    std::unique_ptr<TakeExamView> view;
};

// Gives the worker threads time to decode the pictures of the question on screen
// and of the next one.
void waitForPictures() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void BM_MoveBetweenPicturedQuestions(benchmark::State& state) {
    const Theme theme(*qApp);
    const Exam exam = examOf(4, 26, true);
    Page page(theme, exam);
    page.start();
    // Every question's pictures are decoded before the timing starts.
    auto* next = page.view->findPart<QAbstractButton>(QStringLiteral("nextButton"));
    auto* previous = page.view->findPart<QAbstractButton>(QStringLiteral("previousButton"));
    next->click();
    waitForPictures();
    previous->click();
    waitForPictures();
    bool forward = true;
    for (auto _ : state) {
        (forward ? next : previous)->click();
        QApplication::processEvents();
        page.view->repaint();
        forward = !forward;
        state.PauseTiming();
        // Let the cross-fade end, as a candidate reading the question would.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 260) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveBetweenPicturedQuestions)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

void BM_ClockTick(benchmark::State& state) {
    const Theme theme(*qApp);
    const Exam exam = examOf(static_cast<int>(state.range(0)), 4, false);
    Page page(theme, exam);
    page.start();
    for (auto _ : state) {
        page.view->tick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ClockTick)->Arg(10)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_StartAttempt(benchmark::State& state) {
    const Theme theme(*qApp);
    const Exam exam = examOf(static_cast<int>(state.range(0)), 4, false);
    for (auto _ : state) {
        state.PauseTiming();
        Page page(theme, exam);
        state.ResumeTiming();
        page.start();
        state.PauseTiming();
        page.view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartAttempt)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "bench/qt_bench_main.h"
