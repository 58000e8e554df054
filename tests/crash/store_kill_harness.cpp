// Crash safety of the stores: a child process saves results (ResultStore),
// creates logins (UserTable::createLogin), sets preferences
// (JsonFilePreferencesStore setString / setBool), all in one preferences file,
// and saves the current exam (ExamDraftStore, "draft.exam" beside it) in a
// loop in a temporary data folder, and reports every completed save through a
// pipe. The parent kills it with SIGKILL at a random moment and
// reads the folder back: what it holds must be exactly the state before the
// interrupted save or the state after it (never torn, never empty, nothing a
// completed save reported lost), and no stray files may pile up. The next child
// carries on from what the killed one left.
//
//   store_kill_harness [--kills N] [--seed S] [--epoch E] [--keep]
//
// runs N kills (default 25). Each child is killed during a step chosen at
// random among its first ten (two of each kind of save), at a random moment
// within the time a step has been taking, so the kills land in every kind of
// save and at every point of it however fast the disk is. Every E kills
// (default 25) the data folder starts empty again, so the stored lists stay
// small. Exit status 0 when every check held. The child mode
// (--child <file> <fd> <run>) is for the parent only.

#include "app/accounts/biometric_arming.h"
#include "app/accounts/local_crypto.h"
#include "app/accounts/password_hasher.h"
#include "app/accounts/user_table.h"
#include "app/model/exam.h"
#include "app/model/exam_draft_store.h"
#include "app/model/result_record.h"
#include "app/model/result_store.h"
#include "app/platform/json_file_preferences_store.h"
#include "app/text/json_reader.h"
#include "tests/support/fake_credential_store.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

const std::string kUsersKey = "k3y-of-thirty-printable-chars!";
const std::string kOwnerPassword = "Owner-Pass-14c";
constexpr const char* kTextKey = "harness_text";
constexpr const char* kFlagKey = "harness_flag";
constexpr int kOperations = 5;
constexpr const char* kPreferencesName = "preferences.json";
constexpr const char* kDraftName = "draft.exam";

// ---- What each step of a child does ----------------------------------------

std::string stepName(long run, long step) {
    return std::to_string(run) + "-" + std::to_string(step);
}

ResultRecord recordFor(long run, long step) {
    ResultRecord r;
    r.username = "student-" + stepName(run, step);
    r.examTitle = "Crash safety \u00e9";
    r.score = step % 5;
    r.total = 4;
    r.percent = r.score * 25;
    r.passed = r.score >= 3;
    r.timestamp = "2026-03-04 05:06:" + std::to_string(step % 60);
    r.details = R"({"number":1,"type":"single","status":"correct","question":"Q\n1",)"
                R"("selected":["A"],"correct":["A"],"choices":[],"explanation":""})"
                "\nplain line " +
                stepName(run, step);
    return r;
}

std::string loginFor(long run, long step) {
    return "user-" + stepName(run, step);
}
std::string passwordFor(long run, long step) {
    return "pw-" + stepName(run, step);
}

// A draft large enough (some hundred kilobytes) that a kill often lands inside its write.
Exam draftFor(long run, long step) {
    Exam exam;
    exam.title = "Draft " + stepName(run, step);
    exam.timeLimitMinutes = step;
    for (int n = 1; n <= 400; ++n) {
        Question q("single", "Question " + std::to_string(n) + " of " + stepName(run, step) +
                                 " \u00e9\nwith a second line");
        q.qnum = n;
        for (const char* label : {"A", "B", "C", "D"}) {
            q.choices.push_back(
                {label,
                 std::string("Choice ") + label + " of question " + std::to_string(n),
                 {},
                 {}});
        }
        q.correct = {"B"};
        q.explanation = "Because " + std::to_string(n);
        exam.questions.push_back(std::move(q));
    }
    return exam;
}

// The state the stores hold, as far as the child changes it.
struct State {
    std::vector<ResultRecord> results;
    std::vector<std::string> logins; // in table order, without the owner
    std::optional<std::string> text;
    std::optional<bool> flag;
    std::optional<Exam> draft;

    bool operator==(const State&) const = default;
};

// Step `step` of child `run`, applied to a state.
void apply(State& state, long run, long step) {
    switch (step % kOperations) {
    case 0:
        state.results.insert(state.results.begin(), recordFor(run, step));
        break;
    case 1:
        state.logins.push_back(loginFor(run, step));
        break;
    case 2:
        state.text = "text-" + stepName(run, step);
        break;
    case 3:
        state.flag = (step / kOperations) % 2 == 0;
        break;
    default:
        state.draft = draftFor(run, step);
        break;
    }
}

