// Renders the application's screens with sample data into PNG files, for the
// README. Usage: orvanta-screenshots OUTPUT_FOLDER FONT_FOLDER LOGO SAMPLE_BANK SAMPLE_EXAM
// MIXED_LAYOUT_BANK
#include "app/builder/question_row_delegate.h"
#include "app/exam/attempt_journal_store.h"
#include "app/exam/exam_surface_view.h"
#include "app/exam/take_exam_view.h"
#include "app/import/import_view.h"
#include "app/import/importer.h"
#include "app/model/detail_entry.h"
#include "app/model/exam_draft_store.h"
#include "app/platform/json_file_preferences_store.h"
#include "app/platform/platform.h"
#include "app/platform/unsupported_biometric_verifier.h"
#include "app/results/item_analysis_view.h"
#include "app/results/result_database.h"
#include "app/shell/app_shell.h"
#include "app/theme/app_theme.h"
#include "app/ui/expandable_row.h"
#include "app/ui/fonts.h"
#include "app/ui/notice_bar.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "tests/support/fake_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using namespace orvanta;

template <typename T> T* child(QWidget& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "screenshots: no widget named %s\n", name);
        std::exit(1);
    }
    return found;
}

void settle(int ms = 50) {
    QTest::qWait(ms);
    QApplication::processEvents();
}

std::string readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Stored attempts at the sample bank by a few candidates, the newest first.
std::vector<ResultRecord> sampleResults(const QString& bankPath) {
    const QuestionList questions =
        std::get<QuestionList>(Importer::parse(readFile(bankPath), "txt"));
    struct Attempt {
        std::string user;
        // How strong the candidate is, 0 to 1; the three named ones are fixed.
        double ability;
        std::string time;
    };
    std::vector<Attempt> attempts = {{"ann", 0.8, "2026-12-15 09:42:10"},
                                     {"bob", 0.45, "2026-12-14 16:05:33"},
                                     {"carla", 1.0, "2026-12-14 11:20:02"}};
    // A class of 36 earlier ones, weak to strong.
    for (int i = 1; i <= 36; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "2026-12-%02d %02d:%02d:00", 1 + i % 12, 8 + i % 9,
                      (i * 7) % 60);
        attempts.push_back(
            {"student" + std::to_string(i), static_cast<double>(i % 12) / 11.0, time});
    }
    std::vector<ResultRecord> results;
    std::uint32_t dice = 12345;
    const auto roll = [&dice] {
        dice = dice * 1103515245U + 12345U;
        return static_cast<double>((dice >> 8) % 1000) / 1000.0;
    };
    for (const Attempt& attempt : attempts) {
        std::vector<std::string> lines;
        int score = 0;
        for (std::size_t i = 0; i < questions.size(); ++i) {
            const Question& q = questions[i];
            // Later questions are harder; the strong get more of them right.
            const double difficulty =
                static_cast<double>(i) / static_cast<double>(questions.size());
            DetailEntry entry;
            entry.number = static_cast<int>(i + 1);
            entry.type = q.typeText();
            entry.question = q.text;
            entry.correctLabels = q.correct;
            entry.correct =
                attempt.ability >= 1.0 || roll() < 0.35 + 0.6 * attempt.ability - 0.3 * difficulty;
            std::vector<std::string> wrong;
            for (const Choice& choice : q.choices) {
                if (std::find(q.correct.begin(), q.correct.end(), choice.label) ==
                    q.correct.end()) {
                    wrong.push_back(choice.label);
                }
            }
            entry.selected = entry.correct || wrong.empty()
                                 ? q.correct
                                 : std::vector<std::string>{wrong[static_cast<std::size_t>(
                                       roll() * static_cast<double>(wrong.size()))]};
            for (const Choice& choice : q.choices) {
                entry.choices.push_back({choice.label, choice.text});
            }
            score += entry.correct ? 1 : 0;
            lines.push_back(entry.toLine());
        }
        ResultRecord record;
        record.username = attempt.user;
        record.examTitle = "Networking Basics";
        record.score = score;
        record.total = static_cast<std::int64_t>(questions.size());
        record.percent = questions.empty() ? 0 : score * 100 / static_cast<int>(questions.size());
        record.passed = record.percent >= 70;
        record.timestamp = attempt.time;
        record.details = joinDetailLines(lines);
        results.push_back(std::move(record));
    }
    return results;
}

