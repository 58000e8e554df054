// The window while a 26 MB text bank is imported through the real shell, under
// the offscreen platform: the longest gap between two ticks of a 60 Hz timer
// from the press on Import File until the questions are merged. Reading and
// parsing run off the UI thread, so the gap stays near one frame.
#include "app/import/import_view.h"
#include "app/shell/app_shell.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "tests/support/fake_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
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

// The bank as a platform that hands over a read stream delivers it: nothing is
// read while the user is still in the picker, every chunk on the thread that
// reads the stream.
class BankStream final : public FileReadStream {
public:
    explicit BankStream(std::shared_ptr<const std::string> bank) : bank_(std::move(bank)) {}

    StreamEvent next() override {
        if (at_ >= bank_->size()) {
            return StreamEnd{};
        }
        const std::size_t size = std::min<std::size_t>(1 << 20, bank_->size() - at_);
        StreamChunk chunk;
        chunk.bytes.assign(bank_->begin() + static_cast<std::ptrdiff_t>(at_),
                           bank_->begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return chunk;
    }
    void cancel() override {}

private:
    std::shared_ptr<const std::string> bank_;
    std::size_t at_ = 0;
};

class BankPicker final : public FilePicker {
public:
    explicit BankPicker(std::shared_ptr<const std::string> bank) : bank_(std::move(bank)) {}

    std::optional<PickedFile> pickFile(const std::vector<std::string>&) override {
        PickedFile file;
        file.name = "bank.txt";
        file.stream = std::make_unique<BankStream>(bank_);
        return file;
    }

private:
    std::shared_ptr<const std::string> bank_;
};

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
    const auto bank = std::make_shared<const std::string>(bankOf(26'000'000));
    double worstGapMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FakePlatform fake;
        BankPicker picker(bank);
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
        if (shell.state().exam().questions.empty()) {
            state.SkipWithError("nothing was imported");
        }
    }
    state.counters["max_frame_gap_ms"] = worstGapMs;
    state.counters["MB"] = static_cast<double>(bank->size()) / 1e6;
}

BENCHMARK(BM_ImportFrameGap)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/qt_bench_main.h"
