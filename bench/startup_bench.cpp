// Time from process start to the first drawn frame, for the application and
// for a minimal Qt Widgets program, run alternately on the same machine.
// Usage: startup_bench ORVANTA MINIMAL [RUNS [DATA_FOLDER]]
// DATA_FOLDER, when given, is the application's data folder (say, one holding a
// large results database); otherwise it starts on an empty one.
// Each program prints "first-frame-ns N" (CLOCK_MONOTONIC) when its first
// frame is drawn and then exits.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from spawn to the reported first frame; negative on failure.
double timeToFirstFrame(const std::string& program) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const long long start = monotonicNs();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::size_t at = output.find("first-frame-ns ");
    if (at == std::string::npos) {
        return -1;
    }
    const long long frame = std::atoll(output.c_str() + at + std::strlen("first-frame-ns "));
    return static_cast<double>(frame - start) / 1e6;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-22s median %7.1f ms   min %7.1f ms   max %7.1f ms   (%zu runs)\n", name,
                median(times), times.front(), times.back(), times.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench ORVANTA MINIMAL [RUNS [DATA_FOLDER]]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    // A fresh data folder and configuration, so the application starts as a
    // new installation would, without touching the user's own.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("orvanta-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    setenv("ORVANTA_DATA_DIR", argc > 4 ? argv[4] : scratch.c_str(), 1);
    setenv("ORVANTA_CONFIG", (scratch / "orvanta.conf").c_str(), 1);
    setenv("ORVANTA_EXIT_AFTER_FIRST_FRAME", "1", 1);
    if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }

    std::vector<double> app;
    std::vector<double> minimal;
    timeToFirstFrame(argv[1]); // the first start creates the configuration
    for (int i = 0; i < runs; ++i) {
        const double a = timeToFirstFrame(argv[1]);
        const double m = timeToFirstFrame(argv[2]);
        if (a < 0 || m < 0) {
            std::fprintf(stderr, "startup_bench: a program did not report its first frame\n");
            std::filesystem::remove_all(scratch);
            return 1;
        }
        app.push_back(a);
        minimal.push_back(m);
    }
    std::filesystem::remove_all(scratch);
    report("orvanta", app);
    report("minimal Qt Widgets", minimal);
    std::printf("orvanta / minimal: %.2fx (medians)\n", median(app) / median(minimal));
    return 0;
}
