#include "app/accounts/local_crypto.h"
#include "app/shell/app_shell.h"
#include "app/shell/mobile_exam_shell.h"
#include "app/theme/app_theme.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/navigation_rail.h"
#include "app/ui/notice_bar.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "tests/support/fake_platform.h"
#include "tests/support/themed_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace orvanta {
namespace {

constexpr char kOwnerPassword[] = "Owner-pass-123";
const std::string kKey(30, 'q');

constexpr char kBank[] = "Q: Which protocol resolves names?\nA. DNS\nB. DHCP\nAnswer: A\n\n"
                         "Q: Which port does HTTPS use?\nA. 80\nB. 443\nAnswer: B\n";

class AppShellTest : public ThemedTest {
protected:
    void SetUp() override {
        // Stored logins in the form earlier versions wrote them.
        fake.preferences.setString(
            UserTable::kStoreKey,
            LocalCrypto(kKey).encrypt(R"({"ann":{"password":"ann-pw","role":"student"},)"
                                      R"("tom":{"password":"tom-pw","role":"admin"},)"
                                      R"("tim":{"password":"tim-pw","role":"teacher"},)"
                                      R"("nora":{"password":"nora-pw"}})"));
    }

    AppShell& start(std::chrono::milliseconds noticeDuration = kNoticeDuration) {
        shell = std::make_unique<AppShell>(
            AppShell::Inputs{fake.platform, theme, kOwnerPassword, kKey, {}, noticeDuration});
        shell->resize(1280, 720);
        shell->show();
        settle();
        return *shell;
    }

    void settle() {
        QTest::qWait(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename T = QWidget> T* find(const char* name) const {
        return shell->findChild<T*>(QString::fromLatin1(name));
    }

    bool showing(const char* name) const {
        const QWidget* widget = find(name);
        return widget != nullptr && widget->isVisible();
    }

    void signIn(const QString& user, const QString& password) {
        find<TextField>("usernameField")->setText(user);
        find<TextField>("passwordField")->setText(password);
        find<QAbstractButton>("loginButton")->click();
        settle();
    }

    void click(const char* name) {
        QWidget* target = find(name);
        ASSERT_NE(target, nullptr) << name;
        QTest::mouseClick(target, Qt::LeftButton);
        settle();
    }

    QString notice() const { return shell->notices()->currentText(); }

    // Runs the create-login dialog from the Settings page; `fill` false
    // declines it.
    void createLogin(const QString& user, const QString& password, bool create = true) {
        click("railDestination4");
        QTimer::singleShot(0, [user, password, create] {
            auto* dialog = qobject_cast<ModalDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<TextField*>(QStringLiteral("newUserIdField"))->setText(user);
            dialog->findChild<TextField*>(QStringLiteral("newPasswordField"))->setText(password);
            const char* action = create ? "dialogAction_Create" : "dialogAction_Cancel";
            dialog->findChild<QAbstractButton*>(QString::fromLatin1(action))->click();
        });
        click("createLoginButton");
    }

    // The texts of every notice shown from now on, in order.
    QStringList* watchNotices() {
        auto* texts = new QStringList;
        QObject::connect(shell->notices(), &NoticeBar::noticeShown, shell.get(),
                         [texts](const QString& text) { texts->append(text); });
        notices_.reset(texts);
        return texts;
    }
    std::unique_ptr<QStringList> notices_;
    QString headerTitle() const { return find<QLabel>("headerTitle")->text(); }
    QString headerSubtitle() const { return find<QLabel>("headerSubtitle")->text(); }

    FakePlatform fake;
    std::unique_ptr<AppShell> shell;
};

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
    for (const auto& c : cases) {
        start();
        ASSERT_TRUE(showing("loginScreen"));
        signIn(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        EXPECT_FALSE(showing("loginScreen")) << c.user;
        EXPECT_TRUE(showing(c.page)) << c.user;
        EXPECT_EQ(headerTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(shell->state().currentUser, QString::fromLatin1(c.user).trimmed().toStdString());
    }
}

TEST_F(AppShellTest, WrongOrMissingCredentialsKeepTheSignInScreen) {
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw "));
    EXPECT_EQ(notice(), QStringLiteral("Invalid credentials"));
    EXPECT_TRUE(showing("loginScreen"));
    EXPECT_EQ(find<TextField>("usernameField")->text(), QStringLiteral("ann"));
    EXPECT_FALSE(shell->state().isSignedIn());

    signIn(QString(), QString());
    EXPECT_EQ(shell->notices()->pendingCount(), 1);
    EXPECT_TRUE(showing("loginScreen"));
}

TEST_F(AppShellTest, HeaderNamesTheExamItsQuestionCountAndTheUser) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 0 questions • Logged in as Admin"));
}

TEST_F(AppShellTest, StudentCannotOpenTheBuilderFromTheRail) {
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    click("railDestination0");
    EXPECT_TRUE(showing("importView"));
    EXPECT_EQ(find<NavigationRail>("navigationRail")->selectedIndex(), 1);
    click("railDestination3");
    EXPECT_TRUE(showing("resultsView"));
    EXPECT_EQ(headerTitle(), QStringLiteral("Results"));
    click("railDestination4");
    EXPECT_TRUE(showing("settingsView"));
}

TEST_F(AppShellTest, RailShowsLabelsOnlyAboveElevenHundredPixels) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    auto* rail = find<NavigationRail>("navigationRail");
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

    fake.filePicker.pickBytes("bank.TXT", kBank);
    click("importFileButton");
    EXPECT_EQ(notice(), QStringLiteral("Imported bank.TXT"));
    EXPECT_EQ(fake.filePicker.lastExtensions, (std::vector<std::string>{"txt", "exam"}));
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 2 questions • Logged in as ann"));
    EXPECT_TRUE(showing("importView"));

    fake.filePicker.pickBytes("bank.csv", kBank);
    click("importFileButton");
    EXPECT_EQ(shell->notices()->pendingCount(), 1); // waits behind the first notice
    EXPECT_EQ(shell->state().exam.questions.size(), 2u);

    fake.filePicker.cancelNext();
    const int before = fake.filePicker.pickCount;
    click("importFileButton");
    EXPECT_EQ(fake.filePicker.pickCount, before + 1);
    EXPECT_EQ(shell->state().exam.questions.size(), 2u);
    EXPECT_EQ(shell->notices()->pendingCount(), 1); // a cancel adds no notice
}

TEST_F(AppShellTest, LogoutKeepsTheExamForTheNextUser) {
    start();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    click("railDestination1");
    fake.filePicker.pickBytes("bank.txt", kBank);
    click("importFileButton");
    click("logoutButton");
    EXPECT_TRUE(showing("loginScreen"));
    EXPECT_TRUE(find<TextField>("usernameField")->text().isEmpty());
    EXPECT_FALSE(shell->state().isSignedIn());

    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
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
        EXPECT_FALSE(showing("navigationRail"));
        EXPECT_FALSE(showing("headerBar"));
        click("examExitButton");
        EXPECT_TRUE(showing(c.backTo)) << c.user;
        EXPECT_TRUE(showing("navigationRail"));
    }
}

TEST_F(AppShellTest, ExitButtonsEndTheApplication) {
    start();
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
    theme.choice().set("pink");
    settle();
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight),
              toQColor(themeColorScheme("pink").primary));
    EXPECT_EQ(shell->state().currentUser, "ann");
    EXPECT_TRUE(showing("resultsView"));
}