std::string describe(const State& s) {
    std::ostringstream out;
    out << s.results.size() << " results";
    if (!s.results.empty()) {
        out << " (newest " << s.results.front().username << ")";
    }
    out << ", " << s.logins.size() << " logins";
    if (!s.logins.empty()) {
        out << " (last " << s.logins.back() << ")";
    }
    out << ", text " << s.text.value_or("<none>") << ", flag "
        << (s.flag ? (*s.flag ? "true" : "false") : "<none>") << ", draft "
        << (s.draft ? s.draft->title : "<none>");
    return out.str();
}

// ---- The child -------------------------------------------------------------

[[noreturn]] void childFails(const std::string& what) {
    std::cerr << "child: " << what << std::endl;
    std::_Exit(3);
}

void report(int fd, long step) {
    // One write of a few bytes: a pipe takes it whole or not at all.
    const std::string line = std::to_string(step) + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        childFails("cannot report to the parent");
    }
}

[[noreturn]] void runChild(const fs::path& folder, int fd, long run) {
    JsonFilePreferencesStore prefs(folder / kPreferencesName);
    const ExamDraftStore drafts(folder / kDraftName);
    ResultStore results(prefs);
    std::vector<ResultRecord> list = results.load();
    FakeCredentialStore credentials;
    BiometricArming arming(prefs, credentials);
    // The cheapest hash: the stores are under test here, not the hash.
    UserTable users(prefs, LocalCrypto(kUsersKey), kOwnerPassword,
                    PasswordHasher(PasswordHasher::minimum()));
    users.load();
    for (long step = 0;; ++step) {
        switch (step % kOperations) {
        case 0:
            list.insert(list.begin(), recordFor(run, step));
            if (!results.save(list)) {
                childFails("a result was not saved");
            }
            break;
        case 1: {
            const CreateLoginOutcome outcome = users.createLogin(
                loginFor(run, step), passwordFor(run, step), std::string("owner"), arming);
            if (!outcome.created || !outcome.saved) {
                childFails("a login was not saved: " + outcome.notice);
            }
            break;
        }
        case 2:
            if (!prefs.setString(kTextKey, "text-" + stepName(run, step))) {
                childFails("a text was not saved");
            }
            break;
        case 3:
            if (!prefs.setBool(kFlagKey, (step / kOperations) % 2 == 0)) {
                childFails("a flag was not saved");
            }
            break;
        default:
            if (!drafts.save(draftFor(run, step))) {
                childFails("a draft was not saved");
            }
            break;
        }
        report(fd, step);
    }
}

// ---- The parent ------------------------------------------------------------

struct Options {
    long kills = 25;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    long epoch = 25;
    bool keep = false;
};

struct Totals {
    long kills = 0;
    long before = 0;     // the interrupted save had not reached the disk
    long after = 0;      // it had, but was not reported yet
    long reported = 0;   // completed saves reported by the children
    long tempLeft = 0;   // kills that left the temporary file of a write behind
    long tempReused = 0; // such files taken over by the next child's first write
    std::size_t mostFiles = 0;
    std::map<int, long> interruptedBy; // operation in flight at the kill
};

// Reads the folder back; the problems found go to `problems`.
State readBack(const fs::path& folder, std::vector<std::string>& problems) {
    State state;
    const ExamDraftStore::Loaded draft = ExamDraftStore(folder / kDraftName).load();
    if (!draft.keptAside.empty()) {
        problems.push_back("the draft could not be read and was kept aside");
    }
    state.draft = draft.exam;

    const fs::path file = folder / kPreferencesName;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return state;
    }
    const std::string bytes = test_support::readFile(file);
    const std::optional<Json> values = JsonFilePreferencesStore::parseContent(bytes);
    if (!values) {
        problems.push_back("the preferences file does not hold a JSON object (" +
                           std::to_string(bytes.size()) + " bytes)");
        return state;
    }
    for (const auto& [key, value] : values->items()) {
        if (key.find(".unreadable-") != std::string::npos) {
            problems.push_back("a value was kept aside as unreadable: " + key);
        }
    }

    JsonFilePreferencesStore prefs(file);
    if (const auto text = prefs.getString(ResultStore::kKey)) {
        try {
            const Json list = parseJson(*text);
            if (!list.is_array()) {
                problems.push_back("the stored results are not a list");
            }
        } catch (const JsonParseError&) {
            problems.push_back("the stored results are not JSON");
        }
    }
    state.results = ResultStore(prefs).load();

    if (const auto stored = prefs.getString(UserTable::kStoreKey)) {
        std::optional<UserTable::Users> table;
        try {
            table = UserTable::parseTable(LocalCrypto(kUsersKey).decrypt(*stored));
        } catch (const LocalCryptoError&) {
        }
        if (!table) {
            problems.push_back("the stored user table cannot be read");
        }
    }
    UserTable users(prefs, LocalCrypto(kUsersKey), kOwnerPassword,
                    PasswordHasher(PasswordHasher::minimum()));
    users.load();
    for (const auto& [id, entry] : users.users()) {
        if (id == UserTable::kOwnerId) {
            continue;
        }
        state.logins.push_back(id);
        // "user-<run>-<step>" was created with "pw-<run>-<step>".
        const std::string* hash = entry.find("password_hash");
        if (entry.find("password") != nullptr) {
            problems.push_back("login " + id + " is stored with a plain password");
        } else if (hash == nullptr || !PasswordHasher::verify(*hash, "pw-" + id.substr(5))) {
            problems.push_back("login " + id + " does not verify its password");
        }
        if (entry.role() != std::optional<std::string>("admin")) {
            problems.push_back("login " + id + " lost its role");
        }
    }
    state.text = prefs.getString(kTextKey);
    state.flag = prefs.getBool(kFlagKey);
    return state;
}

