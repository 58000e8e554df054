// Crash safety of the stores: a child process stores results (ResultDatabase,
// after moving those an earlier version kept in the preferences into it),
// creates logins (UserTable::createLogin), sets preferences
// (JsonFilePreferencesStore setString / setBool), all in one preferences file,
// saves the current exam (ExamDraftStore, "draft.exam" beside it) and journals
// a running exam attempt (AttemptJournalStore, "attempt.journal.json") in a
// loop in a temporary data folder, and reports every completed save through a
// pipe. The parent kills it with SIGKILL at a random moment and
// reads the folder back: what it holds must be exactly the state before the
// interrupted save or the state after it (never torn, never empty, nothing a
// completed save reported lost), and no stray files may pile up. The next child
// carries on from what the killed one left; its attempt resumes from the journal.
//
//   store_kill_harness [--kills N] [--seed S] [--epoch E] [--journal-only] [--keep]
//
// runs N kills (default 25). Each child is killed during a step chosen at
// random among its first twelve (two of each kind of save), at a random moment
// within the time that kind of step has been taking, so the kills land in
// every kind of save and at every point of it however fast the disk is. With
// --journal-only every step is an attempt journal write: a quick round for
// the journal alone. Every E kills (default 25) the data folder starts empty
// again, so the stored lists stay small. Exit status 0 when every check held.
// The child mode (--child <file> <fd> <run> <all|journal>) is for the parent only.

#include "app/accounts/biometric_arming.h"
#include "app/accounts/local_crypto.h"
#include "app/accounts/password_hasher.h"
#include "app/accounts/user_table.h"
#include "app/exam/attempt_journal_store.h"
#include "app/exam/exam_attempt.h"
#include "app/exam/exam_fingerprint.h"
#include "app/model/exam.h"
#include "app/model/exam_draft_store.h"
#include "app/model/result_record.h"
#include "app/model/result_store.h"
#include "app/platform/json_file_preferences_store.h"
#include "app/results/result_database.h"
#include "app/results/result_move.h"
#include "app/text/json_reader.h"
#include "tests/support/fake_credential_store.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <array>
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
constexpr int kOperations = 6;
constexpr int kJournalOperation = 5;
constexpr const char* kPreferencesName = "preferences.json";
constexpr const char* kDraftName = "draft.exam";
constexpr const char* kResultsName = "results.sqlite";
constexpr const char* kJournalName = "attempt.journal.json";
constexpr const char* kJournalUser = "candidate-user";

// Which saves a child makes: every kind in turn, or attempt journal writes only.
enum class Mode { All, JournalOnly };

int operationOf(Mode mode, long step) {
    return mode == Mode::JournalOnly ? kJournalOperation : static_cast<int>(step % kOperations);
}

// ---- What each step of a child does ----------------------------------------

std::string stepName(long run, long step) {
    return std::to_string(run) + "-" + std::to_string(step);
}

// What an earlier version left in the preferences: 40 results, newest first.
std::vector<ResultRecord> legacyResults() {
    std::vector<ResultRecord> list;
    for (long i = 40; i > 0; --i) {
        ResultRecord r;
        r.username = "earlier-" + std::to_string(i);
        r.examTitle = "Kept from before";
        r.total = 2;
        r.timestamp = "2025-01-01 00:00:" + std::to_string(i % 60);
        r.details = "Q1 correct\nQ2 wrong";
        list.push_back(std::move(r));
    }
    return list;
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
        Question q(QuestionType::Single, "Question " + std::to_string(n) + " of " +
                                             stepName(run, step) + " \u00e9\nwith a second line");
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

// The exam the attempt runs on: big enough that its journal takes a while to write.
const ExamSnapshot& journalExam() {
    static const ExamSnapshot exam = [] {
        Exam e;
        e.title = "Journalled";
        e.shuffleQuestions = true;
        for (int n = 1; n <= 2000; ++n) {
            Question q(n % 10 == 0 ? QuestionType::DragDrop : QuestionType::Multiple,
                       "Question " + std::to_string(n));
            for (const char* label : {"A", "B", "C", "D"}) {
                q.choices.push_back({label, std::string("Choice ") + label, {}, {}});
            }
            q.correct = {"A"};
            e.questions.push_back(std::move(q));
        }
        return std::make_shared<const Exam>(std::move(e));
    }();
    return exam;
}

std::uint64_t journalFingerprint() {
    static const std::uint64_t fingerprint = examFingerprint(*journalExam());
    return fingerprint;
}

class FixedClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::from_time_t(1772600767); }
};

