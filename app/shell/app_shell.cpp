/*
 * Provides the top-level widget of a session, which switches a stacked layout between the login
 * screen, a full-window exam and a workspace made of a navigation rail, a header and one page.
 * Sign-in, exam edits and page choices all end in rebuild, which uses state_ to pick one of the
 * three and recreates the page only when the selection changed. Slow work (parsing an import,
 * saving an exam, exports and item analysis) runs through QtConcurrent. Each such job has a
 * QFutureWatcher whose finished handler runs back on the UI thread. importing_ and saving_ also
 * act as busy flags, so only one import and one save run at a time. Screens and pages are dropped
 * through retire, so a handler can replace the widget that called it.
 */
#include "app/shell/app_shell.h"

#include "app/builder/builder_view.h"
#include "app/builder/question_editor_dialog.h"
#include "app/exam/exam_text_scales.h"
#include "app/exam/take_exam_view.h"
#include "app/import/import_flow.h"
#include "app/import/import_view.h"
#include "app/import/moodle_xml_writer.h"
#include "app/model/exam_draft_store.h"
#include "app/platform/platform.h"
#include "app/results/result_archive.h"
#include "app/results/result_move.h"
#include "app/results/result_pdf_report.h"
#include "app/results/results_export.h"
#include "app/results/results_view.h"
#include "app/results/retake_questions.h"
#include "app/results/stored_item_analysis.h"
#include "app/shell/draft_saver.h"
#include "app/shell/header_bar.h"
#include "app/shell/login_screen.h"
#include "app/shell/settings_view.h"
#include "app/theme/app_theme.h"
#include "app/ui/buttons.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/navigation_rail.h"
#include "app/ui/notice_bar.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "app/ui/wrapping_label.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <vector>

namespace orvanta {

namespace {

// The round badge at the top of the rail: a white cap on the primary colour.
class RailAvatar final : public QWidget {
public:
    // A fixed square size keeps the ellipse that paintEvent draws over rect() a circle.
    explicit RailAvatar(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("railAvatar"));
        setFixedSize(48, 48);
    }

protected:
    // Draws a filled circle in the palette's Highlight colour, then the school glyph from the icon
    // font, 26 px, white, centred.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawEllipse(rect());
        QFont font(QString::fromLatin1(kIconFontFamily));
        font.setPixelSize(26);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, glyphText(glyph::kSchool));
    }
};

// The positions of these five entries are the indexes the rail reports to selectDestination, so
// their order has to match the page indexes.
std::vector<RailDestination> railDestinations() {
    return {
        {QStringLiteral("Builder"), glyphText(glyph::kViewQuilt), glyphText(glyph::kViewDashboard)},
        {QStringLiteral("Import"), glyphText(glyph::kUpload), glyphText(glyph::kFolderUpload)},
        {QStringLiteral("Take Exam"), glyphText(glyph::kPlayCircleOutline),
         glyphText(glyph::kPlayCircle)},
        {QStringLiteral("Results"), glyphText(glyph::kPoll), glyphText(glyph::kPollBox)},
        {QStringLiteral("Settings"), glyphText(glyph::kSettings), glyphText(glyph::kSettings)},
    };
}

// Pages that are still to come show nothing under their title.
QWidget* emptyPage(const QString& objectName) {
    auto* page = new QWidget;
    page->setObjectName(objectName);
    return page;
}

// Widgets are often replaced from inside their own signal handlers, so they
// leave the layout at once and are deleted once the handler has returned.
void retire(QWidget* widget) {
    // Null is allowed because callers pass login_, page_ or examAlone_ whether or not that screen
    // exists; hide and setParent take it out of the stack or column at once, and deleteLater waits
    // for the event loop.
    if (widget != nullptr) {
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    }
}

// A file's name: what an exam of that title would be saved as, with `extension`.
std::string fileNameFor(const std::string& title, const std::string& extension) {
    // If examSaveName gives "Biology.exam", its last five characters are cut and ".pdf" makes
    // "Biology.pdf"; a name without that ending just has the extension added.
    std::string name = examSaveName(title);
    if (name.ends_with(".exam")) {
        name.resize(name.size() - 5);
    }
    return name + extension;
}

} // namespace