std::optional<long> parseNumber(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0) {
        return std::nullopt;
    }
    return value;
}

int usage() {
    std::cerr << "usage: store_kill_harness [--kills N] [--seed S] [--epoch E] [--keep]\n";
    return 2;
}

// The names in the data folder.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

int runParent(const std::string& self, const Options& options) {
    const std::uint64_t seed =
        options.seedGiven ? options.seed
                          : static_cast<std::uint64_t>(
                                std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<long> stepToKill(0, 2 * kOperations - 1);
    std::uniform_real_distribution<double> fraction(0.0, 1.25);
    // How long a step takes, from the reports (a running average).
    double stepUs = 20000;
    std::cout << "store_kill_harness: " << options.kills << " kills, seed " << seed << std::endl;

    test_support::TempFolder temp;
    Totals totals;
    State model;
    fs::path folder;
    // Each store's temporary file, with the first step of a child that writes through it.
    struct TempFile {
        std::string name;
        long firstWrite;
        bool left = false;
    };
    std::vector<TempFile> tempFiles = {{std::string(kPreferencesName) + ".tmp", 0},
                                       {std::string(kDraftName) + ".tmp", kOperations - 1}};
    for (long run = 0; run < options.kills; ++run) {
        if (run % options.epoch == 0) {
            folder = temp.path() / ("epoch-" + std::to_string(run / options.epoch));
            fs::create_directories(folder);
            model = State{};
            for (TempFile& t : tempFiles) {
                t.left = false;
            }
        }

        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("pipe");
            return 1;
        }
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string runText = std::to_string(run);
            ::execl(self.c_str(), self.c_str(), "--child", folder.c_str(), fd.c_str(),
                    runText.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);

        // Read the reports while waiting, so the pipe never fills up.
        std::string reports;
        long reported = 0;
        auto lastReport = std::chrono::steady_clock::now();
        const auto readSome = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) {
                return false;
            }
            char buffer[4096];
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0) {
                return false;
            }
            reports.append(buffer, static_cast<std::size_t>(n));
            const long lines = static_cast<long>(std::count(buffer, buffer + n, '\n'));
            if (lines > 0) {
                const auto now = std::chrono::steady_clock::now();
                if (reported > 0) {
                    const double us =
                        std::chrono::duration<double, std::micro>(now - lastReport).count() /
                        static_cast<double>(lines);
                    stepUs = 0.8 * stepUs + 0.2 * us;
                }
                lastReport = now;
                reported += lines;
            }
            return true;
        };
        const auto childEnded = [&] {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) != child) {
                return false;
            }
            std::cerr << "store_kill_harness: run " << run << ": the child ended by itself (status "
                      << status << ")\n";
            return true;
        };

        // The steps before the chosen one complete; the kill falls within it.
        const long target = stepToKill(random);
        const auto started = std::chrono::steady_clock::now();
        while (reported < target) {
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(60)) {
                std::cerr << "store_kill_harness: run " << run << ": the child made no progress\n";
                ::kill(child, SIGKILL);
                return 1;
            }
            if (!readSome(100) && childEnded()) {
                return 1;
            }
        }
        const auto deadline =
            std::chrono::steady_clock::now() +
            std::chrono::microseconds(static_cast<long>(fraction(random) * stepUs));
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                break;
            }
            if (left.count() < 1000) {
                std::this_thread::sleep_for(left);
                break;
            }
            if (!readSome(static_cast<int>(left.count() / 1000)) && childEnded()) {
                return 1;
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::cerr << "store_kill_harness: run " << run << ": the child ended by itself (status "
                      << status << ")\n";
            return 1;
        }
        while (readSome(1000)) {
        }
        ::close(fds[0]);

        // The reported steps: 0, 1, ... n-1, each once.
        long completed = 0;
        std::istringstream lines(reports);
        for (std::string line; std::getline(lines, line);) {
            if (line != std::to_string(completed)) {
                std::cerr << "store_kill_harness: run " << run << ": report \"" << line
                          << "\" out of order\n";
                return 1;
            }
            ++completed;
        }
        State before = model;
        for (long step = 0; step < completed; ++step) {
            apply(before, run, step);
        }
        State after = before;
        apply(after, run, completed);

        std::vector<std::string> problems;
        const State actual = readBack(folder, problems);
        if (actual == before) {
            ++totals.before;
        } else if (actual == after) {
            ++totals.after;
        } else {
            problems.push_back("the stores hold neither the state before the interrupted save (" +
                               describe(before) + ") nor the state after it (" + describe(after) +
                               ") but " + describe(actual));
        }

        const std::vector<std::string> names = namesIn(folder);
        totals.mostFiles = std::max(totals.mostFiles, names.size());
        for (const std::string& name : names) {
            const bool temporary = std::any_of(tempFiles.begin(), tempFiles.end(),
                                               [&](const TempFile& t) { return t.name == name; });
            if (name != kPreferencesName && name != kDraftName && !temporary) {
                problems.push_back("a stray file in the data folder: " + name);
            }
        }
        std::error_code ec;
        bool tempIsLeft = false;
        for (TempFile& t : tempFiles) {
            if (t.left && completed > t.firstWrite) {
                // The stale temporary file had to be taken over by the child's writes.
                ++totals.tempReused;
            }
            t.left = fs::exists(folder / t.name, ec);
            tempIsLeft = tempIsLeft || t.left;
        }
        if (tempIsLeft) {
            ++totals.tempLeft;
        }

        if (!problems.empty()) {
            std::cerr << "store_kill_harness: run " << run << " (seed " << seed << "), after "
                      << completed << " reported saves:\n";
            for (const std::string& problem : problems) {
                std::cerr << "  " << problem << "\n";
            }
            // Keep the evidence: the temporary folder goes when the harness ends.
            const fs::path kept =
                fs::temp_directory_path() / ("store-kill-" + std::to_string(seed));
            fs::remove_all(kept, ec);
            fs::copy(folder, kept, fs::copy_options::recursive, ec);
            std::cerr << "  the data folder is kept at " << kept << "\n";
            return 1;
        }
        ++totals.kills;
        totals.reported += completed;
        ++totals.interruptedBy[static_cast<int>(completed % kOperations)];
        model = actual;
    }

    if (options.keep) {
        const fs::path kept = fs::temp_directory_path() / ("store-kill-" + std::to_string(seed));
        std::error_code ec;
        fs::copy(temp.path(), kept, fs::copy_options::recursive, ec);
        std::cout << "store_kill_harness: data kept at " << kept << "\n";
    }
    std::cout << "store_kill_harness: " << totals.kills
              << " kills, all checks held: " << totals.reported
              << " saves reported; the interrupted save had not landed " << totals.before
              << " times and had landed unreported " << totals.after
              << " times; in flight at the kill: " << totals.interruptedBy[0] << " result saves, "
              << totals.interruptedBy[1] << " login creations, " << totals.interruptedBy[2]
              << " setString, " << totals.interruptedBy[3] << " setBool, "
              << totals.interruptedBy[4] << " draft saves; a temporary file "
              << "was left behind by " << totals.tempLeft << " kills (" << totals.tempReused
              << " of them taken over by the next child's writes); at most " << totals.mostFiles
              << " files in the data folder" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string_view(argv[1]) == "--child") {
        const auto fd = parseNumber(argv[3]);
        const auto run = parseNumber(argv[4]);
        if (!fd || !run) {
            return usage();
        }
        runChild(argv[2], static_cast<int>(*fd), *run);
    }
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--keep") {
            options.keep = true;
            continue;
        }
        if (!hasValue) {
            return usage();
        }
        const auto value = parseNumber(argv[++i]);
        if (!value) {
            return usage();
        }
        if (arg == "--kills") {
            options.kills = *value;
        } else if (arg == "--seed") {
            options.seed = static_cast<std::uint64_t>(*value);
            options.seedGiven = true;
        } else if (arg == "--epoch" && *value > 0) {
            options.epoch = *value;
        } else {
            return usage();
        }
    }
    // The child is this very program; a relative name would not survive a change of folder.
    std::error_code ec;
    const fs::path self = fs::canonical("/proc/self/exe", ec);
    return runParent(ec ? fs::absolute(argv[0]).string() : self.string(), options);
}