// The attempt after step `step` of child `run`: carried on from the journal
// before it (or started afresh), with a few of a candidate's actions.
AttemptJournal journalAfter(const std::optional<AttemptJournal>& previous, long run, long step) {
    static const FixedClock clock;
    ExamAttempt attempt(journalExam(), kJournalUser, clock, [] {
        auto engine = std::make_shared<std::mt19937_64>(7);
        return RandomBits([engine] { return (*engine)(); });
    });
    if (!previous || !attempt.resume(previous->attempt)) {
        attempt.start("Candidate " + stepName(run, step));
    }
    std::mt19937_64 pick(static_cast<std::uint64_t>(run) * 1000003u +
                         static_cast<std::uint64_t>(step));
    for (int action = 0; action < 4; ++action) {
        const std::uint64_t roll = pick();
        const std::string label(1, static_cast<char>('A' + roll / 8 % 4));
        switch (roll % 8) {
        case 0:
            attempt.setFlagged(!attempt.isFlagged());
            break;
        case 1:
            attempt.previousQuestion();
            break;
        case 2:
        case 3:
            // Never past the last question: that would submit.
            if (attempt.current() + 1 < attempt.order().size()) {
                attempt.nextQuestionOrSubmit();
            }
            break;
        default:
            if (attempt.currentQuestion()->qtype == QuestionType::DragDrop) {
                attempt.recordDragAnswer(LabelMap{{"S" + label, "T" + stepName(run, step)}});
            } else {
                attempt.chooseChoice(label);
            }
            break;
        }
    }
    return AttemptJournal{journalFingerprint(), kJournalUser, attempt.state()};
}

// The state the stores hold, as far as the child changes it.
struct State {
    std::vector<ResultRecord> results;
    std::vector<std::string> logins; // in table order, without the owner
    std::optional<std::string> text;
    std::optional<bool> flag;
    std::optional<Exam> draft;
    std::optional<AttemptJournal> journal;

    bool operator==(const State&) const = default;
};

// Step `step` of child `run`, applied to a state.
void apply(State& state, Mode mode, long run, long step) {
    switch (operationOf(mode, step)) {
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
    case 4:
        state.draft = draftFor(run, step);
        break;
    default:
        state.journal = journalAfter(state.journal, run, step);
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
        << (s.draft ? s.draft->title : "<none>") << ", journal ";
    if (s.journal) {
        out << "of " << s.journal->attempt.candidate << " at " << s.journal->attempt.current
            << " with " << s.journal->attempt.answeredCount() << " answered";
    } else {
        out << "<none>";
    }
    return out.str();
}

// ---- The child -------------------------------------------------------------

long microsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
}

[[noreturn]] void childFails(const std::string& what) {
    std::cerr << "child: " << what << std::endl;
    std::_Exit(3);
}

// The step and how long it took, in microseconds.
void report(int fd, long step, long micros) {
    // One write of a few bytes: a pipe takes it whole or not at all.
    const std::string line = std::to_string(step) + " " + std::to_string(micros) + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        childFails("cannot report to the parent");
    }
}

