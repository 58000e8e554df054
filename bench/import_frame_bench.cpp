// The window while a 26 MB text bank is imported through the real shell and the
// real file dialog, under the offscreen platform: the longest gap between two
// ticks of a 60 Hz timer from the moment the file is chosen until the questions
// are merged, and apart from it the longest gap while the dialog was open.
// Reading and parsing run off the UI thread, so the gap stays near one frame.
#include "app/import/import_view.h"
#include "app/platform/qt_file_picker.h"
#include "app/shell/app_shell.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "tests/support/fake_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace orvanta;

constexpr char kPassword[] = "bench-password";

// Numbered questions in the reader's own layout, with a skipped block now and
// then, until the bank holds `bytes`.
std::string bankOf(std::size_t bytes) {
    std::string bank;
    for (int i = 1; bank.size() < bytes; ++i) {
        bank += "Q: " + std::to_string(i) + " Which statement about host " + std::to_string(i) +
                " holds on this network segment?\nA. it forwards frames\nB. it routes packets\n"
                "C. it resolves names\nD. it assigns addresses\n";
        bank += i % 50 == 0 ? "Answer: AD\n\n" : "Answer: B\n\n";
    }
    return bank;
}

// Answers the open-file dialog as soon as it shows by choosing `path`, and
// calls `chosen` right after.
void chooseInDialog(const QString& path, const std::function<void()>& chosen) {
    QTimer::singleShot(0, [path, chosen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        dialog->selectFile(path);
        chosen();
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

template <typename T> T* child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
}

void waitUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(1);
    loop.exec();
}

void BM_ImportFrameGap(benchmark::State& state) {
    auto& app = *static_cast<QApplication*>(QCoreApplication::instance());
    Theme theme(app);
    const std::string bank = bankOf(26'000'000);
    const QTemporaryDir folder;
    const QString bankPath = folder.filePath(QStringLiteral("bank.txt"));
    std::ofstream(bankPath.toStdString(), std::ios::binary) << bank;
    double worstGapMs = 0;
    double worstDialogGapMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FakePlatform fake;
        QtFilePicker picker(nullptr);
        Platform platform{fake.preferences, fake.credentials, fake.biometrics,
                          picker,           fake.fileSaver,   [] {}};
        AppShell shell(AppShell::Inputs{platform, theme, kPassword, std::string(30, 'k'), {}});
        shell.resize(1366, 768);
        shell.show();
        QApplication::processEvents();
        child<TextField>(shell, "usernameField")->setText(QStringLiteral("Admin"));
        child<TextField>(shell, "passwordField")->setText(QString::fromLatin1(kPassword));
        child<QAbstractButton>(shell, "loginButton")->click();
        QApplication::processEvents();
        child<QAbstractButton>(shell, "railDestination1")->click();
        QApplication::processEvents();
        state.ResumeTiming();

        QElapsedTimer clock;
        qint64 gap = 0;
        QTimer frames;
        frames.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frames, &QTimer::timeout, [&] { gap = std::max(gap, clock.restart()); });
        clock.start();
        frames.start(16);
        // The dialog is the system's; its own frames are counted apart from
        // those of reading the chosen file.
        qint64 dialogGap = 0;
        chooseInDialog(bankPath, [&] {
            dialogGap = std::max(gap, clock.elapsed());
            gap = 0;
        });
        child<QAbstractButton>(shell, "importFileButton")->click();
        waitUntil([&] {
            const auto* page = child<ImportView>(shell, "importView");
            return page != nullptr && !page->isBusy();
        });
        // The merge and the page's update come with the last tick.
        QApplication::processEvents();
        gap = std::max(gap, clock.elapsed());
        frames.stop();
        worstGapMs = std::max(worstGapMs, static_cast<double>(gap));
        worstDialogGapMs = std::max(worstDialogGapMs, static_cast<double>(dialogGap));
        if (shell.state().exam().questions.empty()) {
            state.SkipWithError("nothing was imported");
        }
    }
    state.counters["max_frame_gap_ms"] = worstGapMs;
    state.counters["dialog_frame_gap_ms"] = worstDialogGapMs;
    state.counters["MB"] = static_cast<double>(bank.size()) / 1e6;
}

BENCHMARK(BM_ImportFrameGap)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/qt_bench_main.h"