bool save(QWidget& window, const QString& folder, const QString& name, QSize size) {
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// The window with the open dialog on top, where the user sees it.
bool saveWithDialog(QWidget& window, QWidget& dialog, const QString& folder, const QString& name,
                    QSize size) {
    QPixmap picture = window.grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(dialog.mapToGlobal(QPoint(0, 0))), dialog.grab());
    }
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
    const bool ok = picture.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Opens the question editor on one row of the Builder's list, lets `shoot` take its
// pictures, and cancels it.
void withQuestionEditor(QWidget& shell, int row, const std::function<void(QWidget&)>& shoot) {
    auto* list = child<QListView>(shell, "questionList");
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    settle();
    const QRect rowRect = list->visualRect(index);
    // The editor opens once the click has been handled; it is looked for until then.
    auto* poll = new QTimer(&shell);
    int tries = 0;
    QObject::connect(poll, &QTimer::timeout, [poll, &tries, &shoot] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            if (++tries == 100) {
                std::fprintf(stderr, "screenshots: the question editor did not open\n");
                std::exit(1);
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        settle(600);
        shoot(*dialog);
        child<QAbstractButton>(*dialog, "dialogAction_Cancel")->click();
    });
    poll->start(20);
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::NoModifier,
        QuestionRowDelegate::buttonRect(rowRect, QuestionRowDelegate::Button::Edit).center());
    settle();
}

// Scrolls the editor's body so that `name` starts at its top.
void scrollEditorTo(QWidget& dialog, const char* name) {
    auto* scroll = child<QScrollArea>(dialog, "questionEditorScroll");
    QWidget* target = child<QWidget>(dialog, name);
    scroll->verticalScrollBar()->setValue(target->mapTo(scroll->widget(), QPoint(0, 0)).y());
    settle(300);
}

// Presses Import File and waits until the file, read off the UI thread, is merged.
void importAndWait(QWidget& shell) {
    child<QPushButton>(shell, "importFileButton")->click();
    for (int i = 0; i < 1000 && child<ImportView>(shell, "importView")->isBusy(); ++i) {
        settle(10);
    }
    settle(400);
}

// Starts the exam from the Take Exam page as the candidate the screenshots show.
void startExam(QWidget& shell) {
    child<TextField>(shell, "candidateNameField")->setText(QStringLiteral("Ada Lovelace"));
    child<QPushButton>(shell, "startExamButton")->click();
    settle(600);
}