[[noreturn]] void runChild(const fs::path& folder, int fd, long run, Mode mode) {
    const AttemptJournalStore journals(folder / kJournalName);
    std::optional<AttemptJournal> journal;
    {
        AttemptJournalStore::Loaded loaded =
            journals.load(kJournalUser, journalFingerprint(), journalExam()->questions.size());
        if (loaded.found != AttemptJournalStore::Found::Resumable &&
            loaded.found != AttemptJournalStore::Found::Nothing) {
            childFails("the journal left behind cannot be resumed");
        }
        journal = std::move(loaded.journal);
    }
    if (mode == Mode::JournalOnly) {
        for (long step = 0;; ++step) {
            const auto started = std::chrono::steady_clock::now();
            journal = journalAfter(journal, run, step);
            if (!journals.save(*journal)) {
                childFails("a journal was not saved");
            }
            report(fd, step, microsSince(started));
        }
    }
    JsonFilePreferencesStore prefs(folder / kPreferencesName);
    const ExamDraftStore drafts(folder / kDraftName);
    ResultDatabase::Opened results = ResultDatabase::open(folder / kResultsName);
    if (results.database == nullptr) {
        childFails("the results database cannot be opened: " + results.detail);
    }
    if (moveStoredResults(prefs, *results.database, folder).failed) {
        childFails("the results of the preferences were not moved");
    }
    FakeCredentialStore credentials;
    BiometricArming arming(prefs, credentials);
    // The cheapest hash: the stores are under test here, not the hash.
    UserTable users(prefs, LocalCrypto(kUsersKey), kOwnerPassword,
                    PasswordHasher(PasswordHasher::minimum()));
    users.load();
    for (long step = 0;; ++step) {
        const auto started = std::chrono::steady_clock::now();
        switch (step % kOperations) {
        case 0:
            if (!results.database->insert(recordFor(run, step))) {
                childFails("a result was not stored: " + results.database->lastError());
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
        case 4:
            if (!drafts.save(draftFor(run, step))) {
                childFails("a draft was not saved");
            }
            break;
        default:
            journal = journalAfter(journal, run, step);
            if (!journals.save(*journal)) {
                childFails("a journal was not saved");
            }
            break;
        }
        report(fd, step, microsSince(started));
    }
}

// ---- The parent ------------------------------------------------------------

struct Options {
    long kills = 25;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    long epoch = 25;
    bool keep = false;
    Mode mode = Mode::All;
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

    AttemptJournalStore::Loaded journal =
        AttemptJournalStore(folder / kJournalName)
            .load(kJournalUser, journalFingerprint(), journalExam()->questions.size());
    if (journal.found != AttemptJournalStore::Found::Resumable &&
        journal.found != AttemptJournalStore::Found::Nothing) {
        problems.push_back("the attempt journal cannot be resumed and was kept aside");
    }
    state.journal = std::move(journal.journal);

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
    // The database's records, newest first, then those still waiting in the
    // preferences to be moved, which are older; a list moved but not yet removed
    // from the preferences counts once.
    ResultDatabase::Opened results = ResultDatabase::open(folder / kResultsName);
    if (results.database == nullptr) {
        problems.push_back("the results database cannot be opened: " + results.detail);
    } else {
        for (StoredResult& row : results.database->newest({}, 0, 1000000, true)) {
            state.results.push_back(std::move(row.record));
        }
    }
    if (const auto text = prefs.getString(ResultStore::kKey)) {
        const std::optional<std::vector<ResultRecord>> waiting = ResultStore::parse(*text);
        if (!waiting) {
            problems.push_back("the results of the preferences are not a list");
        } else if (results.database == nullptr || !results.database->hasMoved(*text)) {
            state.results.insert(state.results.end(), waiting->begin(), waiting->end());
        }
    }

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
    std::cerr << "usage: store_kill_harness [--kills N] [--seed S] [--epoch E] [--journal-only] "
                 "[--keep]\n";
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
    const Mode mode = options.mode;
    // Journal writes alone are quick, so a child of that round is killed sooner.
    std::uniform_int_distribution<long> stepToKill(
        0, mode == Mode::JournalOnly ? 3 : 2 * kOperations - 1);
    std::uniform_real_distribution<double> fraction(0.0, 1.25);
    // How long each kind of step takes, from the reports (a running average).
    std::array<double, kOperations> stepUs;
    stepUs.fill(20000);
    std::cout << "store_kill_harness: " << options.kills << " kills"
              << (mode == Mode::JournalOnly ? " of attempt journal writes" : "") << ", seed "
              << seed << std::endl;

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
    std::vector<TempFile> tempFiles = {
        {std::string(kPreferencesName) + ".tmp", 0},
        {std::string(kDraftName) + ".tmp", 4},
        {std::string(kJournalName) + ".tmp", mode == Mode::JournalOnly ? 0 : kJournalOperation}};
    for (long run = 0; run < options.kills; ++run) {
        if (run % options.epoch == 0) {
            folder = temp.path() / ("epoch-" + std::to_string(run / options.epoch));
            fs::create_directories(folder);
            model = State{};
            if (mode == Mode::All) {
                // Results as an earlier version kept them, for the first child to move.
                JsonFilePreferencesStore prefs(folder / kPreferencesName);
                model.results = legacyResults();
                ResultStore(prefs).save(model.results);
            }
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
                    runText.c_str(), mode == Mode::JournalOnly ? "journal" : "all",
                    static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);

        // Read the reports while waiting, so the pipe never fills up.
        std::string reports;
        std::size_t parsed = 0;
        long reported = 0;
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
            // Each complete line: "<step> <microseconds it took>".
            for (std::size_t end; (end = reports.find('\n', parsed)) != std::string::npos;
                 parsed = end + 1) {
                std::istringstream line(reports.substr(parsed, end - parsed));
                long step = -1;
                double us = 0;
                if (line >> step >> us && step >= 0) {
                    double& average = stepUs[static_cast<std::size_t>(operationOf(mode, step))];
                    average = 0.8 * average + 0.2 * us;
                }
                ++reported;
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
            std::chrono::microseconds(static_cast<long>(
                fraction(random) * stepUs[static_cast<std::size_t>(operationOf(mode, target))]));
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
            if (line.substr(0, line.find(' ')) != std::to_string(completed)) {
                std::cerr << "store_kill_harness: run " << run << ": report \"" << line
                          << "\" out of order\n";
                return 1;
            }
            ++completed;
        }
        State before = model;
        for (long step = 0; step < completed; ++step) {
            apply(before, mode, run, step);
        }
        State after = before;
        apply(after, mode, run, completed);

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
            const bool results = name == kResultsName ||
                                 name == std::string(kResultsName) + "-wal" ||
                                 name == std::string(kResultsName) + "-shm" ||
                                 name == "preferences.results-backup-1.json";
            if (name != kPreferencesName && name != kDraftName && name != kJournalName &&
                !temporary && !results) {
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
        ++totals.interruptedBy[operationOf(mode, completed)];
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
              << totals.interruptedBy[4] << " draft saves, " << totals.interruptedBy[5]
              << " journal writes; a temporary file "
              << "was left behind by " << totals.tempLeft << " kills (" << totals.tempReused
              << " of them taken over by the next child's writes); at most " << totals.mostFiles
              << " files in the data folder" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string_view(argv[1]) == "--child") {
        const auto fd = parseNumber(argv[3]);
        const auto run = parseNumber(argv[4]);
        if (!fd || !run) {
            return usage();
        }
        runChild(argv[2], static_cast<int>(*fd), *run,
                 std::string_view(argv[5]) == "journal" ? Mode::JournalOnly : Mode::All);
    }
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--keep") {
            options.keep = true;
            continue;
        }
        if (arg == "--journal-only") {
            options.mode = Mode::JournalOnly;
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
