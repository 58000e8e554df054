/*
 * Runs the whole application shell against a fake platform and a results database in a per-test
 * temporary folder. The fake provides preferences, file picker, file saver, biometrics and exit
 * counting. The fixture seeds an encrypted login table with one login per role before each test,
 * then starts a 1280x720 shell and drives its pages by object name. Stored results are read back
 * through a separate database connection once the shell's pending writes have finished. Tests
 * follow sign-in, the rail and header, imports and repair, drafts and undo, exam attempts and
 * retakes, result export and deletion, saving, and biometric sign-in.
 */
#include "app/accounts/local_crypto.h"
#include "app/builder/builder_view.h"
#include "app/builder/drag_drop_editor_box.h"
#include "app/builder/drag_drop_mapping_editor.h"
#include "app/builder/question_row_delegate.h"
#include "app/dragdrop/drag_drop_exam_question.h"
#include "app/exam/exam_surface_view.h"
#include "app/exam/take_exam_view.h"
#include "app/import/import_view.h"
#include "app/import/moodle_xml_reader.h"
#include "app/model/exam_draft_store.h"
#include "app/model/result_store.h"
#include "app/results/item_analysis_view.h"
#include "app/results/result_archive.h"
#include "app/shell/app_shell.h"
#include "app/shell/mobile_exam_shell.h"
#include "app/text/base64.h"
#include "app/theme/app_theme.h"
#include "app/theme/color_scheme.h"
#include "app/ui/drop_down.h"
#include "app/ui/expandable_row.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/navigation_rail.h"
#include "app/ui/notice_bar.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/text_area.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "app/ui/wrapping_label.h"
#include "tests/support/fake_platform.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_pictures.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <semaphore>
#include <thread>
#include <tuple>

namespace orvanta {
namespace {

// Password of the owner account, passed to the shell as an input; signing in as Admin with it
// opens the owner's pages.
constexpr char kOwnerPassword[] = "Owner-pass-123";
// The same key is given to the shell and to LocalCrypto in SetUp, so the seeded login table
// decrypts under the shell's key.
const std::string kKey(30, 'q');

// Two questions in the plain text layout the importer reads; importing it gives exactly two
// questions.
constexpr char kBank[] = "Q: Which protocol resolves names?\nA. DNS\nB. DHCP\nAnswer: A\n\n"
                         "Q: Which port does HTTPS use?\nA. 80\nB. 443\nAnswer: B\n";

// ThemedTest supplies `theme`, and `fake` answers the platform calls the shell makes.
class AppShellTest : public ThemedTest {
protected:
    // Its path stays the same across restarts of the shell within one test.
    test_support::TempFolder dataFolder;
    // Four logins: a student, an admin, a teacher, and one without a role field, which the login
    // tests below expect to create students.
    void SetUp() override {
        // Stored logins in the form earlier versions wrote them.
        fake.preferences.setString(
            UserTable::kStoreKey,
            LocalCrypto(kKey).encrypt(R"({"ann":{"password":"ann-pw","role":"student"},)"
                                      R"("tom":{"password":"tom-pw","role":"admin"},)"
                                      R"("tim":{"password":"tim-pw","role":"teacher"},)"
                                      R"("nora":{"password":"nora-pw"}})"));
    }

    // Replaces any running shell with a new one over the same fake platform and results file, so
    // calling it again acts as a restart that keeps stored data.
    AppShell& start(std::chrono::milliseconds noticeDuration = kNoticeDuration,
                    ExamDraftStore* drafts = nullptr) {
        // Tests pass a shorter notice duration when several notices must show in turn, and a draft
        // store when the exam must outlive a restart.
        AppShell::Inputs inputs{fake.platform, theme, kOwnerPassword, kKey, {}, noticeDuration};
        inputs.drafts = drafts;
        inputs.resultsDatabase = resultsFile();
        shell = std::make_unique<AppShell>(std::move(inputs));
        shell->resize(1280, 720);
        shell->show();
        settle();
        return *shell;
    }

    std::filesystem::path resultsFile() const { return dataFolder.path() / "results.sqlite"; }

    // Stored results, as another connection reads them once every write is done;
    // newest first, with their details.
    std::vector<ResultRecord> stored() {
        std::vector<ResultRecord> records;
        if (shell != nullptr && shell->results() != nullptr) {
            // Waits for the shell's queued writes first, otherwise a record just submitted could
            // be missing from the read.
            shell->results()->waitForWrites();
        }
        ResultDatabase::Opened opened = ResultDatabase::open(resultsFile(), true);
        // A database that will not open yields an empty list, which count assertions then catch.
        if (opened.database == nullptr) {
            return records;
        }
        // Reads at most 1000 rows from offset 0, enough for every test here.
        for (StoredResult& row : opened.database->newest({}, 0, 1000, true)) {
            records.push_back(std::move(row.record));
        }
        return records;
    }

    // Results in the database before the shell starts, given as a JSON list,
    // newest first.
    void seedResults(const std::string& list) {
        // Runs before start(), so the shell finds these rows on its first Results page.
        ResultDatabase::Opened opened = ResultDatabase::open(resultsFile());
        ASSERT_NE(opened.database, nullptr);
        // The parsed records and the original list text are inserted together.
        ASSERT_TRUE(opened.database->insertMoved(*ResultStore::parse(list), list));
    }

    void settle() {
        QTest::qWait(5);
        // After a short wait, widgets marked for deletion are destroyed, so findChild no longer
        // finds pages that were replaced.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "Submit anyway" on the review summary that a submission with gaps shows first;
    // the submission runs once the summary has closed, and the Results page follows.
    void submitAnyway() {
        // Searches every summary dialog, including hidden ones left from before; only a visible
        // dialog's button is pressed.
        for (QDialog* dialog :
             shell->findChildren<QDialog*>(QStringLiteral("submitSummaryDialog"))) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (dialog->isVisible() && button->text() == QLatin1String("Submit anyway")) {
                    button->click();
                    // The shell switches to Results only after the dialog closes and the
                    // submission has run, hence the wait of up to three seconds.
                    EXPECT_TRUE(QTest::qWaitFor([this] { return showing("resultsView"); }, 3000));
                    settle();
                    return;
                }
            }
        }
        // No visible summary with that button means the submission did not ask, which fails the
        // test.
        ADD_FAILURE() << "no review summary";
    }

    template <typename T = QWidget> T* find(const char* name) const {
        // Searches anywhere below the shell and returns null when no widget has that name; many
        // assertions rely on the null.
        return shell->findChild<T*>(QString::fromLatin1(name));
    }

    bool showing(const char* name) const {
        const QWidget* widget = find(name);
        // A page that is kept but hidden reads as not showing.
        return widget != nullptr && widget->isVisible();
    }

    void signIn(const QString& user, const QString& password) {
        find<TextField>("usernameField")->setText(user);
        find<TextField>("passwordField")->setText(password);
        // The outcome shows either in the notice bar or in the page that opens.
        find<QAbstractButton>("loginButton")->click();
        settle();
    }

    void click(const char* name) {
        QWidget* target = find(name);
        ASSERT_NE(target, nullptr) << name;
        QTest::mouseClick(target, Qt::LeftButton);
        settle();
    }

    // The notice showing now; later notices wait in a queue counted by pendingCount.
    QString notice() const { return shell->notices()->currentText(); }

    // Presses Import File and waits until the import is merged: the file is
    // read and parsed off the UI thread.
    void importFile() {
        // The picker's answer must be set before this click, because the button asks the fake
        // picker at once.
        click("importFileButton");
        // Done when the import page is gone or no longer busy; ten seconds bounds an import that
        // never ends.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                const auto* page = find<ImportView>("importView");
                return page == nullptr || !page->isBusy();
            },
            10000));
        settle();
    }

    // An admin on the Builder page with the two questions of kBank.
    void openBuilderWithTheBank() {
        start();
        signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
        // Rail destinations are 0 Builder, 1 Import, 2 Take Exam, 3 Results and 4 Settings, as the
        // pages shown in these tests confirm.
        click("railDestination1");
        fake.filePicker.pickBytes("bank.txt", kBank);
        importFile();
        click("railDestination0");
    }

    // Runs the create-login dialog from the Settings page; `fill` false
    // declines it.
    // `role`, when given, is clicked in the role selector; `offered` records
    // the roles the selector offered and the one it showed chosen.
    void createLogin(const QString& user, const QString& password, bool create = true,
                     const QString& role = QString(), QStringList* offered = nullptr) {
        click("railDestination4");
        // The dialog is modal, so this handler is queued with a zero-delay timer before the button
        // is clicked; it then runs inside the dialog's own event loop.
        QTimer::singleShot(0, [user, password, create, role, offered] {
            auto* dialog = qobject_cast<ModalDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<TextField*>(QStringLiteral("newUserIdField"))->setText(user);
            dialog->findChild<TextField*>(QStringLiteral("newPasswordField"))->setText(password);
            auto* selector = dialog->findChild<QWidget*>(QStringLiteral("newRoleSelector"));
            // Records each segment's text, with * after the one checked when the dialog opened;
            // for an admin this gives admin* and student.
            if (offered != nullptr && selector != nullptr) {
                for (auto* segment : selector->findChildren<QAbstractButton*>()) {
                    *offered << segment->text() + (segment->isChecked() ? "*" : "");
                }
            }
            if (!role.isEmpty()) {
                ASSERT_NE(selector, nullptr);
                for (auto* segment : selector->findChildren<QAbstractButton*>()) {
                    if (segment->text() == role) {
                        QTest::mouseClick(segment, Qt::LeftButton);
                    }
                }
            }
            // Actions are found by the object name dialogAction_ followed by the button text.
            const char* action = create ? "dialogAction_Create" : "dialogAction_Cancel";
            dialog->findChild<QAbstractButton*>(QString::fromLatin1(action))->click();
        });
        click("createLoginButton");
    }

    // The texts of every notice shown from now on, in order.
    QStringList* watchNotices() {
        // The fixture keeps the list through notices_; the connection uses the shell as its
        // context.
        auto* texts = new QStringList;
        QObject::connect(shell->notices(), &NoticeBar::noticeShown, shell.get(),
                         [texts](const QString& text) { texts->append(text); });
        notices_.reset(texts);
        return texts;
    }
    std::unique_ptr<QStringList> notices_;
    QString headerTitle() const { return find<QLabel>("headerTitle")->text(); }
    QString headerSubtitle() const { return find<QLabel>("headerSubtitle")->text(); }

    // Declared before shell, so the shell is destroyed first while the fake platform it uses still
    // exists.
    FakePlatform fake;
    std::unique_ptr<AppShell> shell;
};

// Answers the modal question the shell asks, once it shows (a save asks only
// when its worker has ended): presses its action `action`.
void answerDialog(const char* dialogName, QString action) {
    // Polls every 5 ms for up to 2000 tries, about ten seconds, because a save's dialog appears
    // only when its worker has ended, at no fixed time.
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, dialogName, action] {
        QWidget* dialog = QApplication::activeModalWidget();
        // An empty name accepts whichever modal dialog is active.
        const bool named =
            dialog != nullptr &&
            (*dialogName == '\0' || dialog->objectName() == QString::fromLatin1(dialogName));
        auto* button =
            named ? dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAction_") + action)
                  : nullptr;
        // Keeps polling while the button is missing; after the last try the timer stops and the
        // test fails.
        if (button == nullptr && ++*tries < 2000) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        ASSERT_NE(button, nullptr) << "no dialog offered " << action.toStdString();
        button->click();
    });
    poll->start();
}

