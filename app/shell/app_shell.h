#pragma once

#include "app/accounts/biometric_arming.h"
#include "app/accounts/user_table.h"
#include "app/import/import_flow.h"
#include "app/model/exam_draft_store.h"
#include "app/model/exam_save.h"
#include "app/results/results_page.h"
#include "app/shell/shell_state.h"
#include "app/ui/notice_bar.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

template <typename T> class QFutureWatcher;
class QHBoxLayout;
class QStackedLayout;
class QVBoxLayout;

namespace orvanta {

class AttemptJournalStore;
class BuilderView;
class DraftSaver;
class ExamDraftStore;
class HeaderBar;
class ImportView;
class LoginScreen;
class NavigationRail;
class NoticeBar;
class ResultArchive;
struct Platform;
class Theme;

// Holds the whole working state for the run and decides what the window
// shows: the sign-in screen while nobody is signed in, afterwards the rail
// with the five pages, or the exam page alone.
class AppShell final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        Platform& platform;
        Theme& theme;
        std::string ownerAccountPassword;
        std::string localUsersKey;
        QPixmap logo;
        std::chrono::milliseconds noticeDuration = kNoticeDuration;
        // Where the current exam is kept between runs; none keeps it in memory only.
        ExamDraftStore* drafts = nullptr;
        // Where a running attempt is kept, to be resumed after a crash; none keeps
        // it in memory only.
        AttemptJournalStore* journal = nullptr;
        // The results database; none keeps the results for the run only.
        std::filesystem::path resultsDatabase = {};
    };

    // The rail shows its labels only when the window is wider than this.
    static constexpr int kExtendedRailMinWidth = 1101;

    explicit AppShell(Inputs inputs, QWidget* parent = nullptr);
    ~AppShell() override;

    const ShellState& state() const { return state_; }
    NoticeBar* notices() const { return notices_; }

    // The stored results; none until the window is up.
    ResultArchive* results() const { return results_.get(); }
    // Shows a notice at the bottom of the window; later ones wait their turn.
    void _snack(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadResults();
    // Stores a finished attempt, then shows the results page.
    void _saveResults(ResultRecord record);
    void _loadLocalUsers();
    void _signIn(const std::string& userId, const std::string& password);
    void _importExamText();
    void finishImport(ParsedImport parsed);
    void repairImport();
    ImportView* importView() const;
    void _saveExam();
    void _saveExamAs();
    std::optional<std::filesystem::path> chooseSavePlace(const std::string& suggestedName);
    void runSave(std::function<ExamSaveOutcome()> work);
    void saveEnded(const ExamSaveOutcome& outcome);
    void askBeforeReplacing(PreparedExamFile prepared);
    BuilderView* builder() const;
    void _createOneTimeLocalLogin();
    void retake(const ResultRecord& record);
    void loadDraft();
    // Runs the question editor on `question`, keeping its unsaved work with the
    // draft while it is open; `original` and `place` say what its Save replaces.
    std::optional<Question> runQuestionEditor(const Question& question,
                                              std::optional<Question> original, std::size_t place);
    void offerKeptQuestion();
    void openKeptQuestion();
    void examChanged();
    void exitNow();

    void rebuild();
    void showLogin();
    void showWorkspace();
    void showExamAlone();
    QWidget* createPage(Page page);
    void showPage(Page page);
    QWidget* createResultsPage();
    // Runs an item analysis off the UI thread, on a connection of its own.
    void analyseResults(ItemAnalysisOptions options, std::function<void(double)> progress,
                        std::function<void(ItemAnalysis)> done);
    void openAnalysedQuestion(std::int64_t number);
    void exportResultSheet(const ResultRecord& record);
    void exportAnalysis(const ItemAnalysis& analysis, const ItemAnalysisOptions& options);
    // Writes the bytes `make` gives (off the UI thread) where the user chooses.
    void exportFile(const std::string& suggestedName, std::function<std::string()> make,
                    FileAccess access);
    // Runs an export off the UI thread and tells how it ended.
    void runExport(std::function<SavedFile()> work);
    // The exam as a Moodle XML bank.
    void exportForMoodle();
    void clearResults();
    // Writes the listed attempts as CSV where the user chooses, off the UI thread.
    void exportResults(bool perQuestion);
    // Asks for a day and deletes every attempt before it, with an Undo.
    void deleteOldResults();
    // The notice after results were removed, with an Undo that brings them back.
    void offerToRestore(const QString& notice, std::int64_t batch);
    void selectDestination(int index);
    void logout();
    void updateRail();

    Platform& platform_;
    Theme& theme_;
    ShellState state_;
    std::filesystem::path resultsFile_;
    std::unique_ptr<ResultArchive> results_;
    ResultsPage::Tab resultsTab_ = ResultsPage::Tab::Attempts;
    BiometricArming arming_;
    UserTable _localUsers;
    QPixmap logo_;
    ExamDraftStore* draftStore_;
    AttemptJournalStore* journalStore_;
    DraftSaver* drafts_ = nullptr;
    // The import being read, if any; one runs at a time.
    QFutureWatcher<ParsedImport>* importing_ = nullptr;
    // The report of the last text import, shown on the Import page.
    std::optional<ImportReport> importReport_;
    QString importReportFile_;
    // The save under way, if any; one runs at a time.
    QFutureWatcher<ExamSaveOutcome>* saving_ = nullptr;
    // The exam files this run wrote into the downloads folder for the current
    // exam, by name, as they were written: these are replaced without asking.
    std::map<std::string, FileFingerprint> writtenFiles_;
    // The question the editor had open when the last run ended, until it is
    // opened again.
    std::optional<KeptQuestion> keptQuestion_;

    QStackedLayout* stack_;
    NoticeBar* notices_;
    QPointer<LoginScreen> login_;
    QWidget* workspace_;
    NavigationRail* rail_;
    HeaderBar* header_;
    // Recolours the header's subtitle when the theme changes.
    std::uint64_t themeSubscription_ = 0;
    QVBoxLayout* pageColumn_;
    QPointer<QWidget> page_;
    std::optional<Page> shownPage_;
    QPointer<QWidget> examAlone_;
};

} // namespace orvanta
