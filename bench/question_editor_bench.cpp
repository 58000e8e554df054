// The question editor opening on a question whose 26 choices all have pictures:
// from construction to the first repaint of the shown dialog (the thumbnails are
// decoded on worker threads meanwhile), and until every thumbnail shows.

#include "app/builder/question_editor_dialog.h"
#include "app/platform/file_picker.h"
#include "app/platform/memory_tuning.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/theme.h"
#include "bench/bench_pictures.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace orvanta;

// Stands in for the file dialog: pickFile returns std::nullopt whatever filters it is given, so
// the editor never receives a chosen file while the benchmark runs.
class NoFilePicker final : public FilePicker {
public:
    std::optional<PickedFile> pickFile(const std::vector<std::string>&) override {
        return std::nullopt;
    }
};

// Seed c gives the picture of choice c, so each of the 26 choices gets its own 480x220 picture
// from numberedPicture.
std::string choicePicture(int seed) {
    return numberedPicture(seed, QSize(480, 220));
}

Question picturedQuestion() {
    Question question(QuestionType::Multiple, "Which of these pictures show a bridge?");
    // c runs 0 to 25, giving labels "A" to "Z", each with a text, a path and picture data; only A
    // and C are marked correct.
    for (int c = 0; c < 26; ++c) {
        Choice choice;
        choice.label = std::string(1, static_cast<char>('A' + c));
        choice.text = "Picture " + choice.label;
        choice.imagePath = "C:\\pictures\\" + choice.label + ".png";
        choice.imageData = choicePicture(c);
        question.choices.push_back(std::move(choice));
    }
    question.correct = {"A", "C"};
    return question;
}

// Finds the labels named "choiceThumbnail" under the editor's window and is true only when exactly
// 26 exist and every one is visible, so a missing or hidden thumbnail keeps the polling loops
// below going.
bool allThumbnailsShown(const QuestionEditorDialog& editor) {
    const auto thumbnails =
        editor.window()->findChildren<QLabel*>(QStringLiteral("choiceThumbnail"));
    return thumbnails.size() == 26 &&
           std::all_of(thumbnails.begin(), thumbnails.end(),
                       [](const QLabel* label) { return label->isVisible(); });
}

struct Bench {
    // The parent window is shown and its events processed once here, before any iteration, so
    // showing it is never part of a timed span.
    Bench() : theme(*qApp) {
        window.resize(1920, 1080);
        window.show();
        QApplication::processEvents();
    }
    // Shows the editor, runs pending events, then forces a synchronous repaint, so the returned
    // editor has drawn at least once.
    std::unique_ptr<QuestionEditorDialog> open() {
        auto editor = std::make_unique<QuestionEditorDialog>(theme, picker, question, &window);
        editor->window()->show();
        QApplication::processEvents();
        editor->window()->repaint();
        return editor;
    }
    Theme theme;
    NoFilePicker picker;
    QWidget window;
    const Question question = picturedQuestion();
};

void BM_OpenWithPicturedChoices(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        std::unique_ptr<QuestionEditorDialog> editor = bench.open();
        // Timing stops right after the first repaint; waiting for the thumbnails and the teardown
        // are untimed.
        state.PauseTiming();
        while (!allThumbnailsShown(*editor)) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // Processing events after the reset clears what the teardown leaves queued before the next
        // iteration.
        editor.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWithPicturedChoices)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenUntilEveryThumbnailShows(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        std::unique_ptr<QuestionEditorDialog> editor = bench.open();
        // Here the polling is timed: each pass waits up to 5 ms for events, and the final repaint
        // draws the full set of thumbnails.
        while (!allThumbnailsShown(*editor)) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        editor->window()->repaint();
        state.PauseTiming();
        editor.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenUntilEveryThumbnailShows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "bench/qt_bench_main.h"