TEST_F(AppShellTest, SignInOpensTheStartPageOfTheRole) {
    const struct {
        const char* user;
        const char* password;
        const char* page;
        const char* title;
    } cases[] = {
        {"Admin", kOwnerPassword, "builderPage", "Exam Builder"},
        {"tom", "tom-pw", "builderPage", "Exam Builder"},
        {" ann ", "ann-pw", "importView", "Import Questions"},
    };
    // Each case starts a fresh shell; the owner and the admin land on the Builder, the student on
    // Import.
    for (const auto& c : cases) {
        start();
        ASSERT_TRUE(showing("loginScreen"));
        signIn(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        EXPECT_FALSE(showing("loginScreen")) << c.user;
        EXPECT_TRUE(showing(c.page)) << c.user;
        EXPECT_EQ(headerTitle(), QString::fromLatin1(c.title));
        // The user id is stored trimmed, so " ann " signs in as "ann".
        EXPECT_EQ(shell->state().currentUser(),
                  QString::fromLatin1(c.user).trimmed().toStdString());
    }
}

TEST_F(AppShellTest, WrongOrMissingCredentialsKeepTheSignInScreen) {
    start();
    // A trailing space in the password is not trimmed, so sign-in fails while the typed user id
    // stays in its field.
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw "));
    EXPECT_EQ(notice(), QStringLiteral("Invalid credentials"));
    EXPECT_TRUE(showing("loginScreen"));
    EXPECT_EQ(find<TextField>("usernameField")->text(), QStringLiteral("ann"));
    EXPECT_FALSE(shell->state().isSignedIn());

    // Empty fields also raise a notice, which queues behind the one still showing, and the sign-in
    // screen stays.
    signIn(QString(), QString());
    EXPECT_EQ(shell->notices()->pendingCount(), 1);
    EXPECT_TRUE(showing("loginScreen"));
}

TEST_F(AppShellTest, HeaderNamesTheExamItsQuestionCountAndTheUser) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    // The format is title • count questions • Logged in as user; a new shell starts with an
    // untitled, empty exam.
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 0 questions • Logged in as Admin"));
}

TEST_F(AppShellTest, StudentCannotOpenTheBuilderFromTheRail) {
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    // The student's press on the Builder is refused: Import stays open and the rail keeps index 1
    // selected.
    click("railDestination0");
    EXPECT_TRUE(showing("importView"));
    EXPECT_EQ(find<NavigationRail>("navigationRail")->selectedIndex(), 1);
    click("railDestination3");
    EXPECT_TRUE(showing("resultsView"));
    EXPECT_EQ(headerTitle(), QStringLiteral("Results"));
    click("railDestination4");
    EXPECT_TRUE(showing("settingsView"));
}

// Hiding a page hands its keyboard focus on as a Tab would, often to a rail destination.
// That destination shows a ring; only the selected one shows the filled indicator.
TEST_F(AppShellTest, AFocusedRailDestinationNeverLooksSelected) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    auto* rail = find<NavigationRail>("navigationRail");
    // The indicator and ring colours come from the theme's scheme, the same colours the rail
    // paints with.
    const QColor indicator = toQColor(theme.scheme().secondaryContainer);
    const QColor ring = toQColor(theme.scheme().secondary);
    // At 1280 the rail shows labels and at 1000 it does not, per the test below, so both layouts
    // are checked.
    for (const int width : {1280, 1000}) {
        SCOPED_TRACE(width);
        shell->resize(width, 720);
        click("railDestination1");
        // With the focus on an Import button, leaving Import must hand the focus on, often to the
        // rail.
        find("importFileButton")->setFocus(Qt::TabFocusReason);
        click("railDestination3");
        ASSERT_EQ(rail->selectedIndex(), 3);
        // Wherever the focus went, a destination may also get it straight from the keyboard.
        find("railDestination2")->setFocus(Qt::TabFocusReason);
        settle();

        const QImage image = rail->grab().toImage();
        for (int i = 0; i < rail->count(); ++i) {
            auto* item =
                rail->findChild<QAbstractButton*>(QStringLiteral("railDestination%1").arg(i));
            const QRect r =
                item->geometry().translated(item->parentWidget()->mapTo(rail, QPoint()));
            // A pixel 6 in from the item's left edge at mid height falls inside the filled
            // indicator whenever one is drawn.
            const QColor inside = image.pixelColor(r.left() + 6, r.center().y());
            // Counts pixels of the exact ring colour; more than 40 counts as a drawn ring, fewer
            // as stray edge pixels.
            int ringPixels = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    ringPixels += image.pixelColor(x, y) == ring ? 1 : 0;
                }
            }
            // Only the selected destination, index 3, may show the indicator, and only the focused
            // one may show the ring.
            EXPECT_EQ(inside == indicator, i == 3) << i;
            EXPECT_EQ(ringPixels > 40, item->hasFocus()) << i << " " << ringPixels;
        }
    }
}

TEST_F(AppShellTest, RailShowsLabelsOnlyAboveElevenHundredPixels) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    auto* rail = find<NavigationRail>("navigationRail");
    // 1100 is the widest width without labels; one pixel more extends the rail.
    shell->resize(1100, 720);
    settle();
    EXPECT_FALSE(rail->isExtended());
    shell->resize(1101, 720);
    settle();
    EXPECT_TRUE(rail->isExtended());
}

TEST_F(AppShellTest, ImportPageAddsQuestionsAndReportsEveryOutcome) {
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));

    // The upper-case extension still imports as text.
    fake.filePicker.pickBytes("bank.TXT", kBank);
    importFile();
    EXPECT_EQ(notice(), QStringLiteral("Imported bank.TXT"));
    // The picker was offered exactly these extensions, in this order.
    EXPECT_EQ(fake.filePicker.lastExtensions,
              (std::vector<std::string>{"txt", "exam", "csv", "gift", "md", "xml"}));
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 2 questions • Logged in as ann"));
    EXPECT_TRUE(showing("importView"));

    // An .html file is not among them: a notice is queued and the exam keeps its two questions.
    fake.filePicker.pickBytes("bank.html", kBank);
    importFile();
    EXPECT_EQ(shell->notices()->pendingCount(), 1); // waits behind the first notice
    EXPECT_EQ(shell->state().exam().questions.size(), 2u);

    // A cancelled pick still counts as a pick but changes nothing.
    fake.filePicker.cancelNext();
    const int before = fake.filePicker.pickCount;
    importFile();
    EXPECT_EQ(fake.filePicker.pickCount, before + 1);
    EXPECT_EQ(shell->state().exam().questions.size(), 2u);
    EXPECT_EQ(shell->notices()->pendingCount(), 1); // a cancel adds no notice
}

