#include "host/host_window.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>
#include <vector>

namespace {

// Arguments after the program path, as UTF-8 texts. Text that cannot be
// decoded becomes the empty text.
std::vector<std::string> entrypointArguments(const QStringList& arguments) {
    std::vector<std::string> result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        result.push_back(arguments[i].toStdString());
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setQuitOnLastWindowClosed(true);

    orvanta::EngineProject project = orvanta::EngineProject::forDataFolder(
        std::filesystem::path(QApplication::applicationDirPath().toStdString()) / "data");
    project.entrypointArguments = entrypointArguments(QApplication::arguments());

    orvanta::HostWindow window(std::move(project));
    if (!window.create(QStringLiteral("orvanta"), QPoint(10, 10), QSize(1280, 720))) {
        return EXIT_FAILURE;
    }
    // For the start-up benchmark: report when the first frame is on screen, on
    // the system-wide monotonic clock, and leave.
    if (qEnvironmentVariableIsSet("ORVANTA_EXIT_AFTER_FIRST_FRAME")) {
        QObject::connect(&window, &orvanta::HostWindow::firstFrameShown, [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-frame-ns %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QApplication::exit(0); });
        });
    }
    const int code = QApplication::exec();
    return code == 0 ? EXIT_SUCCESS : code;
}
