// Typing into the exam's title while the big work runs, through the real shell
// under the offscreen platform: a 100 MB exam (10,000 questions of 10 KB) is
// being saved, a 26 MB text bank is being imported, and the draft writer keeps
// the exam on disk, while a key goes into the title field every frame. Reported:
// the longest gap between two ticks of a 60 Hz timer while the keys are typed
// (the merge of the imported questions lands among them), and the longest time
// one key took on the UI thread. Nothing the workers do may make a key wait
// for them.
#include "app/model/exam_draft_store.h"
#include "app/shell/app_shell.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "tests/support/fake_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace orvanta;

constexpr char kPassword[] = "bench-password";

Exam bigExam() {
    Exam exam;
    exam.title = "Networking Basics";
    for (int i = 0; i < 10'000; ++i) {
        Question q(QuestionType::Single,
                   "Question " + std::to_string(i + 1) + " " + std::string(10'000, 'x'));
        q.choices = {{"A", "DHCP", "", ""}, {"B", "DNS", "", ""}};
        q.correct = {"B"};
        exam.questions.push_back(std::move(q));
    }
    return exam;
}

std::string bankOf(std::size_t bytes) {
    std::string bank;
    for (int i = 1; bank.size() < bytes; ++i) {
        bank += "Q: " + std::to_string(i) + " Which statement about host " + std::to_string(i) +
                " holds on this network segment?\nA. it forwards frames\nB. it routes packets\n"
                "C. it resolves names\nD. it assigns addresses\nAnswer: B\n\n";
    }
    return bank;
}

template <typename T> T* child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
}

void BM_KeystrokeDuringSaveAndImport(benchmark::State& state) {
    auto& app = *static_cast<QApplication*>(QCoreApplication::instance());
    Theme theme(app);
    const std::string bank = bankOf(26'000'000);
    const QTemporaryDir folder;
    const std::filesystem::path draftFile =
        folder.filePath(QStringLiteral("draft.exam")).toStdString();
    {
        const ExamDraftStore seed(draftFile);
        seed.save(bigExam());
    }
    double worstGapMs = 0;
    double worstKeyMs = 0;
    int keys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FakePlatform fake;
        ExamDraftStore drafts(draftFile);
        AppShell::Inputs inputs{fake.platform, theme, kPassword, std::string(30, 'k'), {}};
        inputs.drafts = &drafts;
        AppShell shell(std::move(inputs));
        shell.resize(1366, 768);
        shell.show();
        QTest::qWait(50); // the draft is read once the window is up
        child<TextField>(shell, "usernameField")->setText(QStringLiteral("Admin"));
        child<TextField>(shell, "passwordField")->setText(QString::fromLatin1(kPassword));
        child<QAbstractButton>(shell, "loginButton")->click();
        QApplication::processEvents();
        state.ResumeTiming();

        // The bank is read on its worker; the save of the exam starts on another.
        child<QAbstractButton>(shell, "railDestination1")->click();
        fake.filePicker.pickBytes("bank.txt", bank);
        child<QAbstractButton>(shell, "importFileButton")->click();
        child<QAbstractButton>(shell, "railDestination0")->click();
        child<QAbstractButton>(shell, "saveExamButton")->click();
        QLineEdit* title = child<TextField>(shell, "examTitleField")->lineEdit();
        title->setFocus();
        // The Builder page is laid out and drawn once before the keys begin.
        QApplication::processEvents();

        QElapsedTimer clock;
        QElapsedTimer key;
        qint64 gap = 0;
        qint64 longestKey = 0;
        QTimer frames;
        frames.setTimerType(Qt::PreciseTimer);
        QEventLoop loop;
        QObject::connect(&frames, &QTimer::timeout, [&] {
            gap = std::max(gap, clock.restart());
            const bool saving = child<QAbstractButton>(shell, "saveExamButton") != nullptr &&
                                !child<QAbstractButton>(shell, "saveExamButton")->isEnabled();
            if (!saving && shell.state().exam().questions.size() > 10'000) {
                loop.quit();
                return;
            }
            key.start();
            QTest::keyClick(title, Qt::Key_A);
            longestKey = std::max(longestKey, key.elapsed());
            ++keys;
        });
        clock.start();
        frames.start(16);
        loop.exec();
        frames.stop();
        worstGapMs = std::max(worstGapMs, static_cast<double>(gap));
        worstKeyMs = std::max(worstKeyMs, static_cast<double>(longestKey));
        state.PauseTiming();
        drafts.save(bigExam());
        state.ResumeTiming();
    }
    state.counters["max_frame_gap_ms"] = worstGapMs;
    state.counters["max_key_ms"] = worstKeyMs;
    state.counters["keys"] = keys;
}

BENCHMARK(BM_KeystrokeDuringSaveAndImport)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/qt_bench_main.h"