// A bank in layouts the written reader skips: the report card names what was
// skipped, and the repair appends exactly the recovered questions.
TEST_F(AppShellTest, ImportReportCardRepairsWhatTheImportSkipped) {
    // Notices last only 20 ms, so the two expected below follow each other quickly.
    start(std::chrono::milliseconds(20));
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    fake.filePicker.pickBytes("bank.txt", kBank);
    importFile();
    EXPECT_EQ(find<QLabel>("importReportSummary")->text(), QStringLiteral("2 questions imported"));
    EXPECT_EQ(find("repairImportButton"), nullptr);

    QStringList* notices = watchNotices();
    // Three blocks the reader takes none of: one with lettered options and no Q: prefix, one with
    // no answer line, and a numbered Q: with a two-letter answer.
    fake.filePicker.pickBytes("aiken.txt", "Which layer routes packets?\nA) Transport\n"
                                           "B) Network\nANSWER: B\n\n"
                                           "Q: 9 Which port does DNS use?\nA. 53\nB. 80\n\n"
                                           "Q: 10 Which two are private ranges?\nA. 10.0.0.0/8\n"
                                           "B. 8.8.8.0/24\nC. 192.168.0.0/16\nAnswer: AC\n");
    importFile();
    EXPECT_EQ(shell->state().exam().questions.size(), 2u);
    EXPECT_EQ(find<QLabel>("importReportSummary")->text(),
              QStringLiteral("0 questions imported, 3 skipped"));
    EXPECT_EQ(find<QLabel>("importReportFile")->text(), QStringLiteral("aiken.txt"));
    find<ExpandableRow>("importSkippedRow")->setExpanded(true);
    settle();
    EXPECT_EQ(find("skippedBlockList")
                  ->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^skippedBlock\\d+$")))
                  .size(),
              3);

    auto* repair = find<QAbstractButton>("repairImportButton");
    ASSERT_NE(repair, nullptr);
    // Two of the three are repairable; the block without an answer stays skipped.
    EXPECT_EQ(repair->text(), QStringLiteral("Repair and import 2 more"));
    click("repairImportButton");
    const QuestionList& questions = shell->state().exam().questions;
    ASSERT_EQ(questions.size(), 4u);
    // Repaired questions are appended after the existing two, with the number prefix gone from the
    // text.
    EXPECT_EQ(questions[2].text, "Which layer routes packets?");
    EXPECT_EQ(questions[3].text, "Which two are private ranges?");
    EXPECT_EQ(questions[3].correct, (std::vector<std::string>{"A", "C"}));
    // qnum is renumbered 1 to 4 across the whole exam.
    for (std::size_t i = 0; i < questions.size(); ++i) {
        EXPECT_EQ(questions[i].qnum, static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 4 questions • Logged in as ann"));
    EXPECT_EQ(find<QLabel>("importReportSummary")->text(),
              QStringLiteral("2 questions imported, 1 skipped"));
    EXPECT_EQ(find("repairImportButton"), nullptr);
    // Both notices are collected in order by the watcher set up before the import.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices->size() == 2; }, 10000));
    EXPECT_EQ(*notices, (QStringList{QStringLiteral("Imported aiken.txt"),
                                     QStringLiteral("Repaired and imported 2 questions")}));

    // The card is still there when the page is opened again.
    click("railDestination3");
    click("railDestination1");
    EXPECT_EQ(find<QLabel>("importReportSummary")->text(),
              QStringLiteral("2 questions imported, 1 skipped"));
}

// Titles and user ids come from files and users: they show exactly as written,
// never as markup (rich text would also load the local file an <img> names).
TEST_F(AppShellTest, TitlesFromFilesShowAsWrittenNotAsMarkup) {
    // Markup, an escaped entity, an image tag naming a local file, and a line break tag.
    const std::vector<std::string> titles = {
        "a <b>b</b>", "x &lt; y", R"(<img src="/etc/hostname"> pic)", "<i>line</i><br>two"};
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        click("railDestination1");
        fake.filePicker.pickBytes("quiz.exam",
                                  R"({"title":)" + Json(title).dump() + R"(,"questions":[]})");
        importFile();
        const QString expected =
            QString::fromStdString(title) + QStringLiteral(" • 0 questions • Logged in as tom");
        auto* subtitle = find<QLabel>("headerSubtitle");
        EXPECT_EQ(subtitle->text(), expected);
        // Plain text format, so Qt shows the markup as characters.
        EXPECT_EQ(subtitle->textFormat(), Qt::PlainText);

        click("railDestination2");
        auto* summary = find<QLabel>("examSummary");
        ASSERT_NE(summary, nullptr);
        const QString line = QString::fromStdString(title) + QStringLiteral(" • 0 questions");
        EXPECT_EQ(summary->text(), line);
        EXPECT_EQ(summary->textFormat(), Qt::PlainText);
        click("examExitButton");
    }
}

// A title of thousands of characters must not widen the window: the header
// cuts it with an ellipsis, and every page still fits a 1366-pixel screen.
TEST_F(AppShellTest, LongTitlesNeitherWidenTheWindowNorRunOffIt) {
    // About 5000 characters of words with spaces that can wrap; the third title has no break point
    // at all.
    QString spaced;
    while (spaced.size() < 5000) {
        spaced += QStringLiteral("Networking ");
    }
    spaced.truncate(5000);
    const QString titles[] = {QStringLiteral("Quiz"), spaced, QString(5000, QLatin1Char('W'))};
    const char* pages[] = {"railDestination0", "railDestination1", "railDestination2",
                           "railDestination3", "railDestination4"};
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    std::vector<int> shortTitleWidths;
    for (const QString& title : titles) {
        SCOPED_TRACE(title.left(10).toStdString());
        shell->resize(1280, 720);
        click("railDestination1");
        fake.filePicker.pickBytes("quiz.exam", R"({"title":)" + Json(title.toStdString()).dump() +
                                                   R"(,"questions":[]})");
        importFile();
        ASSERT_EQ(shell->state().exam().title, title.toStdString());
        for (std::size_t page = 0; page < std::size(pages); ++page) {
            SCOPED_TRACE(pages[page]);
            click(pages[page]);
            const int minimum = shell->minimumSizeHint().width();
            // The short title runs first and records each page's minimum width; the long titles
            // may need no more than that or 1366, whichever is larger.
            if (title.size() < 10) {
                shortTitleWidths.push_back(minimum);
            } else {
                EXPECT_LE(minimum, std::max(shortTitleWidths[page], 1366));
                EXPECT_LE(shell->minimumWidth(), 1366);
            }
            shell->resize(1366, 768);
            settle();
            EXPECT_LE(shell->width(), 1366);
            // Every visible child widget must end within the window's right edge, measured in
            // shell coordinates.
            for (const QWidget* widget : shell->findChildren<QWidget*>()) {
                if (!widget->isVisible() || widget->isWindow()) {
                    continue;
                }
                const int right = widget->mapTo(shell.get(), QPoint(widget->width(), 0)).x();
                EXPECT_LE(right, shell->width()) << widget->metaObject()->className() << " "
                                                 << widget->objectName().toStdString();
            }
            // Page 2 is the exam page, which hides the header; there the exam summary carries the
            // full title instead.
            if (title.size() > 10 && page != 2) {
                auto* subtitle = find<QLabel>("headerSubtitle");
                EXPECT_EQ(subtitle->text(),
                          title + QStringLiteral(" • 0 questions • Logged in as tom"));
                // The label keeps the full text and marks itself as elided when it draws it cut.
                EXPECT_TRUE(subtitle->property("elided").toBool());
            }
            if (page == 2) {
                EXPECT_EQ(find<QLabel>("examSummary")->text(),
                          title + QStringLiteral(" • 0 questions"));
                click("examExitButton");
            }
        }
    }
}

TEST_F(AppShellTest, TheExamOutlivesTheRunAndAnUnreadableDraftIsKeptAside) {
    test_support::TempFolder data;
    // The draft store lives in its own folder and is passed to each start, so the second shell
    // reads what the first wrote.
    ExamDraftStore drafts(data.path() / "draft.exam");
    start(kNoticeDuration, &drafts);
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    click("railDestination1");
    fake.filePicker.pickBytes("bank.txt", kBank);
    importFile();
    click("railDestination4");
    find<TextField>("timeLimitField")->setText(QStringLiteral("45"));
    // Exit writes what the last second changed before the process ends.
    click("shellExitButton");
    // The fake counts the exit request without ending the process, so the test can go on.
    EXPECT_EQ(fake.exitRequests, 1);

    // The next run, with the same data folder.
    shell.reset();
    start(kNoticeDuration, &drafts);
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 2 questions • Logged in as ann"));
    // The time limit typed just before exit reached the draft.
    EXPECT_EQ(shell->state().exam().timeLimitMinutes, 45);

    // Changes reach the disk within a second without any exit.
    click("railDestination4");
    find<TextField>("passingScoreField")->setText(QStringLiteral("90"));
    // Read straight from the store for up to five seconds, with no exit in between.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return drafts.load().exam->passingScorePercent == 90; }, 5000));

    shell.reset();
    test_support::TempFolder broken;
    // Truncated JSON that cannot be parsed.
    const auto file = broken.write("draft.exam", "{\"title\": ");
    ExamDraftStore unreadable(file);
    start(kNoticeDuration, &unreadable);
    // The unreadable file is renamed with an -unreadable-1 suffix before its extension, and the
    // shell starts with a default exam.
    EXPECT_EQ(notice(), QStringLiteral("The saved exam could not be read and was kept as "
                                       "draft.unreadable-1.exam; starting with a new exam."));
    EXPECT_EQ(shell->state().exam(), Exam{});
}

TEST_F(AppShellTest, UndoAfterAnExamReplacedOneWithQuestionsBringsItBack) {
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    click("railDestination1");
    fake.filePicker.pickBytes("bank.txt", kBank);
    importFile();
    const Exam before = shell->state().exam();
    ASSERT_EQ(before.questions.size(), 2u);
    // An appending import offers nothing to undo.
    EXPECT_FALSE(find<QAbstractButton>("noticeAction")->isVisible());

    // An .exam file replaces the whole exam, unlike the appended text bank.
    fake.filePicker.pickBytes("other.exam", R"({"title":"Other","questions":[]})");
    importFile();
    // The first notice still shows; the replacing import's notice waits its turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice() == "Imported other.exam"; }, 10000));
    EXPECT_EQ(shell->state().exam().title, "Other");
    auto* undo = find<QAbstractButton>("noticeAction");
    ASSERT_TRUE(undo->isVisible());
    click("noticeAction");
    // Undo restores exactly the exam from before the replacement.
    EXPECT_EQ(shell->state().exam(), before);
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 2 questions • Logged in as tom"));

    // The notice's Undo and the Builder's Ctrl+Z are one history: the next
    // step back takes back the appending import, and nothing of one exam
    // lands in the other.
    click("railDestination0");
    QWidget* list = find<QWidget>("questionList");
    ASSERT_NE(list, nullptr);
    list->setFocus();
    // One more step back undoes the first import, leaving a default exam.
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shell->state().exam(), Exam{});
    // Two redos: the first reapplies the text import, the second the replacement, ending on the
    // empty "Other" exam.
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shell->state().exam().title, "Other");
    EXPECT_TRUE(shell->state().exam().questions.empty());
}

TEST_F(AppShellTest, TheUserIdFieldHasTheFocusAtStartAndAfterLogout) {
    start();
    // Keyboard focus goes only to the active window, so the shell is made active first.
    QApplication::setActiveWindow(shell.get());
    const auto typingGoesToUserId = [&] {
        QLineEdit* userId = find<TextField>("usernameField")->lineEdit();
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == userId; }, 2000);
    };
    EXPECT_TRUE(typingGoesToUserId());
    // Typing goes to whatever has focus, proving the user id field really got it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("tom"));
    EXPECT_EQ(find<TextField>("usernameField")->text(), QStringLiteral("tom"));

    find<TextField>("passwordField")->setText(QStringLiteral("tom-pw"));
    click("loginButton");
    ASSERT_TRUE(shell->state().isSignedIn());
    click("logoutButton");
    EXPECT_TRUE(typingGoesToUserId());
}

// Tab visits the sign-in controls in reading order and nothing else: no stop
// on a widget the user cannot see or act on.
TEST_F(AppShellTest, TabOnTheSignInScreenFollowsTheReadingOrder) {
    start();
    QApplication::setActiveWindow(shell.get());
    QLineEdit* userId = find<TextField>("usernameField")->lineEdit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == userId; }, 2000));
    // Maps a focused widget to its nearest ancestor with an object name, skipping the spin box's
    // inner line edit.
    const auto owner = [](QWidget* widget) {
        // A field's line edit stands for the field.
        for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() && w->objectName() != "qt_spinbox_lineedit") {
                return w->objectName();
            }
        }
        return QString();
    };
    QStringList visited;
    // Six focus stops: five controls and back to the first, which shows the cycle has no hidden
    // stops.
    for (int i = 0; i < 6; ++i) {
        visited << owner(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (QStringList{"usernameField", "passwordField", "passwordVisibility",
                                    "loginButton", "exitButton", "usernameField"}));
}

TEST_F(AppShellTest, LogoutKeepsTheExamForTheNextUser) {
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    click("railDestination1");
    fake.filePicker.pickBytes("bank.txt", kBank);
    importFile();
    click("logoutButton");
    EXPECT_TRUE(showing("loginScreen"));
    // The user id field is emptied on logout.
    EXPECT_TRUE(find<TextField>("usernameField")->text().isEmpty());
    EXPECT_FALSE(shell->state().isSignedIn());

    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    // The exam imported by the admin is still there for the student.
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 2 questions • Logged in as ann"));
}