TEST_F(AppShellTest, StoredResultsAreLoadedAtStart) {
    fake.preferences.setString("results",
                               R"([{"username":"ann","exam_title":"Quiz","score":1,"total":2}])");
    start();
    ASSERT_EQ(shell->state().results.size(), 1u);
    EXPECT_EQ(shell->state().results.front().examTitle, "Quiz");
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
        createLogin(QStringLiteral("  ") + newUser + QStringLiteral(" "), QStringLiteral("pw 1"));
        EXPECT_EQ(notice(),
                  QStringLiteral("Encrypted local login created for %1 with %2 privileges.")
                      .arg(newUser, QString::fromLatin1(c.role)));
        // The new login works at once and after a restart, with its password as typed.
        click("logoutButton");
        signIn(newUser, QStringLiteral("pw 1"));
        EXPECT_EQ(shell->state().currentRole, c.role);
        start();
        signIn(newUser, QStringLiteral("pw 1"));
        EXPECT_EQ(shell->state().currentUser, newUser.toStdString()) << c.creator;
    }
}

TEST_F(AppShellTest, CreateLoginRefusesEmptyAndTakenUserIds) {
    start(std::chrono::milliseconds(20));
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    QStringList* notices = watchNotices();
    createLogin(QStringLiteral("   "), QStringLiteral("pw"));
    createLogin(QStringLiteral("someone"), QString());
    createLogin(QStringLiteral("Admin"), QStringLiteral("pw"));
    createLogin(QStringLiteral("ann"), QStringLiteral("pw"));
    createLogin(QStringLiteral("declined"), QStringLiteral("pw"), false);
    createLogin(QStringLiteral("admin"), QStringLiteral("pw"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices->size() == 5; }, 5000));
    EXPECT_EQ(*notices,
              (QStringList{"Enter both UserID and password", "Enter both UserID and password",
                           "That UserID already exists", "That UserID already exists",
                           "Encrypted local login created for admin with admin privileges."}));
}

TEST_F(AppShellTest, ResultsByRoleAndClearStoresTheEmptyList) {
    fake.preferences.setString(
        "results",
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
    EXPECT_NE(find("resultRow2"), nullptr);
    click("clearResultsButton");
    EXPECT_EQ(find("resultRow0"), nullptr);
    EXPECT_TRUE(shell->state().results.empty());
    EXPECT_EQ(fake.preferences.getString("results"), "[]");
}

TEST_F(AppShellTest, BiometricSignInReplaysTheLastPasswordSignIn) {
    fake.biometrics.supported = true;
    start();
    EXPECT_FALSE(showing("biometricButton")); // a new installation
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
    EXPECT_EQ(shell->state().currentUser, "ann");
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
        find<TextField>("usernameField")->setText(QStringLiteral("tom"));
        find<TextField>("passwordField")->setText(QStringLiteral("tom-pw"));
        find<QAbstractButton>("loginButton")->click();
    };
    click("biometricButton");
    EXPECT_EQ(shell->state().currentUser, "tom");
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
    EXPECT_EQ(notice(), QStringLiteral("Biometric login failed: The device is locked"));
    EXPECT_FALSE(shell->state().isSignedIn());

    fake.biometrics.error.clear();
    signIn(QStringLiteral("tom"), QStringLiteral("tom-pw"));
    createLogin(QStringLiteral("sam"), QStringLiteral("sam-pw"));
    click("logoutButton");
    settle();
    EXPECT_FALSE(showing("biometricButton"));
    EXPECT_EQ(fake.preferences.getBool("biometric_ready_after_normal_login"), false);
    // The remembered password never reaches the preferences.
    for (const char* key : {"last_biometric_user", "results", "local_users_encrypted"}) {
        EXPECT_EQ(fake.preferences.getString(key).value_or("").find("tom-pw"), std::string::npos);
    }
}

TEST(MobileExamShellTest, WindowChangesRerunTheWindowSetUp) {
    int calls = 0;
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

} // namespace
} // namespace orvanta