// Builds the workspace (rail, 1-px divider, then a column of header over page) as the stack's
// first widget; the login and exam screens are added to the stack later, when first needed.
AppShell::AppShell(Inputs inputs, QWidget* parent)
    : QWidget(parent), platform_(inputs.platform), theme_(inputs.theme),
      resultsFile_(std::move(inputs.resultsDatabase)),
      arming_(inputs.platform.preferences, inputs.platform.credentials),
      _localUsers(inputs.platform.preferences, LocalCrypto(std::move(inputs.localUsersKey)),
                  std::move(inputs.ownerAccountPassword)),
      logo_(std::move(inputs.logo)), draftStore_(inputs.drafts), journalStore_(inputs.journal),
      stack_(new QStackedLayout(this)), notices_(nullptr), workspace_(new QWidget(this)),
      rail_(new NavigationRail(theme_, workspace_)),
      header_(new HeaderBar(QString(), QString(), workspace_)), pageColumn_(nullptr) {
    setObjectName(QStringLiteral("appShell"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    rail_->setObjectName(QStringLiteral("navigationRail"));
    rail_->setDestinations(railDestinations());
    rail_->setLeading(new RailAvatar(rail_));
    auto* trailing = new QWidget(rail_);
    auto* trailingColumn = new QVBoxLayout(trailing);
    trailingColumn->setContentsMargins(0, 0, 0, 0);
    trailingColumn->setSpacing(8);
    auto* logoutButton =
        new IconButton(glyphText(glyph::kLogout), QStringLiteral("Logout"), trailing);
    logoutButton->setObjectName(QStringLiteral("logoutButton"));
    auto* exitButton = new IconButton(glyphText(glyph::kPower), QStringLiteral("Exit"), trailing);
    exitButton->setObjectName(QStringLiteral("shellExitButton"));
    trailingColumn->addWidget(logoutButton, 0, Qt::AlignHCenter);
    trailingColumn->addWidget(exitButton, 0, Qt::AlignHCenter);
    rail_->setTrailing(trailing);
    connect(rail_, &NavigationRail::destinationSelected, this,
            [this](int index) { selectDestination(index); });
    connect(logoutButton, &QToolButton::clicked, this, [this] { logout(); });
    connect(exitButton, &QToolButton::clicked, this, [this] { exitNow(); });

    auto* divider = new QFrame(workspace_);
    divider->setObjectName(QStringLiteral("railDivider"));
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    divider->setBackgroundRole(QPalette::Mid);

    auto* column = new QWidget(workspace_);
    pageColumn_ = new QVBoxLayout(column);
    pageColumn_->setContentsMargins(0, 0, 0, 0);
    pageColumn_->setSpacing(0);
    pageColumn_->addWidget(header_);
    // The header's subtitle colour follows the theme: it is applied once for the current choice
    // and then on every change, until the destructor unsubscribes so the callback never reaches a
    // destroyed shell.
    const auto inkHeader = [this](const std::string& themeName) {
        header_->setSubtitleInk(toQColor(quietInk(themeName)));
    };
    inkHeader(theme_.choice().value());
    themeSubscription_ = theme_.choice().subscribe(inkHeader);

    auto* row = new QHBoxLayout(workspace_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(rail_);
    row->addWidget(divider);
    row->addWidget(column, 1);
    stack_->addWidget(workspace_);

    // The notice bar is a child of the shell but not of the stack, so it can sit above any screen;
    // rebuild raises it each time.
    notices_ = new NoticeBar(this, inputs.noticeDuration);

    // No one is signed in yet, so this first rebuild shows the login screen.
    rebuild();
    // A DraftSaver exists only with a draft store; every later use checks drafts_ for null.
    if (draftStore_ != nullptr) {
        drafts_ = new DraftSaver(
            *draftStore_, [this] { return state_.document().snapshot(); }, this);
    }
    // Every edit of the exam marks the draft for saving and rebuilds the visible screen.
    state_.document().subscribe([this](const ExamChange&) { examChanged(); });
    // The draft, the stored results, then the accounts, are read once the window is up.
    QTimer::singleShot(0, this, [this] {
        loadDraft();
        _loadResults();
        _loadLocalUsers();
    });
}

// A save under way finishes first: the worker writes through the platform's saver.
AppShell::~AppShell() {
    // Disconnecting before waiting keeps the finished handlers of an import or save still running
    // from touching a shell that is being destroyed.
    theme_.choice().unsubscribe(themeSubscription_);
    if (importing_ != nullptr) {
        importing_->disconnect(this);
        importing_->waitForFinished();
    }
    if (saving_ != nullptr) {
        saving_->disconnect(this);
        saving_->waitForFinished();
    }
    // The DraftSaver's snapshot function reads state_, so it is deleted while the members still
    // exist.
    delete drafts_;
    // The pages follow the exam document, which goes with the members, before
    // the children of the window would.
    delete page_.data();
    delete examAlone_.data();
}

void AppShell::_snack(const QString& text) {
    // Every user-facing message in the shell goes through this one notice bar.
    notices_->post(text);
}

void AppShell::_loadResults() {
    // When the archive cannot be opened, results_ stays null and the notices say why; the code
    // below checks results_ before using it.
    ResultArchive::Opened opened = ResultArchive::open(resultsFile_, &platform_.preferences);
    results_ = std::move(opened.archive);
    for (const QString& notice : opened.notices) {
        _snack(notice);
    }
    rebuild();
}

void AppShell::_saveResults(ResultRecord record) {
    // Rebuilds only while the exam screen is up or the Results page is shown; other pages are left
    // as they are.
    const auto shown = [this] {
        if (!examAlone_.isNull() || shownPage_ == Page::Results) {
            rebuild();
        }
    };
    // With no archive, the record is written next to the results file by keepUnstoredResult,
    // unless no file was set, and the notice names the kept file.
    if (results_ == nullptr) {
        const std::optional<std::filesystem::path> kept =
            resultsFile_.empty() ? std::nullopt
                                 : keepUnstoredResult(record, resultsFile_.parent_path());
        _snack(kept ? QStringLiteral("The result could not be stored. It was kept in %1.")
                          .arg(QString::fromStdU16String(kept->filename().u16string()))
                    : QStringLiteral("The result could not be stored."));
        shown();
        return;
    }
    // Storing is asynchronous: the callback reports a failure, with the problem and any fallback
    // file, and runs shown() in both cases.
    results_->store(std::move(record), [this, shown](const ResultArchive::Stored& outcome) {
        if (!outcome.stored) {
            _snack(outcome.keptIn
                       ? QStringLiteral("The result could not be stored: %1 It was kept in %2.")
                             .arg(outcome.problem,
                                  QString::fromStdU16String(outcome.keptIn->filename().u16string()))
                       : QStringLiteral("The result could not be stored: %1").arg(outcome.problem));
        }
        shown();
    });
}

void AppShell::_loadLocalUsers() {
    _localUsers.load();
    // The rebuild lets the login screen and pages see the accounts just loaded.
    rebuild();
}

void AppShell::_signIn(const std::string& userId, const std::string& password) {
    // A refused sign-in only shows the outcome's notice. On success the state takes the outcome
    // before offerKeptQuestion runs, because that call checks isSignedIn.
    const SignInOutcome outcome = _localUsers.signIn(userId, password, arming_);
    if (!outcome.signedIn) {
        _snack(QString::fromStdString(outcome.notice));
        return;
    }
    state_.signIn(outcome);
    rebuild();
    offerKeptQuestion();
}

// Picking stays on the UI thread; reading and parsing a bank of many megabytes
// runs off it, and the result is merged back here in one step.
void AppShell::_importExamText() {
    // A running import blocks a second one; the request is ignored without a notice.
    if (importing_ != nullptr) {
        return;
    }
    std::variant<PickedFile, ParsedImport> picked = pickImportFile(platform_.filePicker);
    // When picking yields no file to read, the outcome is already final and is handled right here,
    // on the UI thread.
    if (auto* none = std::get_if<ParsedImport>(&picked)) {
        finishImport(std::move(*none));
        return;
    }
    // The file sits behind a shared_ptr, so the worker lambda can be copied while the file itself
    // is moved out once, in the worker.
    auto file = std::make_shared<PickedFile>(std::move(std::get<PickedFile>(picked)));
    importing_ = new QFutureWatcher<ParsedImport>(this);
    connect(importing_, &QFutureWatcher<ParsedImport>::finished, this, [this] {
        // importing_ is cleared before finishImport, so any page built during it no longer counts
        // as busy and a new import can start.
        QFutureWatcher<ParsedImport>* watcher = std::exchange(importing_, nullptr);
        watcher->deleteLater();
        finishImport(watcher->future().takeResult());
    });
    // The Import page may not be shown; createPage sets busy from importing_ when it is made
    // later.
    if (ImportView* page = importView()) {
        page->setBusy(true);
    }
    importing_->setFuture(QtConcurrent::run([file] { return readPickedFile(std::move(*file)); }));
}

void AppShell::finishImport(ParsedImport parsed) {
    if (ImportView* page = importView()) {
        page->setBusy(false);
    }
    // Cancelling is silent: no notice, and the document is unchanged.
    if (parsed.outcome == ImportOutcome::Cancelled) {
        return;
    }
    const QString notice = QString::fromStdString(parsed.notice);
    // Any other failure shows only the notice and leaves the exam as it was.
    if (parsed.outcome != ImportOutcome::Imported || !parsed.result) {
        _snack(notice);
        return;
    }
    ExamDocument& document = state_.document();
    // This is measured before the merge, so undo is offered only when a replacement threw away
    // existing questions.
    const bool hadQuestions = !document.exam().questions.empty();
    const bool replaced = document.mergeImport(std::move(*parsed.result));
    // The report is kept on the shell, so an Import page created later shows it as well.
    importReport_ = std::move(parsed.report);
    importReportFile_ = QString::fromStdString(parsed.fileName);
    if (ImportView* page = importView()) {
        page->showReport(importReport_ ? &*importReport_ : nullptr, importReportFile_);
    }
    // Files saved for the exam before are another exam's now.
    if (replaced) {
        writtenFiles_.clear();
    }
    // An exam document replaced an exam with questions: the notice can undo
    // it, as one step of the exam's history.
    if (replaced && hadQuestions) {
        // The step is taken right after the merge, so the Undo action refers to this import even
        // if more edits follow.
        const ExamDocument::StepId step = document.lastStep();
        notices_->post(notice, NoticeAction{QStringLiteral("Undo"),
                                            [this, step] { state_.document().undoThrough(step); }});
    } else {
        _snack(notice);
    }
}

void AppShell::repairImport() {
    // There is nothing to do without a report or when none of its entries can be repaired.
    if (!importReport_ || importReport_->repairableCount() == 0) {
        return;
    }
    const std::size_t added = state_.document().appendRepaired(*importReport_);
    // The report is replaced by its post-repair form, so the page shows only what is left.
    importReport_ = importReport_->afterRepair();
    if (ImportView* page = importView()) {
        page->showReport(&*importReport_, importReportFile_);
    }
    // One added question gets the singular text; three give "Repaired and imported 3 questions".
    _snack(added == 1 ? QStringLiteral("Repaired and imported 1 question")
                      : QStringLiteral("Repaired and imported %1 questions")
                            .arg(static_cast<qulonglong>(added)));
}

ImportView* AppShell::importView() const {
    // Null when the current page is not the Import page, or when no page exists.
    return qobject_cast<ImportView*>(page_.data());
}

// Embedding reads picture files and a large exam takes a while to write, so the
// save runs off the UI thread on the version of the exam current when it
// began; the pictures it embedded come back into the current exam when it ends.
// A file of the same name that this program did not write for this exam in
// this run is not replaced without asking.
void AppShell::_saveExam() {
    // Only one save runs at a time; saving_ also drives the builder's busy state.
    if (saving_ != nullptr) {
        return;
    }
    // writtenFiles_ is keyed by save name; a hit gives the worker the fingerprint of the file this
    // run wrote, so it can recognise that file.
    std::optional<FileFingerprint> ours;
    if (const auto found = writtenFiles_.find(examSaveName(state_.exam().title));
        found != writtenFiles_.end()) {
        ours = found->second;
    }
    // The snapshot is taken now, so edits made while the save runs do not enter this file.
    runSave([exam = state_.document().snapshot(), &saver = platform_.fileSaver, ours] {
        return saveExamFileUnlessTaken(*exam, saver, ours);
    });
}

// Save as: the place is chosen first, then the exam is made ready and written
// off the UI thread.
void AppShell::_saveExamAs() {
    if (saving_ != nullptr) {
        return;
    }
    // The dialog runs on the UI thread before any work; with no place chosen nothing happens.
    const std::optional<std::filesystem::path> path =
        chooseSavePlace(examSaveName(state_.exam().title));
    if (!path) {
        return;
    }
    // outcome.written stays empty, so a Save as records no fingerprint in writtenFiles_.
    runSave([exam = state_.document().snapshot(), path = *path] {
        PreparedExamFile prepared = prepareExamFile(*exam);
        ExamSaveOutcome outcome;
        outcome.fileName = prepared.fileName;
        outcome.file = savePreparedFileAs(prepared, path);
        outcome.pictures = std::move(prepared.pictures);
        return outcome;
    });
}

void AppShell::exportResults(bool perQuestion) {
    const std::optional<std::filesystem::path> place =
        chooseSavePlace(perQuestion ? "Orvanta answers.csv" : "Orvanta results.csv");
    if (!place) {
        return;
    }
    // Only values are captured: the database path (empty when no archive is open), the filter in
    // effect now, the mode and the target.
    runExport([database = results_ != nullptr ? results_->file() : std::filesystem::path(),
               filter = state_.visibleResults(), perQuestion, path = *place] {
        SavedFile file;
        // A connection of its own: the page reads on while the file is written.
        ResultDatabase::Opened opened = ResultDatabase::open(database, true);
        if (opened.database == nullptr) {
            file.pathOrError = resultDatabaseProblemText(opened.problem, "The results database");
            return file;
        }
        const std::optional<std::string> error = exportResultsCsv(
            *opened.database, filter,
            perQuestion ? ResultsCsv::Rows::Answers : ResultsCsv::Rows::Attempts, path);
        // The path's UTF-8 bytes are copied into a std::string, so the notice, built with
        // fromStdString, shows non-ASCII names correctly.
        const std::u8string name = path.u8string();
        file.saved = !error;
        file.pathOrError = error ? *error : std::string(name.begin(), name.end());
        return file;
    });
}

void AppShell::exportFile(const std::string& suggestedName, std::function<std::string()> make,
                          FileAccess access) {
    // The place is chosen on the UI thread; the bytes are produced and written off it.
    const std::optional<std::filesystem::path> place = chooseSavePlace(suggestedName);
    if (!place) {
        return;
    }
    // make runs in the worker, so building the PDF or XML also stays off the UI thread.
    runExport([make = std::move(make), path = *place, access] {
        return saveBytesAs(make(), path, access);
    });
}

void AppShell::runExport(std::function<SavedFile()> work) {
    // Each export gets its own watcher, so unlike saves several exports can run at once; the
    // watcher is deleted after it reports.
    auto* watcher = new QFutureWatcher<SavedFile>(this);
    connect(watcher, &QFutureWatcher<SavedFile>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const SavedFile file = watcher->result();
        _snack(file.saved ? QString::fromStdString(saveNotice(file))
                          : QStringLiteral("Could not write the file: %1")
                                .arg(QString::fromStdString(file.pathOrError)));
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// The record is captured by value, so the worker keeps its own copy while the page that asked may
// go away.
void AppShell::exportResultSheet(const ResultRecord& record) {
    // Reports name people: readable by their owner only.
    exportFile(
        fileNameFor(record.username + " " + record.examTitle, ".pdf"),
        [record] { return resultSheetPdf(record).toStdString(); }, FileAccess::OwnerOnly);
}

void AppShell::exportAnalysis(const ItemAnalysis& analysis, const ItemAnalysisOptions& options) {
    // The copy handed to the worker has its exam pointer set to null, so the PDF is made without
    // referring to an exam object.
    ItemAnalysisOptions kept = options;
    kept.exam = nullptr;
    exportFile(
        fileNameFor("Item analysis " + options.examTitle, ".pdf"),
        [analysis, kept] { return itemAnalysisPdf(analysis, kept).toStdString(); },
        FileAccess::OwnerOnly);
}

// The snapshot is taken at click time; later edits are not exported.
void AppShell::exportForMoodle() {
    // An exam for a learning platform, shared like any exam file.
    exportFile(
        fileNameFor(state_.exam().title, ".xml"),
        [exam = state_.document().snapshot()] { return writeMoodleXml(*exam); },
        FileAccess::AsUserDefault);
}

// An exception from the picker becomes a notice and nullopt, so every caller handles it like a
// cancel.
std::optional<std::filesystem::path> AppShell::chooseSavePlace(const std::string& suggestedName) {
    try {
        return platform_.filePicker.chooseSaveFile(suggestedName);
    } catch (const std::exception& error) {
        _snack(QStringLiteral("Could not open the save dialog: %1")
                   .arg(QString::fromUtf8(error.what())));
        return std::nullopt;
    }
}

void AppShell::runSave(std::function<ExamSaveOutcome()> work) {
    // saving_ marks a save as running for _saveExam, _saveExamAs and any builder page created
    // meanwhile.
    saving_ = new QFutureWatcher<ExamSaveOutcome>(this);
    connect(saving_, &QFutureWatcher<ExamSaveOutcome>::finished, this, [this] {
        // saving_ is cleared first, so askBeforeReplacing can start a new runSave from inside this
        // handler.
        QFutureWatcher<ExamSaveOutcome>* watcher = std::exchange(saving_, nullptr);
        watcher->deleteLater();
        ExamSaveOutcome outcome = watcher->future().takeResult();
        if (BuilderView* page = builder()) {
            page->setSaving(false);
        }
        // Called for every outcome, including failures and saves that wait for consent.
        state_.document().picturesEmbedded(outcome.pictures);
        // When consent is needed, the dialog takes over and its choice may start another save;
        // saveEnded is skipped.
        if (outcome.needsConsent && outcome.prepared) {
            askBeforeReplacing(std::move(*outcome.prepared));
            return;
        }
        saveEnded(outcome);
    });
    if (BuilderView* page = builder()) {
        page->setSaving(true);
    }
    // Exceptions from the work become a failed outcome carrying the message, so the finished
    // handler always has an outcome to report.
    saving_->setFuture(QtConcurrent::run([work = std::move(work)] {
        try {
            return work();
        } catch (const std::exception& error) {
            ExamSaveOutcome failed;
            failed.file = {false, error.what()};
            return failed;
        }
    }));
}

void AppShell::saveEnded(const ExamSaveOutcome& outcome) {
    // Only a save that wrote through the saver brings back a fingerprint, which lets a later Save
    // of the same name replace that file without asking.
    if (outcome.written) {
        writtenFiles_[outcome.fileName] = *outcome.written;
    }
    // The same call reports both success and failure; saveNotice builds the text from the
    // SavedFile.
    _snack(QString::fromStdString(saveNotice(outcome.file)));
}

// A file of that name holds another exam: the user replaces it or saves
// elsewhere; closing the question leaves everything as it is.
void AppShell::askBeforeReplacing(PreparedExamFile prepared) {
    // exec blocks here, inside runSave's finished handler, until the user chooses.
    ModalDialog dialog(theme_, QStringLiteral("Replace the file?"), window());
    dialog.setObjectName(QStringLiteral("replaceFileDialog"));
    // The name on a line of its own, cut when long; the question under it.
    auto* content = new QWidget;
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    auto* name = new ElidedLabel(QString::fromStdString(prepared.fileName), content);
    name->setObjectName(QStringLiteral("replaceFileName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* text = new WrappingLabel(
        QStringLiteral("Your downloads folder has a file of this name that holds another exam."),
        content);
    text->setObjectName(QStringLiteral("replaceFileText"));
    // Two lines of minimum height keep the wrapped question from being cut before the layout knows
    // its real height.
    text->setMinimumHeight(2 * text->fontMetrics().lineSpacing());
    lines->addWidget(name);
    lines->addWidget(text);
    dialog.setContent(content);
    // Cancel and Replace match QDialog's Rejected (0) and Accepted (1); Save as calls done(2) to
    // give a third result.
    enum Choice { Cancel = 0, Replace = 1, SaveAs = 2 };
    dialog.addAction(QStringLiteral("Cancel"), false);
    dialog.addAction(QStringLiteral("Save as..."), [&dialog] { dialog.done(SaveAs); });
    dialog.addAction(QStringLiteral("Replace"), true, true);
    const int choice = dialog.exec();
    if (choice == Replace) {
        // A shared_ptr keeps the lambda copyable, as std::function requires, while the prepared
        // file is held once.
        auto shared = std::make_shared<PreparedExamFile>(std::move(prepared));
        runSave([shared, &saver = platform_.fileSaver] {
            ExamSaveOutcome outcome;
            outcome.fileName = shared->fileName;
            outcome.file = savePreparedFile(*shared, saver);
            // Replace records a fingerprint on success, so the next Save of this name overwrites
            // without asking again.
            if (outcome.file.saved) {
                outcome.written = fingerprintOf(shared->bytes);
            }
            return outcome;
        });
    } else if (choice == SaveAs) {
        // The bytes already prepared are reused; Save as records no fingerprint.
        const std::optional<std::filesystem::path> path = chooseSavePlace(prepared.fileName);
        if (!path) {
            return;
        }
        auto shared = std::make_shared<PreparedExamFile>(std::move(prepared));
        runSave([shared, path = *path] {
            ExamSaveOutcome outcome;
            outcome.fileName = shared->fileName;
            outcome.file = savePreparedFileAs(*shared, path);
            return outcome;
        });
    }
}

BuilderView* AppShell::builder() const {
    return qobject_cast<BuilderView*>(page_.data());
}

// The exam a previous run left is the current exam again.
void AppShell::loadDraft() {
    if (draftStore_ == nullptr) {
        return;
    }
    ExamDraftStore::Loaded loaded = draftStore_->load();
    if (loaded.exam) {
        // What is on disk already needs no draft save.
        const bool pending = drafts_ != nullptr && drafts_->pending();
        state_.document().load(std::move(*loaded.exam));
        if (drafts_ != nullptr && !pending) {
            drafts_->cancelPending();
        }
    } else if (!loaded.keptAside.empty()) {
        _snack(QStringLiteral("The saved exam could not be read and was kept as %1; "
                              "starting with a new exam.")
                   .arg(QString::fromStdString(loaded.keptAside.filename().string())));
    }
    // The kept question is read now but only offered to a signed-in editor, so at start-up the
    // offer usually comes later from _signIn.
    keptQuestion_ = draftStore_->loadKeptQuestion();
    rebuild();
    offerKeptQuestion();
}

std::optional<Question> AppShell::runQuestionEditor(const Question& question,
                                                    std::optional<Question> original,
                                                    std::size_t place) {
    QuestionEditorDialog dialog(theme_, platform_.filePicker, question, window());
    if (drafts_ != nullptr) {
        // The saver gets a function rather than a value, so it reads the dialog's working
        // question, with its original and place, whenever it writes.
        dialog.setOnEdited([this, &dialog, original = std::move(original), place] {
            drafts_->keptQuestionChanged([&dialog, original, place] {
                return KeptQuestion{dialog.workingQuestion(), original, place};
            });
        });
    }
    std::optional<Question> result = dialog.exec();
    // Clearing the function after exec keeps the saver from reaching the dialog reference once the
    // dialog is gone.
    if (drafts_ != nullptr) {
        drafts_->keptQuestionChanged(nullptr);
    }
    return result;
}

// A question kept from the last run is offered to whoever may edit the exam.
void AppShell::offerKeptQuestion() {
    // There is no offer without a kept question, a signed-in user, or the right to edit the
    // builder.
    if (!keptQuestion_ || !state_.isSignedIn() || state_.builderReadOnly()) {
        return;
    }
    notices_->post(QStringLiteral("An unsaved question was kept from your last session."),
                   NoticeAction{QStringLiteral("Open"), [this] { openKeptQuestion(); }});
}

// The kept question opens in the editor; its Save adds it, or replaces the
// question it was an edit of, wherever that is now.
void AppShell::openKeptQuestion() {
    if (!keptQuestion_ || state_.builderReadOnly()) {
        return;
    }
    // The kept question is taken out, so it is offered and opened only once.
    const KeptQuestion kept = std::move(*std::exchange(keptQuestion_, std::nullopt));
    std::optional<Question> saved = runQuestionEditor(kept.working, kept.original, kept.place);
    // Without a DraftSaver, nothing cleared the stored kept question when the editor closed, so
    // the store is told directly.
    if (drafts_ == nullptr && draftStore_ != nullptr) {
        draftStore_->removeKeptQuestion();
    }
    if (!saved) {
        return;
    }
    ExamDocument& document = state_.document();
    const QuestionList& questions = document.exam().questions;
    if (kept.original) {
        // First choice is the recorded place, if it still holds the unchanged original. Otherwise
        // the first equal question anywhere is used; an original at place 3 pushed to 5 by two
        // insertions is found by the scan.
        if (kept.place < questions.size() && questions[kept.place] == *kept.original) {
            document.replaceQuestion(kept.place, std::move(*saved));
            return;
        }
        for (std::size_t i = 0; i < questions.size(); ++i) {
            if (questions[i] == *kept.original) {
                document.replaceQuestion(i, std::move(*saved));
                return;
            }
        }
    }
    // Questions that were new, or whose original no longer exists, are added at the end.
    document.insertQuestion(questions.size(), std::move(*saved));
}

void AppShell::examChanged() {
    if (drafts_ != nullptr) {
        // The draft is marked for saving before the screen is rebuilt.
        drafts_->changed();
    }
    rebuild();
}

// Nothing waits for a confirmation, so what is not on disk yet goes now.
void AppShell::exitNow() {
    if (drafts_ != nullptr) {
        drafts_->flush();
    }
    if (platform_.exitApplication) {
        platform_.exitApplication();
    }
}

void AppShell::rebuild() {
    // Signed out shows login; a signed-in user on Take Exam gets the full-window exam; anything
    // else gets the workspace.
    if (!state_.isSignedIn()) {
        showLogin();
    } else if (state_.selectedPage() == Page::TakeExam) {
        showExamAlone();
    } else {
        showWorkspace();
    }
    // Raising the bar each time keeps notices above whichever screen was just made current.
    notices_->raise();
}

void AppShell::showLogin() {
    retire(examAlone_);
    // The login screen is built once and reused until a sign-in retires it.
    if (login_ == nullptr) {
        LoginScreen::Inputs inputs;
        inputs.onLogin = [this](const std::string& userId, const std::string& password) {
            _signIn(userId, password);
        };
        inputs.onExit = [this] { exitNow(); };
        inputs.onNotice = [this](const std::string& text) { _snack(QString::fromStdString(text)); };
        inputs.logo = logo_;
        inputs.biometrics = &platform_.biometrics;
        inputs.preferences = &platform_.preferences;
        inputs.credentials = &platform_.credentials;
        login_ = new LoginScreen(std::move(inputs), this);
        stack_->addWidget(login_);
    }
    stack_->setCurrentWidget(login_);
}

void AppShell::showExamAlone() {
    retire(login_);
    // The page shown before the exam is made anew afterwards: a Results page kept
    // from before would not list the attempt just finished.
    retire(page_);
    shownPage_.reset();
    // The exam screen is built once per visit and later rebuilds reuse it; it takes a snapshot, so
    // editing the exam does not change an attempt in progress.
    if (examAlone_ == nullptr) {
        TakeExamView::Inputs inputs{
            theme_,
            state_.document().snapshot(),
            state_.currentUser().value_or(""),
            [this] {
                // Leaving the attempt changes the state first, so the rebuild shows the workspace
                // and retires this screen.
                state_.examExited();
                rebuild();
            },
            [this](ResultRecord record) {
                // The state records the finished attempt before the record is handed to storage.
                state_.attemptFinished();
                _saveResults(std::move(record));
            },
            [this](const QString& text) { _snack(text); },
        };
        inputs.journal = journalStore_;
        const std::string user = state_.currentUser().value_or("");
        // Extra time is looked up per login and applied to this attempt.
        inputs.extraTimePercent = _localUsers.extraTimePercent(user);
        inputs.candidateName = QString::fromStdString(
            results_ != nullptr ? results_->lastCandidateName(user) : std::string());
        inputs.practice = state_.practice();
        // The text size the login chose last time; a size that cannot be stored is
        // still used for this attempt.
        inputs.textScale = ExamTextScales(platform_.preferences).scaleFor(user);
        // A new text size is stored per login for its next attempt.
        inputs.onTextScaleChanged = [this, user](double scale) {
            ExamTextScales(platform_.preferences).remember(user, scale);
        };
        examAlone_ = new TakeExamView(std::move(inputs), this);
        stack_->addWidget(examAlone_);
    }
    stack_->setCurrentWidget(examAlone_);
}

void AppShell::showWorkspace() {
    retire(login_);
    retire(examAlone_);
    header_->setTitle(QString::fromStdString(titleForPage(indexOf(state_.selectedPage()))));
    header_->setSubtitle(QString::fromStdString(state_.headerSubtitle()));
    updateRail();
    // A page is remade only when none exists or the selection changed; rebuilds after exam edits
    // keep the page they have.
    if (page_ == nullptr || shownPage_ != state_.selectedPage()) {
        showPage(state_.selectedPage());
    }
    stack_->setCurrentWidget(workspace_);
}

// A page is made anew each time it is shown, so it starts from the data as it
// is at that moment.
void AppShell::showPage(Page page) {
    // The old page goes first, and the new one fills the column under the header with stretch 1.
    retire(page_);
    page_ = createPage(page);
    shownPage_ = page;
    pageColumn_->addWidget(page_, 1);
}

// A practice attempt of what a result got wrong or flagged, found in the exam
// loaded now.
void AppShell::retake(const ResultRecord& record) {
    std::vector<std::size_t> questions = retakeQuestions(record, state_.exam());
    // When nothing can be found in the current exam, only a notice is shown and the state is
    // unchanged.
    if (questions.empty()) {
        _snack(QStringLiteral("None of these questions is in the current exam"));
        return;
    }
    // rebuild then shows whatever screen state_ now selects.
    state_.startPractice(std::move(questions));
    rebuild();
}

void AppShell::_createOneTimeLocalLogin() {
    ModalDialog dialog(theme_, QStringLiteral("Create local UserID and password"), window());
    dialog.setObjectName(QStringLiteral("createLoginDialog"));
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* userId = new TextField(QStringLiteral("New UserID"), fields);
    userId->setObjectName(QStringLiteral("newUserIdField"));
    auto* password = new TextField(QStringLiteral("New password"), fields);
    password->setObjectName(QStringLiteral("newPasswordField"));
    password->setPasswordMode(true);
    column->addWidget(userId);
    column->addWidget(password);
    // Owners and admins choose the new login's role; the rights table's role
    // for it is chosen at first. Everyone else creates their one role.
    const RoleRights rights = RoleRights::of(state_.currentRole());
    SegmentedSelector* role = nullptr;
    // The selector appears only when there is more than one role to choose from; otherwise
    // chosenRole stays empty and createLogin decides.
    if (rights.rolesOfCreatedLogins.size() > 1) {
        auto* roleLabel = new QLabel(QStringLiteral("Role of the new login"), fields);
        roleLabel->setObjectName(QStringLiteral("newRoleLabel"));
        QStringList roles;
        for (const std::string& name : rights.rolesOfCreatedLogins) {
            roles << QString::fromStdString(name);
        }
        role = new SegmentedSelector(theme_, roles, fields);
        role->setObjectName(QStringLiteral("newRoleSelector"));
        role->setAccessibleName(roleLabel->text());
        // A default role that is not in the list gives index -1, so nothing is selected and no
        // role is passed.
        role->setSelectedIndex(
            static_cast<int>(roles.indexOf(QString::fromStdString(rights.roleOfCreatedLogins))));
        column->addWidget(roleLabel);
        column->addWidget(role);
    }
    dialog.setContent(fields);
    dialog.addAction(QStringLiteral("Cancel"), false);
    dialog.addAction(QStringLiteral("Create"), true, true);
    userId->setFocus();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    std::optional<std::string> chosenRole;
    if (role != nullptr && role->selectedIndex() >= 0) {
        // roles was built from rolesOfCreatedLogins in the same order, so the selector's index
        // maps straight back to it.
        chosenRole = rights.rolesOfCreatedLogins[static_cast<std::size_t>(role->selectedIndex())];
    }
    const CreateLoginOutcome outcome =
        _localUsers.createLogin(userId->text().toStdString(), password->text().toStdString(),
                                state_.currentRole(), arming_, chosenRole);
    // The notice is shown whether the login was created or refused.
    _snack(QString::fromStdString(outcome.notice));
}

QWidget* AppShell::createPage(Page page) {
    switch (page) {
    case Page::Import: {
        auto* view = new ImportView(
            ImportView::Inputs{theme_, [this] { _importExamText(); }, [this] { repairImport(); }});
        // An Import page made while an import runs shows busy at once.
        view->setBusy(importing_ != nullptr);
        view->showReport(importReport_ ? &*importReport_ : nullptr, importReportFile_);
        return view;
    }
    case Page::Results:
        return createResultsPage();
    case Page::Settings: {
        SettingsView::Inputs inputs{
            ExamSettings::of(state_.exam()), theme_,
            [this](const ExamSettings& settings) { state_.document().changeSettings(settings); },
            [this] { _createOneTimeLocalLogin(); }};
        // Extra time is listed only for roles allowed to give it, and never for the owner account.
        if (RoleRights::of(state_.currentRole()).mayGiveExtraTime) {
            for (const auto& [user, entry] : _localUsers.users()) {
                if (user != UserTable::kOwnerId) {
                    inputs.extraTimes.emplace_back(user, _localUsers.extraTimePercent(user));
                }
            }
            inputs.onExtraTime = [this](const std::string& user, std::int64_t percent) {
                bool saved = true;
                // A value set but not stored stays in memory only, and the notice says it lasts
                // until the program ends.
                if (_localUsers.setExtraTimePercent(user, percent, &saved) && !saved) {
                    _snack(QStringLiteral("The extra time could not be stored; it lasts until "
                                          "the program ends"));
                }
            };
        }
        return new SettingsView(std::move(inputs));
    }
    case Page::Builder: {
        BuilderView::Inputs inputs{
            theme_,
            state_.document(),
            state_.builderReadOnly(),
            [this] { _saveExam(); },
            [this](const Question& question, std::optional<std::size_t> place) {
                // Editing an existing question passes that question as the original along with its
                // place; a new question passes none, with place 0.
                return runQuestionEditor(question,
                                         place ? std::optional<Question>(question) : std::nullopt,
                                         place.value_or(0));
            },
            [this](const QString& text) { _snack(text); },
            saving_ != nullptr,
        };
        inputs.onSaveAs = [this] { _saveExamAs(); };
        inputs.onExportMoodle = [this] { exportForMoodle(); };
        inputs.onUndoableNotice = [this](const QString& text, ExamDocument::StepId step) {
            notices_->post(text, NoticeAction{QStringLiteral("Undo"), [this, step] {
                                                  state_.document().undoThrough(step);
                                              }});
        };
        return new BuilderView(std::move(inputs));
    }
    // Take Exam is shown by showExamAlone, never as a workspace page, so it falls through to an
    // empty page.
    case Page::TakeExam:
        break;
    }
    return emptyPage(QStringLiteral("builderPage"));
}

// Clearing takes one click; the notice that follows can undo it while it shows.
void AppShell::clearResults() {
    if (results_ == nullptr) {
        return;
    }
    // Clearing hides the results under one batch; the Results page is remade in the callback, so
    // it lists what is left.
    results_->hideAll([this](std::optional<HiddenResults> hidden) {
        showPage(Page::Results);
        if (!hidden) {
            _snack(QStringLiteral("Could not clear the results."));
        } else if (hidden->count > 0) {
            // Undo is offered only when something was actually hidden.
            offerToRestore(QStringLiteral("Results cleared"), hidden->batch);
        }
    });
}

void AppShell::offerToRestore(const QString& notice, std::int64_t batch) {
    notices_->post(notice, NoticeAction{QStringLiteral("Undo"), [this, batch] {
                                            // The batch is restored, and the page is remade only
                                            // if Results is still the one shown.
                                            results_->unhide(batch, [this](bool) {
                                                if (shownPage_ == Page::Results) {
                                                    showPage(Page::Results);
                                                }
                                            });
                                        }});
}

void AppShell::deleteOldResults() {
    ModalDialog dialog(theme_, QStringLiteral("Delete old results?"), window());
    dialog.setObjectName(QStringLiteral("deleteOldResultsDialog"));
    auto* content = new QWidget;
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(12);
    lines->addWidget(new WrappingLabel(
        QStringLiteral("Every login's attempts from before this day are deleted."), content));
    // The default day is one year back, and the latest day allowed is today.
    auto* day = new QDateEdit(QDate::currentDate().addYears(-1), content);
    day->setObjectName(QStringLiteral("deleteBeforeDay"));
    day->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    day->setCalendarPopup(true);
    day->setMaximumDate(QDate::currentDate());
    lines->addWidget(day);
    dialog.setContent(content);
    dialog.addAction(QStringLiteral("Cancel"), false);
    dialog.addAction(QStringLiteral("Delete"), true, true);
    day->setFocus();
    // The archive is checked only after the dialog, so a missing archive ends silently after the
    // choice.
    if (dialog.exec() != QDialog::Accepted || results_ == nullptr) {
        return;
    }
    // The ISO day, in the same yyyy-MM-dd form as shown, both selects the attempts and appears in
    // the notices.
    const QString dayText = day->date().toString(Qt::ISODate);
    results_->hideBefore(dayText.toStdString(), [this,
                                                 dayText](std::optional<HiddenResults> hidden) {
        if (!hidden) {
            _snack(QStringLiteral("Could not delete the results."));
        } else if (hidden->count == 0) {
            _snack(QStringLiteral("No results from before %1").arg(dayText));
        } else {
            showPage(Page::Results);
            offerToRestore(
                QStringLiteral("Deleted %1 results from before %2").arg(hidden->count).arg(dayText),
                hidden->batch);
        }
    });
}

QWidget* AppShell::createResultsPage() {
    const ResultFilter visible = state_.visibleResults();
    // Without an archive the page lists no rows; roles that may not delete old results get an
    // empty function, so the page offers no such deletion.
    ResultsView::Inputs attempts{theme_,
                                 results_ != nullptr ? results_->rows(visible) : listedRows({}),
                                 state_.canClearResults(),
                                 [this] { clearResults(); },
                                 [this](const ResultRecord& record) { retake(record); },
                                 [this](bool perQuestion) { exportResults(perQuestion); },
                                 state_.canDeleteOldResults()
                                     ? std::function<void()>([this] { deleteOldResults(); })
                                     : std::function<void()>()};
    attempts.onExportPdf = [this](const ResultRecord& record) { exportResultSheet(record); };
    // One login's own attempts: how its scores went over time.
    if (visible.username && results_ != nullptr) {
        // A timeline is drawn only when the filter limits the list to one login.
        attempts.timeline =
            scoreTimeline(results_->reader(), *visible.username, state_.exam().passingScorePercent);
    }
    ResultsPage::Inputs inputs{theme_, std::move(attempts)};
    // The chosen tab outlives page rebuilds through resultsTab_.
    inputs.tab = resultsTab_;
    inputs.onTabChosen = [this](ResultsPage::Tab tab) { resultsTab_ = tab; };
    if (RoleRights::of(state_.currentRole()).seesAllResults && results_ != nullptr) {
        // The analysis view's inputs are built on demand, and only for roles that see all results.
        inputs.analysis = [this] {
            ItemAnalysisView::Inputs analysis{
                theme_, results_->examTitles(),
                [this](ItemAnalysisOptions options, std::function<void(double)> progress,
                       std::function<void(ItemAnalysis)> done) {
                    analyseResults(std::move(options), std::move(progress), std::move(done));
                },
                [this](std::int64_t number) { openAnalysedQuestion(number); }};
            analysis.onExportPdf = [this](const ItemAnalysis& result,
                                          const ItemAnalysisOptions& options) {
                exportAnalysis(result, options);
            };
            return analysis;
        };
    }
    return new ResultsPage(std::move(inputs));
}

void AppShell::analyseResults(ItemAnalysisOptions options, std::function<void(double)> progress,
                              std::function<void(ItemAnalysis)> done) {
    // The exam open now names the questions and tags when it is the one analysed.
    const ExamSnapshot exam = state_.document().snapshot();
    // The worker gets the exam pointer only when the open exam has the analysed title.
    const bool named = exam->title == options.examTitle;
    // The page may go while the work runs: then the work stops and nothing is shown.
    const QPointer<QWidget> page = page_;
    // The flag is shared and atomic because the UI thread writes it when the page is destroyed and
    // the worker reads it.
    auto alive = std::make_shared<std::atomic_bool>(true);
    if (page != nullptr) {
        connect(page, &QObject::destroyed, this, [alive] { *alive = false; });
    }
    auto* watcher = new QFutureWatcher<ItemAnalysis>(this);
    connect(watcher, &QFutureWatcher<ItemAnalysis>::finished, this,
            [watcher, alive, done = std::move(done)] {
                watcher->deleteLater();
                if (*alive) {
                    // A result is delivered only while the page lives; otherwise it is dropped.
                    done(watcher->future().takeResult());
                }
            });
    // Capturing the snapshot keeps that exam alive in the worker while chosen.exam points into it.
    watcher->setFuture(QtConcurrent::run([database = results_->file(), options, exam, named, alive,
                                          progress = std::move(progress)]() mutable {
        ItemAnalysisOptions chosen = options;
        chosen.exam = named ? exam.get() : nullptr;
        ResultDatabase::Opened opened = ResultDatabase::open(database, true);
        // When the database cannot be opened, an empty analysis is handed to done.
        if (opened.database == nullptr) {
            return ItemAnalysis{};
        }
        return analyseStoredItems(*opened.database, chosen, [&](double fraction) {
            // To the application, which outlives the shell: the page's liveness is
            // checked on the UI thread, where it changes.
            QMetaObject::invokeMethod(
                qApp,
                [alive, progress, fraction] {
                    if (*alive) {
                        progress(fraction);
                    }
                },
                Qt::QueuedConnection);
            // Returning false once the page is gone asks the analysis to stop.
            return alive->load();
        });
    }));
}

void AppShell::openAnalysedQuestion(std::int64_t number) {
    // Switching to the builder and rebuilding creates the builder page before the jump. The notice
    // appears when no builder page results or the question number is not there.
    state_.selectDestination(indexOf(Page::Builder));
    rebuild();
    if (BuilderView* view = builder(); view == nullptr || !view->goToQuestion(number)) {
        _snack(QStringLiteral("Question %1 is not in the exam open now.").arg(number));
    }
}

void AppShell::selectDestination(int index) {
    // The state reports whether the selection was taken; only then is the screen rebuilt.
    if (state_.selectDestination(index)) {
        rebuild();
    }
}

void AppShell::logout() {
    // The page is dropped so the next sign-in builds a fresh page instead of reusing the previous
    // user's.
    state_.logout();
    retire(page_);
    shownPage_.reset();
    rebuild();
}

void AppShell::updateRail() {
    rail_->setSelectedIndex(indexOf(state_.selectedPage()));
    // The rail is extended only when the shell is at least kExtendedRailMinWidth wide; resizeEvent
    // applies the same test.
    rail_->setExtended(width() >= kExtendedRailMinWidth);
}

void AppShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rail_->setExtended(width() >= kExtendedRailMinWidth);
}

} // namespace orvanta