TEST_F(AppShellTest, TakeExamIsShownAloneAndItsExitReturnsByRole) {
    const struct {
        const char* user;
        const char* password;
        const char* backTo;
    } cases[] = {{"tom", "tom-pw", "builderPage"}, {"ann", "ann-pw", "importView"}};
    for (const auto& c : cases) {
        start();
        signIn(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        click("railDestination2");
        EXPECT_TRUE(showing("takeExamView"));
        // The exam page hides both the rail and the header.
        EXPECT_FALSE(showing("navigationRail"));
        EXPECT_FALSE(showing("headerBar"));
        click("examExitButton");
        EXPECT_TRUE(showing(c.backTo)) << c.user;
        EXPECT_TRUE(showing("navigationRail"));
    }
}

// The exam's text size is the login's own and outlives the run.
TEST_F(AppShellTest, TheExamTextSizeIsKeptPerLogin) {
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    fake.filePicker.pickBytes("bank.txt", kBank);
    importFile();
    click("railDestination2");
    auto* exam = find<TakeExamView>("takeExamView");
    ASSERT_NE(exam, nullptr);
    EXPECT_EQ(exam->textScale(), 1.0);
    find<TextField>("candidateNameField")->setText(QStringLiteral("Ann Lee"));
    click("startExamButton");
    for (int i = 0; i < 2; ++i) {
        // Sent to the exam surface, where the zoom shortcut is handled.
        QTest::keyClick(exam->surface(), Qt::Key_Plus, Qt::ControlModifier);
    }
    EXPECT_EQ(exam->textScale(), 1.3);

    // Each start() is a restart over the same preferences: the admin never zoomed and gets 1.0,
    // the student gets 1.3 back.
    for (const auto& [user, password, scale] :
         {std::tuple{"tom", "tom-pw", 1.0}, std::tuple{"ann", "ann-pw", 1.3}}) {
        start();
        signIn(QString::fromLatin1(user), QString::fromLatin1(password));
        click("railDestination2");
        ASSERT_NE(find<TakeExamView>("takeExamView"), nullptr) << user;
        EXPECT_EQ(find<TakeExamView>("takeExamView")->textScale(), scale) << user;
    }
}

// The Results page open before an exam is made anew after it, with the new record first.
TEST_F(AppShellTest, ASubmittedAttemptIsStoredAndShownFirstOnTheResultsPage) {
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    fake.filePicker.pickBytes("bank.txt", kBank);
    importFile();
    click("railDestination3");
    ASSERT_TRUE(showing("resultsView"));
    // The helper waits for pending writes, so the count is settled.
    const std::size_t before = stored().size();
    ASSERT_EQ(before, 0u);
    ASSERT_EQ(find("resultRow0"), nullptr);

    click("railDestination2");
    auto* exam = find<TakeExamView>("takeExamView");
    ASSERT_NE(exam, nullptr);
    find<TextField>("candidateNameField")->setText(QStringLiteral("Ann Lee"));
    click("startExamButton");
    // Only the first question is answered; the second stays empty, so the submission shows the
    // review summary.
    QTest::mouseClick(exam->findPart("choiceCard0"), Qt::LeftButton);
    exam->findPart<QAbstractButton>("nextButton")->click();
    exam->findPart<QAbstractButton>("nextButton")->click(); // the last question submits
    settle();
    submitAnyway();

    EXPECT_TRUE(showing("resultsView"));
    const std::vector<ResultRecord> records = stored();
    ASSERT_EQ(records.size(), before + 1);
    EXPECT_EQ(records.front().username, "ann");
    EXPECT_EQ(records.front().total, 2);
    EXPECT_EQ(records.front().candidate, "Ann Lee");
    // The page is made anew and lists it.
    auto* first = find<QWidget>("resultRow0");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Only one row: the page was rebuilt from the database, which holds just this attempt.
    EXPECT_EQ(find("resultRow1"), nullptr);
}

// From a result back into practice: the retake runs only the question that was
// wrong, the start screen opens with the name used last and shows the login's
// extra time.
TEST_F(AppShellTest, ARetakeRunsTheWrongQuestionsUnderTheLastNameWithExtraTime) {
    // Replaces the fixture's login table with a single student login that has 150 percent extra
    // time.
    fake.preferences.setString(
        UserTable::kStoreKey,
        LocalCrypto(kKey).encrypt(
            R"({"ann":{"password":"ann-pw","role":"student","extra_time_percent":"150"}})"));
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    fake.filePicker.pickBytes("bank.txt", kBank);
    importFile();
    click("railDestination2");
    auto* exam = find<TakeExamView>("takeExamView");
    ASSERT_NE(exam, nullptr);
    // 150 percent reads as a factor of 1.5.
    EXPECT_EQ(find<QLabel>("extraTimeSummary")->text(), QStringLiteral("Extra time: x1.5"));
    EXPECT_EQ(find<TextField>("candidateNameField")->text(), QString()) << "no name used yet";
    find<TextField>("candidateNameField")->setText(QStringLiteral("Ann Lee"));
    click("startExamButton");
    QTest::mouseClick(exam->findPart("choiceCard0"), Qt::LeftButton); // right
    exam->findPart<QAbstractButton>("nextButton")->click();
    exam->findPart<QAbstractButton>("nextButton")->click(); // the second is left out
    settle();
    submitAnyway();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored().front().candidate, "Ann Lee");

    auto* row = find<ExpandableRow>("resultRow0");
    ASSERT_NE(row, nullptr);
    row->setExpanded(true);
    // The unanswered second question gives the record something to retake.
    click("retakeButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return showing("takeExamView"); }, 3000));
    EXPECT_EQ(find<TextField>("candidateNameField")->text(), QStringLiteral("Ann Lee"));
    EXPECT_NE(find<QLabel>("practiceSummary"), nullptr);
    click("startExamButton");
    auto* practice = find<TakeExamView>("takeExamView");
    ASSERT_TRUE(practice->attempt().isRunning());
    // The practice attempt holds only exam question index 1, the one left unanswered.
    EXPECT_EQ(practice->attempt().order(), (std::vector<std::size_t>{1}));
}

// An import that lands while an attempt runs changes the exam for the next
// attempt only: the running one goes on over the questions it showed and is
// scored against them, even though the exam it started on is gone.
TEST_F(AppShellTest, AnImportLandingUnderARunningAttemptLeavesItsQuestionsAndScore) {
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    fake.filePicker.pickBytes("bank.txt", kBank);
    importFile();

    // A replacing exam is picked; it is merged only when the event loop runs
    // again, by which time the attempt has started.
    fake.filePicker.pickBytes(
        "other.exam",
        R"({"title":"Other","questions":[{"qtype":"single","text":"Other 1","choices":)"
        R"([{"label":"A","text":"x"},{"label":"B","text":"y"}],"correct":["B"]}]})");
    // Plain clicks with no settle(): the rail switches and the attempt starts before the event
    // loop merges the picked file.
    QTest::mouseClick(find("importFileButton"), Qt::LeftButton);
    QTest::mouseClick(find("railDestination2"), Qt::LeftButton);
    auto* exam = find<TakeExamView>("takeExamView");
    ASSERT_NE(exam, nullptr);
    find<TextField>("candidateNameField")->setText(QStringLiteral("Ann Lee"));
    QTest::mouseClick(find("startExamButton"), Qt::LeftButton);
    ASSERT_TRUE(exam->attempt().isRunning());
    QTest::mouseClick(exam->findPart("choiceCard0"), Qt::LeftButton);
    // Guards the premise: if the import had landed before the attempt began, the rest would test
    // nothing.
    ASSERT_EQ(shell->state().exam().title, "Untitled Exam") << "the import landed too early";

    // Now the event loop runs and the replacing exam arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->state().exam().title == "Other"; }, 10000));
    settle();
    // The same exam page stays; it is not rebuilt for the new exam.
    ASSERT_EQ(find<TakeExamView>("takeExamView"), exam);
    EXPECT_EQ(exam->attempt().order().size(), 2u);
    exam->findPart<QAbstractButton>("nextButton")->click();
    // choiceCard1 is B, the correct answer to the second bank question, so both answers are right.
    QTest::mouseClick(exam->findPart("choiceCard1"), Qt::LeftButton);
    exam->findPart<QAbstractButton>("nextButton")->click(); // the last question submits
    settle();

    const std::vector<ResultRecord> records = stored();
    ASSERT_EQ(records.size(), 1u);
    const ResultRecord& record = records.front();
    // Title, total and score come from the two questions the attempt showed.
    EXPECT_EQ(record.examTitle, "Untitled Exam");
    EXPECT_EQ(record.total, 2);
    EXPECT_EQ(record.score, 2);
}

// From sign-in to a stored result: the sample exam imported, a drag-and-drop answer made
// with the mouse on the scaled exam view, the attempt submitted and listed first.
TEST_F(AppShellTest, AnAttemptWithADragAndDropAnswerEndsStoredAndFirstOnResults) {
    start();
    shell->resize(1366, 768);
    signIn(QStringLiteral("tim"), QStringLiteral("tim-pw"));
    fake.filePicker.pickBytes("every-question-type.exam",
                              test_support::readFile(std::filesystem::path(ORVANTA_SAMPLES_DIR) /
                                                     "every-question-type.exam"));
    click("railDestination1");
    importFile();
    ASSERT_EQ(shell->state().exam().questions.size(), 7u);

    click("railDestination2");
    auto* exam = find<TakeExamView>("takeExamView");
    find<TextField>("candidateNameField")->setText(QStringLiteral("Tim"));
    click("startExamButton");
    for (int i = 0; i < 5; ++i) {
        // Five Right keys move from the first question to the sixth, the drag-and-drop one.
        QTest::keyClick(exam->surface(), Qt::Key_Right);
    }
    settle();
    auto* canvas = exam->findPart<DragDropExamQuestion>("dragDropExamQuestion");
    ASSERT_NE(canvas, nullptr);
    // The drag starts while the question still fades in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->usesPictureLayout(); }));

    // HTTP (S2) onto Application (T1), through the view as a user's mouse would go.
    const auto atView = [&](QPointF onCanvas) {
        // Canvas point to question area, into the scene through the area's proxy, then from the
        // scene to the view's coordinates.
        return exam->surface()->mapFromSurface(
            exam->questionArea()->graphicsProxyWidget()->mapToScene(
                QPointF(canvas->mapTo(exam->questionArea(), onCanvas.toPoint()))));
    };
    QWidget* viewport = exam->surface()->viewport();
    const QPoint from = atView(canvas->sourceRect("S2").center());
    const QPoint to = atView(canvas->targetRect("T1").center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // A small first move starts the drag before the jump to the target.
    QTest::mouseMove(viewport, from + QPoint(8, 8));
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_EQ(canvas->workingMapping(), (LabelMap{{"S2", "T1"}}));
    EXPECT_EQ(exam->attempt().answeredCount(), 1u);

    exam->findPart<QAbstractButton>("examSubmitButton")->click();
    settle();
    submitAnyway(); // six of the seven questions are unanswered
    EXPECT_TRUE(showing("resultsView"));
    const std::vector<ResultRecord> records = stored();
    ASSERT_FALSE(records.empty());
    const ResultRecord& record = records.front();
    EXPECT_EQ(record.username, "tim");
    EXPECT_EQ(record.total, 7);
    // The details store the answer as a JSON object from source label to target label.
    EXPECT_NE(record.details.find(R"("selectedMap":{"S2":"T1"})"), std::string::npos);
    EXPECT_NE(find("resultRow0"), nullptr);
}

// The Builder's "Add Question" runs the real question editor; the saved question joins
// the exam, the header counts it, and one undo takes it away again.
TEST_F(AppShellTest, AQuestionAddedInTheEditorJoinsTheExamAndUndoTakesItBack) {
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    ASSERT_TRUE(showing("builderPage"));
    const std::size_t before = shell->state().exam().questions.size();
    // The editor is modal, so filling it is queued to run once it opens.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<TextArea*>(QStringLiteral("questionTextField"))
            ->setText(QStringLiteral("Which layer routes packets?"));
        const auto rows = {QStringLiteral("choiceRow_0"), QStringLiteral("choiceRow_1")};
        for (const QString& row : rows) {
            dialog->findChild<QWidget*>(row)
                ->findChild<TextField*>(QStringLiteral("choiceTextField"))
                ->setText(row.endsWith('0') ? QStringLiteral("Network")
                                            : QStringLiteral("Session"));
        }
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAction_Save Question"))->click();
    });
    click("addQuestionButton");
    ASSERT_EQ(shell->state().exam().questions.size(), before + 1);
    const Question& added = shell->state().exam().questions.back();
    EXPECT_EQ(added.text, "Which layer routes packets?");
    // No choice was marked in the dialog, yet A comes out correct.
    EXPECT_EQ(added.correct, std::vector<std::string>{"A"});
    // A question made in the editor carries no number from a file.
    EXPECT_FALSE(added.qnum.has_value());
    EXPECT_NE(headerSubtitle().indexOf(QStringLiteral("%1 questions").arg(before + 1)), -1);

    find<QAbstractButton>("undoButton")->click();
    settle();
    EXPECT_EQ(shell->state().exam().questions.size(), before);
}

// An author makes a drag-and-drop question from start to end as a user would: a picture
// from a file, two sources and two targets drawn on it, each source dragged onto its
// target, the question saved, then the exam saved. The file holds all of it.
class DragDropAuthoringTest : public AppShellTest {
protected:
    static QAbstractButton* buttonWithText(QWidget* parent, const QString& text) {
        for (auto* button : parent->findChildren<QAbstractButton*>()) {
            if (button->text() == text) {
                return button;
            }
        }
        return nullptr;
    }

    // Draws one rectangle on the region editor's picture, in its own coordinates.
    static void drawRegion(QWidget* area, QRect rect) {
        // Press, a small move to start drawing, a move to the far corner, then release;
        // processEvents lets the editor take the new region.
        QTest::mousePress(area, Qt::LeftButton, {}, rect.topLeft());
        QTest::mouseMove(area, rect.topLeft() + QPoint(4, 4));
        QTest::mouseMove(area, rect.bottomRight());
        QTest::mouseRelease(area, Qt::LeftButton, {}, rect.bottomRight());
        QCoreApplication::processEvents();
    }