// Leaves the running exam, answering the question that it discards the answers.
void leaveExam(QWidget& shell) {
    child<TakeExamView>(shell, "takeExamView")->findPart<QPushButton>("examTopExitButton")->click();
    settle(300);
    if (auto* leave = shell.findChild<QAbstractButton*>(QStringLiteral("dialogAction_Exit"))) {
        leave->click();
        settle(300);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: orvanta-screenshots OUTPUT_FOLDER FONT_FOLDER LOGO "
                             "SAMPLE_BANK SAMPLE_EXAM MIXED_LAYOUT_BANK\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    loadBundledFonts(QString::fromLocal8Bit(argv[2]));
    const QPixmap logo(QString::fromLocal8Bit(argv[3]));
    const QString bankPath = QString::fromLocal8Bit(argv[4]);
    const QString examPath = QString::fromLocal8Bit(argv[5]);
    const QString mixedBankPath = QString::fromLocal8Bit(argv[6]);
    Theme theme(app);

    bool ok = true;
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        QTemporaryDir data;
        JsonFilePreferencesStore preferences(std::filesystem::path(data.path().toStdString()) /
                                             "preferences.json");
        FakeCredentialStore credentials;
        UnsupportedBiometricVerifier biometrics;
        FakeFilePicker picker;
        picker.pickBytes(QFileInfo(bankPath).fileName().toStdString(), readFile(bankPath));
        FakeFileSaver saver;
        Platform platform{preferences, credentials, biometrics, picker, saver, [] {}};

        const std::filesystem::path folder = data.path().toStdString();
        {
            ResultDatabase::Opened results = ResultDatabase::open(folder / "results.sqlite");
            results.database->insertMoved(sampleResults(bankPath), "samples");
        }
        ExamDraftStore drafts(folder / "draft.exam");
        AttemptJournalStore journal(folder / "attempt.journal.json");
        AppShell::Inputs inputs{platform, theme, "screenshot-pw1", std::string(30, 'k'), logo};
        inputs.drafts = &drafts;
        inputs.journal = &journal;
        inputs.resultsDatabase = folder / "results.sqlite";
        AppShell shell(inputs);
        shell.resize(size);
        shell.show();
        settle(200);
        ok &= save(shell, out, QStringLiteral("sign-in"), size);

        child<TextField>(shell, "usernameField")->setText(QStringLiteral("Admin"));
        child<TextField>(shell, "passwordField")->setText(QStringLiteral("screenshot-pw1"));
        child<QPushButton>(shell, "loginButton")->click();
        settle(200);
        QTest::mouseClick(child<QWidget>(shell, "railDestination1"), Qt::LeftButton);
        settle(200);
        importAndWait(shell);
        ok &= save(shell, out, QStringLiteral("import"), size);

        // A bank in layouts the written reader skips: the report with the
        // skipped blocks opened and the repair offered.
        picker.pickBytes(QFileInfo(mixedBankPath).fileName().toStdString(),
                         readFile(mixedBankPath));
        importAndWait(shell);
        child<ExpandableRow>(shell, "importSkippedRow")->setExpanded(true);
        // Both imports' notices are gone before the report is taken.
        settle(2 * static_cast<int>(kNoticeDuration.count()) + 400);
        ok &= save(shell, out, QStringLiteral("import-report"), size);
        child<QPushButton>(shell, "repairImportButton")->click();
        settle(200);

        // The exam gets the title its stored attempts carry, so the analysis
        // names its questions and draws its pass mark.
        QTest::mouseClick(child<QWidget>(shell, "railDestination0"), Qt::LeftButton);
        settle(200);
        child<TextField>(shell, "examTitleField")->setText(QStringLiteral("Networking Basics"));
        // The repair's notice is gone before the results are taken.
        settle(static_cast<int>(kNoticeDuration.count()) + 400);
        QTest::mouseClick(child<QWidget>(shell, "railDestination3"), Qt::LeftButton);
        settle(200);
        child<ExpandableRow>(shell, "resultRow1")->setExpanded(true);
        settle(300);
        ok &= save(shell, out, QStringLiteral("results"), size);

        // The item analysis of the stored attempts, analysed off the UI thread.
        child<SegmentedSelector>(shell, "resultsTabs")->setSelectedIndex(1);
        settle(200);
        child<QPushButton>(shell, "analyseButton")->click();
        for (int i = 0;
             i < 100 && !child<ItemAnalysisView>(shell, "itemAnalysisView")->analysis().has_value();
             ++i) {
            settle(50);
        }
        settle(300);
        ok &= save(shell, out, QStringLiteral("results-item-analysis"), size);
        child<SegmentedSelector>(shell, "resultsTabs")->setSelectedIndex(0);

        QTest::mouseClick(child<QWidget>(shell, "railDestination4"), Qt::LeftButton);
        settle(300);
        ok &= save(shell, out, QStringLiteral("settings"), size);

        // The exam screens show the sample exam of every kind of question.
        QTest::mouseClick(child<QWidget>(shell, "railDestination1"), Qt::LeftButton);
        settle(100);
        picker.pickBytes(QFileInfo(examPath).fileName().toStdString(), readFile(examPath));
        importAndWait(shell);
        // The imports' notices are gone before the exam screens are taken.
        settle(2 * static_cast<int>(kNoticeDuration.count()) + 400);
        QTest::mouseClick(child<QWidget>(shell, "railDestination2"), Qt::LeftButton);
        settle(200);
        ok &= save(shell, out, QStringLiteral("take-exam"), size);

        startExam(shell);
        auto* exam = child<TakeExamView>(shell, "takeExamView");
        QWidget* keys = exam->surface();
        ok &= save(shell, out, QStringLiteral("exam-view"), size);
        // The third question has an answer picture and an explanation.
        QTest::keyClick(keys, Qt::Key_Right);
        QTest::keyClick(keys, Qt::Key_Right);
        settle(600);
        QTest::mouseClick(exam->findPart("choiceCard1"), Qt::LeftButton);
        QTest::keyClick(keys, Qt::Key_A);
        settle(600);
        ok &= save(shell, out, QStringLiteral("exam-answer"), size);
        // The drag-and-drop questions: on their picture, then as two panels.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(keys, Qt::Key_Right);
        }
        settle(900);
        ok &= save(shell, out, QStringLiteral("exam-dragdrop-picture"), size);
        QTest::keyClick(keys, Qt::Key_Right);
        settle(600);
        ok &= save(shell, out, QStringLiteral("exam-dragdrop-panels"), size);

        // The review palette from the top bar, and the summary that Submit shows while
        // questions are unanswered; each is closed again without a change.
        for (const auto& [button, name] : {std::pair{"examReviewButton", "exam-review"},
                                           std::pair{"examSubmitButton", "exam-submit-summary"}}) {
            exam->findPart<QPushButton>(button)->click();
            settle(400);
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ok &= saveWithDialog(shell, *dialog, out, QString::fromLatin1(name), size);
                dialog->reject();
                settle(300);
            } else {
                std::printf("FAILED %s: no dialog\n", name);
                ok = false;
            }
        }

        // The attempt as the next start finds it after a crash: the exam and
        // the journal are on disk within a second, and Take Exam offers it.
        settle(1500);
        {
            AppShell next(inputs);
            next.resize(size);
            next.show();
            settle(200);
            child<TextField>(next, "usernameField")->setText(QStringLiteral("Admin"));
            child<TextField>(next, "passwordField")->setText(QStringLiteral("screenshot-pw1"));
            child<QPushButton>(next, "loginButton")->click();
            settle(200);
            QTest::mouseClick(child<QWidget>(next, "railDestination2"), Qt::LeftButton);
            settle(600);
            ok &= save(next, out, QStringLiteral("take-exam-resume"), size);
        }

        // Leaving the exam, past the question that it discards the answers, brings an
        // administrator to the Builder.
        leaveExam(shell);
        ok &= save(shell, out, QStringLiteral("builder"), size);

        // The question editor: a question whose choices are pictures, and a
        // drag-and-drop question with its regions and their mapping.
        withQuestionEditor(shell, 1, [&](QWidget& dialog) {
            ok &= saveWithDialog(shell, dialog, out, QStringLiteral("question-editor"), size);
        });
        withQuestionEditor(shell, 5, [&](QWidget& dialog) {
            scrollEditorTo(dialog, "dragDropSection");
            ok &=
                saveWithDialog(shell, dialog, out, QStringLiteral("question-editor-regions"), size);
            scrollEditorTo(dialog, "dragDropMappingEditor");
            ok &=
                saveWithDialog(shell, dialog, out, QStringLiteral("question-editor-mapping"), size);
        });

        // Three more attempts, each set up in Settings first: five minutes left, so
        // the clock warns from the start; exam mode, without Show Answer and Reset;
        // and the high-contrast theme with a choice made.
        const auto takeExamAgain = [&] {
            QTest::mouseClick(child<QWidget>(shell, "railDestination2"), Qt::LeftButton);
            settle(200);
            startExam(shell);
        };
        const auto openSettings = [&] {
            QTest::mouseClick(child<QWidget>(shell, "railDestination4"), Qt::LeftButton);
            settle(300);
        };
        openSettings();
        child<TextField>(shell, "timeLimitField")->setText(QStringLiteral("5"));
        takeExamAgain();
        ok &= save(shell, out, QStringLiteral("exam-time-warning"), size);
        leaveExam(shell);
        openSettings();
        child<TextField>(shell, "timeLimitField")->setText(QStringLiteral("0"));
        child<QAbstractButton>(shell, "examModeSwitch")->click();
        takeExamAgain();
        ok &= save(shell, out, QStringLiteral("exam-mode"), size);
        leaveExam(shell);
        openSettings();
        child<QAbstractButton>(shell, "examModeSwitch")->click();
        {
            auto* themes = child<QComboBox>(shell, "themeSelector");
            const int highContrast = themes->findText(QStringLiteral("High Contrast"));
            themes->setCurrentIndex(highContrast);
            emit themes->activated(highContrast);
            settle(400);
        }
        ok &= save(shell, out, QStringLiteral("settings-high-contrast"), size);
        takeExamAgain();
        QTest::keyClick(child<TakeExamView>(shell, "takeExamView")->surface(), Qt::Key_2);
        settle(300);
        ok &= save(shell, out, QStringLiteral("exam-high-contrast"), size);
        leaveExam(shell);
        theme.choice().set(std::string(kNormalThemeName));
        settle(400);
    }
    return ok ? 0 : 1;
}