    // Drags a source box of the mapping editor onto the middle of a target box.
    static void dragOnto(QWidget* source, QWidget* target) {
        // Grabs 20 pixels in from the left, halfway down the box.
        const QPoint grab(20, source->height() / 2);
        QTest::mousePress(source, Qt::LeftButton, {}, grab);
        QTest::mouseMove(source, grab + QPoint(6, 6));
        // The target's centre in the source's coordinates, since every mouse event here is sent to
        // the source widget.
        const QPoint at = source->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mouseMove(source, at);
        QTest::mouseRelease(source, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    // Fills the open question editor. Returns early, leaving the dialog open, when a
    // step fails; the caller then cancels it.
    void authorQuestion(QWidget* dialog) {
        dialog->findChild<TextArea*>(QStringLiteral("questionTextField"))
            ->setText(QStringLiteral("Put each city on the map"));
        auto* type = dialog->findChild<DropDown*>(QStringLiteral("questionTypeSelector"));
        ASSERT_NE(type, nullptr);
        const int index = type->findText(QStringLiteral("Drag & Drop"));
        ASSERT_GE(index, 0);
        type->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, the user-choice signal the editor reacts to, so
        // it is emitted by hand.
        emit type->activated(index);
        QCoreApplication::processEvents();

        auto* box = dialog->findChild<DragDropEditorBox*>();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        // The picker returns the bytes, and setPath sets the path the question records.
        fake.filePicker.pickBytes("map.png", pictureBytes);
        fake.filePicker.setPath(picturePath);
        box->findChild<QAbstractButton*>(QStringLiteral("loadDragDropImageButton"))->click();
        // The picture loads in the background; regions can be drawn only once it shows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->pictureLoading(); }, 10000));
        QCoreApplication::processEvents();

        QWidget* modes = box->findChild<QWidget*>(QStringLiteral("regionModeSelector"));
        QWidget* area = box->pictureArea();
        // The four rectangles below need about 280 by 160 pixels of picture area.
        ASSERT_GE(area->width(), 300);
        ASSERT_GE(area->height(), 200);
        // Regions follow the selected mode: two sources on the left, then two targets to their
        // right.
        buttonWithText(modes, QStringLiteral("Mark Source"))->click();
        drawRegion(area, QRect(10, 10, 100, 60));
        drawRegion(area, QRect(10, 100, 100, 60));
        buttonWithText(modes, QStringLiteral("Mark Target"))->click();
        drawRegion(area, QRect(180, 10, 100, 60));
        drawRegion(area, QRect(180, 100, 100, 60));
        ASSERT_EQ(box->sources().size(), 2u);
        // Each region gets the name candidates and results will read.
        for (const auto& [source, index, name] :
             {std::tuple{true, 0, "Paris"}, std::tuple{true, 1, "Rome"},
              std::tuple{false, 0, "Italy"}, std::tuple{false, 1, "France"}}) {
            // Sources S1 and S2 are named Paris and Rome, targets T1 and T2 Italy and France.
            QLineEdit* field = box->nameField(source, static_cast<std::size_t>(index));
            ASSERT_NE(field, nullptr) << name;
            QTest::keyClicks(field, QString::fromLatin1(name));
        }

        auto* mapping = dialog->findChild<DragDropMappingEditor*>();
        ASSERT_NE(mapping, nullptr);
        // S1 goes to T2 and S2 to T1, so each city lands on its country.
        for (const auto& [source, target] : {std::pair{"S1", "T2"}, std::pair{"S2", "T1"}}) {
            QWidget* from = mapping->sourceBox(source);
            QWidget* to = mapping->targetBox(target);
            ASSERT_NE(from, nullptr) << source;
            ASSERT_NE(to, nullptr) << target;
            dragOnto(from, to);
        }
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAction_Save Question"))->click();
    }

    test_support::TempFolder folder;
    std::string pictureBytes;
    std::string picturePath;
};

TEST_F(DragDropAuthoringTest, AQuestionDrawnAndMappedInTheEditorIsSavedWithItsPicture) {
    // A 480 by 300 PNG, written to a file so the question can keep its path, and base64-encoded to
    // compare with what gets embedded.
    const Bytes png = test_support::pngBytes({480, 300});
    pictureBytes.assign(png.begin(), png.end());
    picturePath = folder.write("map.png", pictureBytes);
    const std::string pictureBase64 = base64Encode(png.data(), png.size());
    start(std::chrono::milliseconds(200));
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    ASSERT_TRUE(showing("builderPage"));
    const std::size_t before = shell->state().exam().questions.size();

    QTimer::singleShot(0, [this] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        authorQuestion(dialog);
        // If the dialog is still open a step failed; cancelling it lets the editor return so the
        // test does not hang.
        if (QApplication::activeModalWidget() == dialog) {
            ADD_FAILURE() << "the editor did not close with the question";
            dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAction_Cancel"))->click();
        }
    });
    click("addQuestionButton");
    ASSERT_EQ(shell->state().exam().questions.size(), before + 1);

    // The save runs off the UI thread and re-enables the button when it ends.
    click("saveExamButton");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find<QAbstractButton>("saveExamButton")->isEnabled(); }, 10000));
    ASSERT_EQ(fake.fileSaver.savedBytes.size(), 1u);
    const Json file = Json::parse(fake.fileSaver.savedBytes[0]);
    const Json& question = file["questions"].back();
    EXPECT_EQ(question["qtype"], "dragdrop");
    EXPECT_EQ(question["text"], "Put each city on the map");
    EXPECT_EQ(question["image_path"], picturePath);
    // The picture is embedded as base64 and its path is kept as well.
    EXPECT_EQ(question["image_data"], pictureBase64);
    EXPECT_EQ(question["choices"], Json::array());
    EXPECT_EQ(question["mapping"], (Json{{"S1", "T2"}, {"S2", "T1"}}));
    for (const char* kind : {"sources", "targets"}) {
        SCOPED_TRACE(kind);
        const Json& items = question[kind];
        ASSERT_EQ(items.size(), 2u);
        // Labels are numbered in drawing order: S1, S2 and T1, T2.
        const char letter = kind[0] == 's' ? 'S' : 'T';
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]["label"], std::string{letter} + std::to_string(i + 1));
            EXPECT_EQ(items[i]["parent_image_data"], pictureBase64);
            // Corners on the picture itself, left above right, top above bottom.
            const Json& coords = items[i]["coords"];
            ASSERT_EQ(coords.size(), 4u);
            EXPECT_LT(coords[0].get<int>(), coords[2].get<int>());
            EXPECT_LT(coords[1].get<int>(), coords[3].get<int>());
            EXPECT_GE(coords[0].get<int>(), 0);
            EXPECT_LE(coords[3].get<int>(), 300);
        }
    }
    // The second source was drawn below the first, the targets to the right of the sources.
    EXPECT_GT(question["sources"][1]["coords"][1].get<int>(),
              question["sources"][0]["coords"][3].get<int>());
    EXPECT_GT(question["targets"][0]["coords"][0].get<int>(),
              question["sources"][0]["coords"][2].get<int>());
    EXPECT_EQ(question["sources"][0]["text"], "Paris");
    EXPECT_EQ(question["sources"][1]["text"], "Rome");
    EXPECT_EQ(question["targets"][0]["text"], "Italy");
    EXPECT_EQ(question["targets"][1]["text"], "France");

    // The candidate's answer box and the result card read the names, not the labels.
    ASSERT_EQ(shell->state().exam().questions.size(), 1u);
    click("railDestination2");
    auto* exam = find<TakeExamView>("takeExamView");
    find<TextField>("candidateNameField")->setText(QStringLiteral("Ada"));
    click("startExamButton");
    settle();
    auto* canvas = exam->findPart<DragDropExamQuestion>("dragDropExamQuestion");
    ASSERT_NE(canvas, nullptr);
    // The shown answer names regions by their texts, not their labels.
    exam->findPart<QAbstractButton>("answerButton")->click();
    const QString answer =
        QStringLiteral("Correct mapping: Paris \u2192 France, Rome \u2192 Italy");
    EXPECT_EQ(exam->findPart<WrappingLabel>("answerText")->text(), answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->usesPictureLayout(); }));
    const auto atView = [&](QPointF onCanvas) {
        return exam->surface()->mapFromSurface(
            exam->questionArea()->graphicsProxyWidget()->mapToScene(
                QPointF(canvas->mapTo(exam->questionArea(), onCanvas.toPoint()))));
    };
    QWidget* viewport = exam->surface()->viewport();
    for (const auto& [source, target] : {std::pair{"S1", "T2"}, std::pair{"S2", "T1"}}) {
        const QPoint from = atView(canvas->sourceRect(source).center());
        const QPoint to = atView(canvas->targetRect(target).center());
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(8, 8));
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }
    ASSERT_EQ(canvas->workingMapping(), (LabelMap{{"S1", "T2"}, {"S2", "T1"}}));
    // Every question is answered, so no review summary comes before the Results page.
    exam->findPart<QAbstractButton>("examSubmitButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return showing("resultsView"); }, 3000));
    ASSERT_EQ(stored().size(), 1u);
    // Both pairs right earn the one question's point.
    EXPECT_EQ(stored().front().score, 1);
    auto* row = find<ExpandableRow>("resultRow0");
    ASSERT_NE(row, nullptr);
    row->setExpanded(true);
    auto* card = row->findChild<QTextEdit*>(QStringLiteral("resultDetails"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->toPlainText().contains(QStringLiteral("Paris \u2192 France")))
        << card->toPlainText().toStdString();
}

TEST_F(AppShellTest, ExitButtonsEndTheApplication) {
    start();
    // The sign-in screen's exit asks the platform to end; the fake only counts the request.
    find<QAbstractButton>("exitButton")->click();
    EXPECT_EQ(fake.exitRequests, 1);
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    click("shellExitButton");
    EXPECT_EQ(fake.exitRequests, 2);
}

TEST_F(AppShellTest, ThemeSwitchRestylesWithoutTouchingTheSession) {
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    click("railDestination3");
    // The application palette's highlight follows the new scheme's primary colour, while the
    // session and page stay.
    theme.choice().set("pink");
    settle();
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight),
              toQColor(themeColorScheme("pink").primary));
    EXPECT_EQ(shell->state().currentUser(), "ann");
    EXPECT_TRUE(showing("resultsView"));

    // The header's quiet subtitle turns black in high contrast, and back.
    const auto subtitleInk = [&] {
        return find<QLabel>("headerSubtitle")->palette().color(QPalette::WindowText);
    };
    // Black at alpha 138 for the quiet subtitle, replaced by opaque black in high contrast.
    EXPECT_EQ(subtitleInk(), QColor(0, 0, 0, 138));
    theme.choice().set("highContrast");
    EXPECT_EQ(subtitleInk(), QColor(Qt::black));
    theme.choice().set("normal");
    EXPECT_EQ(subtitleInk(), QColor(0, 0, 0, 138));
}

// Results that earlier versions kept in the preferences move into the database
// at the first start, and their text is kept beside it.
TEST_F(AppShellTest, StoredResultsMoveIntoTheDatabaseAtStart) {
    const std::string list =
        R"([{"username":"ann","exam_title":"Quiz","score":1,"total":2,"details":"Q1 correct"}])";
    // A result list stored under the preferences key "results".
    fake.preferences.setString("results", list);
    start();
    const std::vector<ResultRecord> records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().examTitle, "Quiz");
    EXPECT_EQ(records.front().details, "Q1 correct");
    // The key is removed after the move, and its text is saved beside the database with a -1
    // suffix.
    EXPECT_FALSE(fake.preferences.getString("results").has_value());
    EXPECT_EQ(test_support::readFile(dataFolder.path() / "preferences.results-backup-1.json"),
              list);
    EXPECT_EQ(notice(), "Moved 1 results into the results database; the old list is kept in "
                        "preferences.results-backup-1.json.");
}

// A file in the database's place that is none is kept aside, the run goes on
// with a new one, and the user is told.
TEST_F(AppShellTest, AnUnreadableResultsFileIsKeptAsideAndANewOneStarted) {
    // 4096 bytes of x where the database file should be.
    dataFolder.write("results.sqlite", std::string(4096, 'x'));
    start();
    EXPECT_EQ(notice(), "results.sqlite is not a results database this program can read. It was "
                        "kept as results.unreadable-1.sqlite; a new one was started.");
    EXPECT_EQ(test_support::readFile(dataFolder.path() / "results.unreadable-1.sqlite"),
              std::string(4096, 'x'));
    EXPECT_TRUE(stored().empty());
}

TEST_F(AppShellTest, CreatedLoginsTakeTheirRoleFromTheCreator) {
    const struct {
        const char* creator;
        const char* password;
        const char* role;
    } cases[] = {{"Admin", kOwnerPassword, "admin"},
                 {"tom", "tom-pw", "admin"},
                 {"ann", "ann-pw", "student"},
                 {"tim", "tim-pw", "teacher"},
                 {"nora", "nora-pw", "student"}};
    for (const auto& c : cases) {
        start();
        signIn(QString::fromLatin1(c.creator), QString::fromLatin1(c.password));
        const QString newUser = QStringLiteral("new-by-") + QString::fromLatin1(c.creator);
        // The user id is padded with spaces and the password has an inner space; the id is
        // trimmed, the password kept as typed.
        createLogin(QStringLiteral("  ") + newUser + QStringLiteral(" "), QStringLiteral("pw 1"));
        EXPECT_EQ(notice(),
                  QStringLiteral("Encrypted local login created for %1 with %2 privileges.")
                      .arg(newUser, QString::fromLatin1(c.role)));
        // The new login works at once and after a restart, with its password as typed.
        click("logoutButton");
        signIn(newUser, QStringLiteral("pw 1"));
        EXPECT_EQ(shell->state().currentRole(), c.role);
        // start() again is a restart, which proves the login was stored.
        start();
        signIn(newUser, QStringLiteral("pw 1"));
        EXPECT_EQ(shell->state().currentUser(), newUser.toStdString()) << c.creator;
    }
}

// Owners and admins choose the new login's role, the rights table's role
// chosen at first; everyone else has nothing to choose.
TEST_F(AppShellTest, OwnersAndAdminsChooseTheRoleOfANewLogin) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    QStringList offered;
    createLogin(QStringLiteral("sam"), QStringLiteral("sam-pw"), true, QStringLiteral("student"),
                &offered);
    // admin is checked at first and student is offered; no other role appears.
    EXPECT_EQ(offered, (QStringList{"admin*", "student"}));
    EXPECT_EQ(notice(), QStringLiteral("Encrypted local login created for sam with student "
                                       "privileges."));
    click("logoutButton");
    signIn(QStringLiteral("sam"), QStringLiteral("sam-pw"));
    EXPECT_EQ(shell->state().currentRole(), "student");

    // An admin who leaves the choice as it is creates an admin.
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    offered.clear();
    createLogin(QStringLiteral("ada"), QStringLiteral("ada-pw"), true, QString(), &offered);
    EXPECT_EQ(offered, (QStringList{"admin*", "student"}));
    EXPECT_EQ(notice(),
              QStringLiteral("Encrypted local login created for ada with admin privileges."));

    // A student and a teacher see no choice.
    for (const auto& [user, password] : {std::pair{"ann", "ann-pw"}, std::pair{"tim", "tim-pw"}}) {
        start();
        signIn(QString::fromLatin1(user), QString::fromLatin1(password));
        offered.clear();
        createLogin(QStringLiteral("by-") + QString::fromLatin1(user), QStringLiteral("pw"), true,
                    QString(), &offered);
        // A student or a teacher gets no selector at all.
        EXPECT_TRUE(offered.isEmpty()) << user;
    }
}

TEST_F(AppShellTest, CreateLoginRefusesEmptyAndTakenUserIds) {
    // Notices last 20 ms, so the five expected below can show in turn.
    start(std::chrono::milliseconds(20));
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    QStringList* notices = watchNotices();
    createLogin(QStringLiteral("   "), QStringLiteral("pw"));
    createLogin(QStringLiteral("someone"), QString());
    createLogin(QStringLiteral("Admin"), QStringLiteral("pw"));
    createLogin(QStringLiteral("ann"), QStringLiteral("pw"));
    createLogin(QStringLiteral("declined"), QStringLiteral("pw"), false);
    // In order: blank id, empty password, the owner's id, an existing id, a declined dialog that
    // gives no notice, and "admin", accepted because ids differ from "Admin" by case.
    createLogin(QStringLiteral("admin"), QStringLiteral("pw"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices->size() == 5; }, 5000));
    EXPECT_EQ(*notices,
              (QStringList{"Enter both UserID and password", "Enter both UserID and password",
                           "That UserID already exists", "That UserID already exists",
                           "Encrypted local login created for admin with admin privileges."}));
}

TEST_F(AppShellTest, ResultsByRoleAndClearEmptiesTheStore) {
    // Records for "ann", "Ann" and an admin; the student sees only "ann", matched with case.
    seedResults(
        R"([{"username":"ann","exam_title":"Mine","details":"Q1 correct"},)"
        R"({"username":"Ann","exam_title":"Not mine"},{"username":"tom","exam_title":"T"}])");
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    click("railDestination3");
    ASSERT_TRUE(showing("resultsView"));
    EXPECT_NE(find("resultRow0"), nullptr);
    EXPECT_EQ(find("resultRow1"), nullptr);
    EXPECT_EQ(find("clearResultsButton"), nullptr);

    click("logoutButton");
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    click("railDestination3");
    // The admin sees all three records and gets the clear button.
    EXPECT_NE(find("resultRow2"), nullptr);
    click("clearResultsButton");
    EXPECT_TRUE(QTest::qWaitFor([this] { return find("resultRow0") == nullptr; }, 3000));
    EXPECT_TRUE(stored().empty());
    // Still empty after a restart.
    shell.reset();
    start();
    EXPECT_TRUE(stored().empty());
}

TEST_F(AppShellTest, ExportWritesTheListedAttemptsAsCsvWhereTheUserChose) {
    // A title starting with = and a details line numbered 1, to see the formula guard in both
    // exports.
    seedResults(R"([{"username":"ann","exam_title":"=Mine","score":3,"total":4,"percent":75,)"
                R"("details":"{\"number\":1,\"type\":\"single\",\"status\":\"correct\"}"},)"
                R"({"username":"tom","exam_title":"Not ann's"}])");
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    click("railDestination3");
    const test_support::TempFolder folder;
    // A cancelled dialog writes nothing.
    fake.filePicker.saveAnswers = {std::nullopt, folder.path() / "attempts.csv",
                                   folder.path() / "answers.csv"};
    // This click takes the nullopt answer: the dialog is cancelled and the folder stays empty.
    click("exportCsvButton");
    settle();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_EQ(fake.filePicker.suggestedNames.back(), "Orvanta results.csv");

    // Polls until the file exists, because it is written off the UI thread, then reads its bytes.
    const auto readWhenWritten = [&](const char* name) {
        const std::filesystem::path file = folder.path() / name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(file); }, 10000));
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    click("exportCsvButton");
    // Only what the page lists: ann's attempt, not tom's; a title that looks like a
    // formula is written as text.
    EXPECT_EQ(readWhenWritten("attempts.csv"),
              "\xEF\xBB\xBFusername,candidate,exam_title,timestamp,score,total,percent,passed\r\n"
              "ann,,'=Mine,,3,4,75,no\r\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return notice().startsWith(QStringLiteral("Saved attempts.csv in ")); }, 10000));

    click("exportAnswersCsvButton");
    EXPECT_EQ(fake.filePicker.suggestedNames.back(), "Orvanta answers.csv");
    const std::string answers = readWhenWritten("answers.csv");
    // The answers row for question 1 carries the same guarded title.
    EXPECT_NE(answers.find("\r\nann,,'=Mine,,1,single,yes,"), std::string::npos) << answers;
}

std::vector<std::string> titlesOf(const std::vector<ResultRecord>& records) {
    std::vector<std::string> out;
    for (const ResultRecord& r : records) {
        out.push_back(r.examTitle);
    }
    return out;
}

TEST_F(AppShellTest, TheOwnerDeletesAttemptsBeforeADayAndUndoBringsThemBack) {
    // One recent record, one dated before 2026, and one without a timestamp.
    seedResults(R"([{"username":"ann","exam_title":"Recent","timestamp":"2026-03-02 09:00:00"},)"
                R"({"username":"bob","exam_title":"Old","timestamp":"2025-01-05 10:00:00"},)"
                R"({"username":"ann","exam_title":"Undated"}])");
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    click("railDestination3");
    // An admin who is not the owner gets no delete button.
    EXPECT_EQ(find("deleteOldResultsButton"), nullptr) << "only the owner deletes old results";
    click("logoutButton");

    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    click("railDestination3");
    const std::vector<ResultRecord> before = stored();
    const auto deleteBefore = [&](QDate day, const char* action) {
        // The dialog is modal, so its date and action are set in a queued call.
        QTimer::singleShot(0, [day, action] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QDateEdit*>(QStringLiteral("deleteBeforeDay"))->setDate(day);
            dialog
                ->findChild<QAbstractButton*>(QStringLiteral("dialogAction_") +
                                              QString::fromLatin1(action))
                ->click();
        });
        click("deleteOldResultsButton");
    };
    deleteBefore(QDate(2026, 1, 1), "Cancel");
    EXPECT_EQ(stored(), before);

    deleteBefore(QDate(2026, 1, 1), "Delete");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return notice() == "Deleted 1 results from before 2026-01-01"; }, 3000));
    // The undated record stays: a missing timestamp does not count as before the day.
    EXPECT_EQ(titlesOf(stored()), (std::vector<std::string>{"Recent", "Undated"}));
    EXPECT_EQ(find("resultRow2"), nullptr);
    // Undo brings the deleted attempt back in its place.
    click("noticeAction");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("resultRow2") != nullptr; }, 3000));
    EXPECT_EQ(stored(), before);

    // Nothing is older than 2020: a different notice, and nothing is deleted.
    deleteBefore(QDate(2020, 1, 1), "Delete");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return notice() == "No results from before 2020-01-01"; }, 3000));
    EXPECT_EQ(stored(), before);
}

// The owner analyses the attempts of the exam open now, opens a question from the
// table in the Builder, and keeps one attempt's sheet as PDF.
TEST_F(AppShellTest, TheItemAnalysisTabAnalysesTheStoredAttemptsAndOpensAQuestion) {
    const auto line = [](int number, bool right, const char* chosen) {
        // Builds one details line escaped for use inside a JSON string; B is the correct label and
        // `chosen` the pick.
        return std::string(R"({\"number\":)") + std::to_string(number) +
               R"(,\"type\":\"single\",\"status\":\")" + (right ? "correct" : "wrong") +
               R"(\",\"selected\":[\")" + chosen + R"(\"],\"correct\":[\"B\"]})";
    };
    std::string list = "[";
    // Both right, first right only, none right; the first question's facility is then 2 of 3.
    const std::vector<std::pair<std::string, std::vector<bool>>> attempts = {
        {"ann", {true, true}}, {"bob", {true, false}}, {"cid", {false, false}}};
    for (const auto& [user, marks] : attempts) {
        list += list.size() > 1 ? "," : "";
        list += R"({"username":")" + user + R"(","exam_title":"Untitled Exam","percent":50,)" +
                R"("timestamp":"2026-01-02 10:00:00","details":")" +
                line(1, marks[0], marks[0] ? "B" : "A") + "\\n" +
                line(2, marks[1], marks[1] ? "B" : "C") + R"("})";
    }
    list += "]";
    seedResults(list);
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    fake.filePicker.pickBytes("bank.txt", kBank);
    click("railDestination1");
    importFile();
    click("railDestination3");
    auto* tabs = find<SegmentedSelector>("resultsTabs");
    ASSERT_NE(tabs, nullptr);
    // Tab 1 is the item analysis.
    tabs->setSelectedIndex(1);
    auto* view = find<ItemAnalysisView>("itemAnalysisView");
    ASSERT_NE(view, nullptr);
    click("analyseButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->analysis().has_value(); }, 5000));
    const ItemAnalysis& analysis = *view->analysis();
    EXPECT_EQ(analysis.exam.attempts, 3u);
    ASSERT_EQ(analysis.items.size(), 2u);
    EXPECT_DOUBLE_EQ(analysis.items[0].facility, 2.0 / 3.0);
    // The exam open now names the questions.
    EXPECT_EQ(analysis.items[1].text, "Which port does HTTPS use?");

    auto* table = find<QTreeWidget>("questionTable");
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->topLevelItemCount(), 2);
    QTreeWidgetItem* second = table->topLevelItem(1);
    table->scrollToItem(second);
    // A click on the second row opens the Builder with that question's row current.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(second).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return showing("builderPage"); }, 3000));
    auto* list2 = find<QListView>("questionList");
    ASSERT_NE(list2, nullptr);
    EXPECT_EQ(list2->currentIndex().row(), 1);

    // Back on Results the page opens on the tab chosen last.
    click("railDestination3");
    EXPECT_NE(find<ItemAnalysisView>("itemAnalysisView"), nullptr);
    find<SegmentedSelector>("resultsTabs")->setSelectedIndex(0);
    auto* row = find<ExpandableRow>("resultRow0");
    ASSERT_NE(row, nullptr);
    row->setExpanded(true);
    const test_support::TempFolder out;
    // One save answer, the PDF path; the file must begin with the PDF signature %PDF-.
    fake.filePicker.saveAnswers = {out.path() / "sheet.pdf"};
    click("resultPdfButton");
    const std::filesystem::path pdf = out.path() / "sheet.pdf";
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(pdf); }, 10000));
    EXPECT_EQ(test_support::readFile(pdf).substr(0, 5), "%PDF-");
    // The suggested name joins user and title, with spaces turned into underscores.
    EXPECT_EQ(fake.filePicker.suggestedNames.back(), "ann_Untitled_Exam.pdf");
}

// The Builder's "Export for Moodle" writes the exam as a Moodle XML bank that
// reads back as the same questions.
TEST_F(AppShellTest, ExportForMoodleWritesABankThatReadsBack) {
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    fake.filePicker.pickBytes("bank.txt", kBank);
    click("railDestination1");
    importFile();
    click("railDestination0");
    const test_support::TempFolder out;
    fake.filePicker.saveAnswers = {out.path() / "bank.xml"};
    // The export runs off the UI thread, so the test waits for the file to appear.
    click("exportMoodleButton");
    const std::filesystem::path file = out.path() / "bank.xml";
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(file); }, 10000));
    EXPECT_EQ(fake.filePicker.suggestedNames.back(), "Untitled_Exam.xml");
    // Read back with the importer's XML reader, the second question keeps its text and correct
    // label.
    const TextBankRead read = readMoodleXml(test_support::readFile(file));
    ASSERT_EQ(read.questions.size(), 2u);
    EXPECT_EQ(read.questions[1].text, "Which port does HTTPS use?");
    EXPECT_EQ(read.questions[1].correct, (std::vector<std::string>{"B"}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return notice().startsWith(QStringLiteral("Saved bank.xml")); }));
}

TEST_F(AppShellTest, UndoAfterClearPutsTheExactListBack) {
    seedResults(
        R"([{"username":"ann","exam_title":"First","score":3,"total":4,"details":"Q1 correct"},)"
        R"({"username":"tom","exam_title":"Second","passed":true}])");
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    const std::vector<ResultRecord> before = stored();
    ASSERT_EQ(before.size(), 2u);
    click("railDestination3");
    click("clearResultsButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice() == "Results cleared"; }, 3000));
    EXPECT_TRUE(stored().empty());
    auto* undo = find<QAbstractButton>("noticeAction");
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isVisible());
    EXPECT_EQ(undo->text(), "Undo");

    // Undo restores the records exactly, compared with the list read before clearing.
    click("noticeAction");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("resultRow1") != nullptr; }, 3000));
    EXPECT_EQ(stored(), before);
    // The notice is gone, and with it the chance to undo twice.
    EXPECT_EQ(notice(), "");
    EXPECT_FALSE(undo->isVisible());
}

TEST_F(AppShellTest, BiometricSignInReplaysTheLastPasswordSignIn) {
    // Biometrics are supported, but there is nothing to replay until a password sign-in has
    // happened.
    fake.biometrics.supported = true;
    start();
    EXPECT_FALSE(showing("biometricButton")); // a new installation
    // A password sign-in arms the button, and the replay below signs in as that user.
    signIn(QStringLiteral(" ann "), QStringLiteral("ann-pw"));
    click("logoutButton");
    settle();
    ASSERT_TRUE(showing("biometricButton"));

    // Cancelled: nothing changes and the button is usable again.
    fake.biometrics.answer = false;
    click("biometricButton");
    EXPECT_TRUE(showing("loginScreen"));
    EXPECT_TRUE(find<QAbstractButton>("biometricButton")->isEnabled());

    // While the prompt is open the button is busy and ignores presses.
    fake.biometrics.answer = true;
    bool busyDuringPrompt = false;
    // Runs while the fake prompt is open: checks that the button is disabled and reads
    // Checking..., then presses it; the prompt count below shows the press did nothing.
    fake.biometrics.duringPrompt = [&] {
        auto* button = find<QAbstractButton>("biometricButton");
        busyDuringPrompt = !button->isEnabled() && button->text() == QStringLiteral("Checking...");
        fake.biometrics.duringPrompt = nullptr;
        button->click();
    };
    const int prompts = fake.biometrics.prompts;
    click("biometricButton");
    EXPECT_TRUE(busyDuringPrompt);
    EXPECT_EQ(fake.biometrics.prompts, prompts + 1);
    EXPECT_EQ(shell->state().currentUser(), "ann");
    EXPECT_TRUE(showing("importView"));
}

TEST_F(AppShellTest, AVerificationThatEndsAfterAPasswordSignInChangesNothing) {
    fake.biometrics.supported = true;
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    click("logoutButton");
    settle();
    // The screen is replaced, but not yet deleted, when the answer comes.
    fake.biometrics.duringPrompt = [&] {
        // A password sign-in done while the fake prompt is still open.
        find<TextField>("usernameField")->setText(QStringLiteral("tom"));
        find<TextField>("passwordField")->setText(QStringLiteral("tom-pw"));
        find<QAbstractButton>("loginButton")->click();
    };
    click("biometricButton");
    // The password sign-in wins; the late biometric answer does not switch the user.
    EXPECT_EQ(shell->state().currentUser(), "tom");
    EXPECT_TRUE(showing("builderPage"));
}

TEST_F(AppShellTest, BiometricFailuresAreReportedAndLoginCreationDisarms) {
    fake.biometrics.supported = true;
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    click("logoutButton");
    settle();
    fake.biometrics.error = "The device is locked";
    click("biometricButton");
    // The fake's error text is carried into the notice.
    EXPECT_EQ(notice(), QStringLiteral("Biometric login failed: The device is locked"));
    EXPECT_FALSE(shell->state().isSignedIn());

    fake.biometrics.error.clear();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    // Creating a login disarms biometric sign-in, and the stored flag reads false.
    createLogin(QStringLiteral("sam"), QStringLiteral("sam-pw"));
    click("logoutButton");
    settle();
    EXPECT_FALSE(showing("biometricButton"));
    EXPECT_EQ(fake.preferences.getBool("biometric_ready_after_normal_login"), false);
    // The remembered password never reaches the preferences.
    for (const char* key : {"last_biometric_user", "results", "local_users_encrypted"}) {
        // value_or keeps an absent key from failing the search.
        EXPECT_EQ(fake.preferences.getString(key).value_or("").find("tom-pw"), std::string::npos);
    }
}

TEST(MobileExamShellTest, WindowChangesRerunTheWindowSetUp) {
    int calls = 0;
    // The set-up callback runs once in the constructor; resizing the shown window runs it again.
    MobileExamShell host(new QWidget, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    host.resize(800, 600);
    host.show();
    QTest::qWait(5);
    const int afterShow = calls;
    host.resize(1024, 700);
    QTest::qWait(5);
    EXPECT_GT(calls, afterShow);
}

// The Builder page edits the shell's exam through the shell: the header follows
// every step, undone ones too.
TEST_F(AppShellTest, BuilderChangesReachTheHeaderAndUndoFollows) {
    openBuilderWithTheBank();
    auto* builder = find<BuilderView>("builderPage");
    ASSERT_NE(builder, nullptr);
    QListView* list = builder->questionList();
    ASSERT_EQ(list->model()->rowCount(), 2);

    // The delete button's rectangle comes from the delegate, so the click lands where the row
    // paints that button.
    const QRect firstRow = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::NoModifier,
        QuestionRowDelegate::buttonRect(firstRow, QuestionRowDelegate::Button::Delete).center());
    settle();
    // The header does not pluralise: 1 questions.
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 1 questions • Logged in as tom"));
    EXPECT_EQ(list->model()->rowCount(), 1);

    click("undoButton");
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 2 questions • Logged in as tom"));
    EXPECT_EQ(shell->state().exam().questions[0].text, "Which protocol resolves names?");

    // Typing in the title field updates the header at once and forms one undo step.
    find<TextField>("examTitleField")->setText(QStringLiteral("Networking Basics"));
    EXPECT_EQ(headerSubtitle(),
              QStringLiteral("Networking Basics • 2 questions • Logged in as tom"));
    click("undoButton");
    EXPECT_EQ(shell->state().exam().title, "Untitled Exam");

    // A cancelled editor adds nothing.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAction_Cancel"))->click();
    });
    click("addQuestionButton");
    EXPECT_EQ(shell->state().exam().questions.size(), 2u);
}

// A deletion's notice takes the questions back through the exam's history.
TEST_F(AppShellTest, TheDeleteNoticesUndoBringsTheQuestionsBack) {
    openBuilderWithTheBank();
    const Exam imported = shell->state().exam();
    QListView* list = find<BuilderView>("builderPage")->questionList();
    list->setFocus();
    // Both rows are selected, so Delete removes them in one step.
    list->selectAll();
    QTest::keyClick(list, Qt::Key_Delete);
    settle();
    EXPECT_TRUE(shell->state().exam().questions.empty());
    // It waits for the import's notice to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice() == "2 questions deleted"; }, 10000));
    auto* undo = find<QAbstractButton>("noticeAction");
    ASSERT_TRUE(undo->isVisible());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    // Undo from the notice restores both the exam and the list model.
    undo->click();
    settle();
    EXPECT_EQ(shell->state().exam(), imported);
    EXPECT_EQ(list->model()->rowCount(), 2);
}

// The editor's unsaved question outlives a run that stops while it is open, and
// is offered back, to be saved as its Save would have.
TEST_F(AppShellTest, AnOpenEditorsQuestionIsKeptAndOfferedAtTheNextStart) {
    const test_support::TempFolder folder;
    // The second folder receives a copy of the first taken while the editor is open, and it serves
    // as the disk of the stopped run.
    const test_support::TempFolder stopped;
    ExamDraftStore drafts(folder.path() / "draft.exam");
    start(kNoticeDuration, &drafts);
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        for (const QString& row : {QStringLiteral("choiceRow_0"), QStringLiteral("choiceRow_1")}) {
            auto* choice = dialog->findChild<QWidget*>(row);
            ASSERT_NE(choice, nullptr);
            choice->findChild<TextField*>(QStringLiteral("choiceTextField"))->setText(row);
        }
        dialog->findChild<TextArea*>(QStringLiteral("questionTextField"))
            ->setText(QStringLiteral("Half-written question"));
        // The draft writer keeps it within its interval.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Polls until the draft writer has saved the half-written question.
                const auto kept = drafts.loadKeptQuestion();
                return kept && kept->working.text == "Half-written question";
            },
            10000));
        // The stop: what is on disk now is all the next run finds.
        std::filesystem::copy(folder.path(), stopped.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // Cancelling an edited question asks about discarding; this answers Discard once that
        // dialog appears.
        answerDialog("", QStringLiteral("Discard"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAction_Cancel"))->click();
    });
    click("addQuestionButton");
    EXPECT_TRUE(shell->state().exam().questions.empty());
    // Closed, the editor's question goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drafts.loadKeptQuestion().has_value(); }, 10000));

    shell.reset();
    ExamDraftStore next(stopped.path() / "draft.exam");
    start(kNoticeDuration, &next);
    // Before sign-in nobody may edit, so the offer waits.
    EXPECT_NE(notice(), QStringLiteral("An unsaved question was kept from your last session."))
        << "offered before anyone who may edit signed in";
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    ASSERT_EQ(notice(), QStringLiteral("An unsaved question was kept from your last session."));
    auto* open = find<QAbstractButton>("noticeAction");
    // The notice's action opens the kept question in the editor.
    ASSERT_EQ(open->text(), QStringLiteral("Open"));
    QString shownText;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shownText = dialog->findChild<TextArea*>(QStringLiteral("questionTextField"))->text();
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogAction_Save Question"))->click();
    });
    open->click();
    settle();
    EXPECT_EQ(shownText, QStringLiteral("Half-written question"));
    ASSERT_EQ(shell->state().exam().questions.size(), 1u);
    EXPECT_EQ(shell->state().exam().questions[0].text, "Half-written question");
    // The choice texts were kept along with the question text.
    EXPECT_EQ(shell->state().exam().questions[0].choices[1].text, "choiceRow_1");
    // Saving removes the kept question from the store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !next.loadKeptQuestion().has_value(); }, 10000));
}

// A picture known by its path goes into the file and stays in the exam; the
// window goes on while the file is written.
TEST_F(AppShellTest, SavingRunsOffTheUiThreadAndKeepsTheEmbeddedPictures) {
    const test_support::TempFolder folder;
    // A PNG on disk that the imported exam names by path only, so no picture data is embedded yet.
    const std::string picture = folder.write("q.png", test_support::kPng);
    start(std::chrono::milliseconds(200));
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    click("railDestination1");
    fake.filePicker.pickBytes("pictures.exam",
                              R"({"title":"Pictures 1","questions":[{"text":"Which?",)"
                              R"("choices":[{"label":"A"},{"label":"B"}],"correct":["A"],)"
                              R"("image_path":")" +
                                  picture + R"("}]})");
    importFile();
    click("railDestination0");
    ASSERT_EQ(shell->state().exam().questions.size(), 1u);
    ASSERT_TRUE(shell->state().exam().questions[0].imageData.empty());

    std::binary_semaphore release(0);
    std::thread::id savingThread;
    // The fake saver calls this on its thread: it records the thread and blocks until the test
    // releases the semaphore.
    fake.fileSaver.whileSaving = [&] {
        savingThread = std::this_thread::get_id();
        release.acquire();
    };
    click("saveEmbeddedButton");
    // Both save buttons are disabled and read Saving… while the save runs.
    for (const char* name : {"saveExamButton", "saveEmbeddedButton"}) {
        EXPECT_FALSE(find<QAbstractButton>(name)->isEnabled()) << name;
        EXPECT_EQ(find<QAbstractButton>(name)->text(), QStringLiteral("Saving\u2026")) << name;
    }
    // The page still answers while the file is written.
    find<TextField>("examTitleField")->setText(QStringLiteral("Pictures 2"));
    EXPECT_EQ(shell->state().exam().title, "Pictures 2");
    release.release();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return notice() == QStringLiteral("Saved Pictures_1.exam in downloads"); }, 10000));
    // The saver ran on a thread other than the test's.
    EXPECT_NE(savingThread, std::this_thread::get_id());
    EXPECT_EQ(find<QAbstractButton>("saveEmbeddedButton")->text(),
              QStringLiteral("Save .exam with embedded images"));
    EXPECT_TRUE(find<QAbstractButton>("saveExamButton")->isEnabled());

    // The file has the title at the moment Save was pressed, and the picture.
    ASSERT_EQ(fake.fileSaver.savedNames, std::vector<std::string>{"Pictures_1.exam"});
    EXPECT_EQ(fake.fileSaver.mimeTypes[0], "application/json");
    EXPECT_NE(fake.fileSaver.savedBytes[0].find(test_support::kPngBase64), std::string::npos);
    // After the save, the exam itself holds the embedded picture data.
    EXPECT_EQ(shell->state().exam().questions[0].imageData, test_support::kPngBase64);
    EXPECT_EQ(shell->state().exam().title, "Pictures 2");

    // Saved again, the same exam gives the same bytes.
    fake.fileSaver.whileSaving = nullptr;
    // Undo takes back the title typed during the first save, so the exam saved next matches the
    // first.
    click("undoButton");
    click("saveExamButton");
    // The records of the saver are read once the save has ended.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find<QAbstractButton>("saveExamButton")->isEnabled(); }, 10000));
    ASSERT_EQ(fake.fileSaver.savedBytes.size(), 2u);
    EXPECT_EQ(fake.fileSaver.savedNames[1], "Pictures_1.exam");
    EXPECT_EQ(fake.fileSaver.savedBytes[1], fake.fileSaver.savedBytes[0]);
}

// A file of the exam's name that holds another exam is replaced only when the
// user says so; the file this run wrote is replaced without asking.
TEST_F(AppShellTest, SavingOverAnotherExamsFileAsksFirst) {
    // Notices last 30 ms, so the three expected below can show in turn.
    start(std::chrono::milliseconds(30));
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    find<TextField>("examTitleField")->setText(QStringLiteral("Network Basics"));
    // A file of the same name in the fake saver already holds other content.
    fake.fileSaver.files["Network_Basics.exam"] = R"({"title":"Someone else's"})";
    QStringList* notices = watchNotices();
    const auto saveAndWait = [&] {
        click("saveExamButton");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QAbstractButton>("saveExamButton")->isEnabled(); }, 10000));
        settle();
    };

    // Cancel leaves the other file as it was.
    answerDialog("replaceFileDialog", QStringLiteral("Cancel"));
    saveAndWait();
    EXPECT_TRUE(fake.fileSaver.savedNames.empty());
    EXPECT_EQ(fake.fileSaver.files["Network_Basics.exam"], R"({"title":"Someone else's"})");

    answerDialog("replaceFileDialog", QStringLiteral("Replace"));
    saveAndWait();
    ASSERT_EQ(fake.fileSaver.savedNames, std::vector<std::string>{"Network_Basics.exam"});
    EXPECT_NE(fake.fileSaver.files["Network_Basics.exam"].find("Network Basics"),
              std::string::npos);

    // Now it is ours: saved again at once, without a question.
    find<TextField>("examTitleField")->setText(QStringLiteral("Network Basics "));
    saveAndWait();
    EXPECT_EQ(fake.fileSaver.savedNames.size(), 2u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Changed by someone else since, it is theirs again.
    fake.fileSaver.files["Network_Basics.exam"] += " ";
    const test_support::TempFolder folder;
    fake.filePicker.saveAnswers = {folder.path() / "Elsewhere.exam"};
    // Save as... opens the picker with the exam's file name suggested and writes to the chosen
    // path instead of through the saver.
    answerDialog("replaceFileDialog", QStringLiteral("Save as..."));
    saveAndWait();
    EXPECT_EQ(fake.fileSaver.savedNames.size(), 2u);
    EXPECT_EQ(fake.filePicker.suggestedNames, std::vector<std::string>{"Network_Basics.exam"});
    EXPECT_NE(test_support::readFile(folder.path() / "Elsewhere.exam").find("Network Basics "),
              std::string::npos);

    ASSERT_TRUE(QTest::qWaitFor([&] { return notices->size() == 3; }, 5000));
    EXPECT_EQ(*notices,
              (QStringList{"Saved Network_Basics.exam in downloads",
                           "Saved Network_Basics.exam in downloads",
                           QStringLiteral("Saved Elsewhere.exam in ") +
                               QString::fromStdString(folder.path().filename().string())}));
}

TEST_F(AppShellTest, SaveAsWritesWhereTheUserChoseAndACancelWritesNothing) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    // A 5000-character title; the suggested name is cut to kMaxFileStemBytes before the extension.
    find<TextField>("examTitleField")->setText(QString(5000, QLatin1Char('T')));
    // The save dialog is cancelled.
    fake.filePicker.saveAnswers = {std::nullopt};
    click("saveAsButton");
    EXPECT_EQ(fake.filePicker.suggestedNames,
              std::vector<std::string>{std::string(kMaxFileStemBytes, 'T') + ".exam"});
    settle();
    EXPECT_TRUE(find<QAbstractButton>("saveExamButton")->isEnabled()) << "a cancel started a save";

    const test_support::TempFolder folder;
    fake.filePicker.saveAnswers = {folder.path() / "mine.exam"};
    click("saveAsButton");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::filesystem::exists(folder.path() / "mine.exam"); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return notice().startsWith(QStringLiteral("Saved mine.exam in ")); }, 10000));
    // Save As writes straight to the chosen path; the saver used by Save is not called.
    EXPECT_TRUE(fake.fileSaver.savedNames.empty());
    // The notice stays inside the window.
    EXPECT_TRUE(shell->rect().contains(shell->notices()->geometry()));
}

TEST_F(AppShellTest, TheBuildersKeysWorkWithTheFocusOnTheRail) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    // Reaching the Builder from the rail leaves the focus on the rail.
    auto* rail = find<QWidget>("railDestination0");
    click("railDestination1");
    click("railDestination0");
    // The focus stays on the rail, yet Ctrl+S saves while the Builder shows.
    rail->setFocus();
    ASSERT_TRUE(showing("builderPage"));
    QTest::keyClick(rail, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.fileSaver.savedNames.size() == 1; }, 10000));
    // On another page the Builder's keys do nothing.
    click("railDestination3");
    QTest::keyClick(find<QWidget>("railDestination3"), Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_EQ(fake.fileSaver.savedNames.size(), 1u);
}

TEST_F(AppShellTest, AFailedSaveSaysWhyAndChangesNothingElse) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    const Exam before = shell->state().exam();
    // The fake saver fails with this reason, which the notice repeats.
    fake.fileSaver.failure = "No downloads folder";
    click("saveExamButton");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return notice() == QStringLiteral("Could not save the exam: No downloads folder"); },
        10000));
    // The exam, the button and the page are all left as they were.
    EXPECT_EQ(shell->state().exam(), before);
    EXPECT_TRUE(find<QAbstractButton>("saveExamButton")->isEnabled());
    EXPECT_EQ(find<QAbstractButton>("saveExamButton")->text(), QStringLiteral("Save .exam"));
    EXPECT_TRUE(showing("builderPage"));
}

} // namespace
} // namespace orvanta
