/*
 * Drives the whole AppShell on a fake platform. Covered are sign-in by role, the header text,
 * navigation-rail access and width, file import through a fake picker, logout, the take-exam view,
 * the exit buttons, theme switching and loading stored results. SetUp places an encrypted table of
 * two users in the fake preferences. `start` then builds a fresh shell from those preferences, the
 * owner password and the same key. Helpers find widgets by object name, and every action ends with
 * `settle` so posted events and deferred deletions take effect before anything is checked. A last
 * test checks that MobileExamShell reruns its window set-up callback.
 */
#include "app/shell/app_shell.h"
#include "app/shell/app_theme.h"
#include "app/shell/local_crypto.h"
#include "app/shell/mobile_exam_shell.h"
#include "app/ui/navigation_rail.h"
#include "app/ui/notice_bar.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"
#include "tests/support/fake_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace orvanta {
namespace {

// The password that signs in the "Admin" user, as the sign-in cases use it.
constexpr char kOwnerPassword[] = "Owner-pass-123";
// One key both encrypts the stored logins in SetUp and goes to the shell in `start`, so the shell
// can read them back.
const std::string kKey(30, 'q');

// Two questions in the text import format; a successful import of it raises the question count by
// 2.
constexpr char kBank[] = "Q: Which protocol resolves names?\nA. DNS\nB. DHCP\nAnswer: A\n\n"
                         "Q: Which port does HTTPS use?\nA. 80\nB. 443\nAnswer: B\n";

class AppShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored logins in the form earlier versions wrote them.
        fake.preferences.setString(
            UserTable::kStoreKey,
            LocalCrypto(kKey).encrypt(R"({"ann":{"password":"ann-pw","role":"student"},)"
                                      R"("tom":{"password":"tom-pw","role":"admin"}})"));
    }

    // Replaces any earlier shell, so each loop iteration begins at the login screen, while the
    // fake preferences carry over; 1280 is above the width at which the rail shows labels.
    AppShell& start() {
        shell =
            std::make_unique<AppShell>(AppShell::Inputs{fake.platform, kOwnerPassword, kKey, {}});
        shell->resize(1280, 720);
        shell->show();
        settle();
        return *shell;
    }

    // The short wait lets queued events and timers run; sending DeferredDelete then destroys
    // widgets scheduled with deleteLater, so `find` cannot return a page that has already been
    // replaced.
    void settle() {
        QTest::qWait(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Searches the shell's descendants recursively by object name and returns null if none matches
    // or it is not a T.
    template <typename T = QWidget> T* find(const char* name) const {
        return shell->findChild<T*>(QString::fromLatin1(name));
    }

    // False both when the widget does not exist and when it is hidden.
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
    QString headerTitle() const { return find<QLabel>("headerTitle")->text(); }
    QString headerSubtitle() const { return find<QLabel>("headerSubtitle")->text(); }

    FakePlatform fake;
    std::unique_ptr<AppShell> shell;
};

// Covers the owner account, a stored admin and a stored student whose name is typed with
// surrounding spaces.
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
        // The stored user name is the trimmed input, so " ann " becomes "ann".
        EXPECT_EQ(shell->state().currentUser, QString::fromLatin1(c.user).trimmed().toStdString());
    }
}

TEST_F(AppShellTest, WrongOrMissingCredentialsKeepTheSignInScreen) {
    start();
    // Only the username is trimmed; the trailing space in the password makes it wrong.
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw "));
    EXPECT_EQ(notice(), QStringLiteral("Invalid credentials"));
    EXPECT_TRUE(showing("loginScreen"));
    EXPECT_EQ(find<TextField>("usernameField")->text(), QStringLiteral("ann"));
    EXPECT_FALSE(shell->state().isSignedIn());

    // Empty fields raise a second notice, which waits behind the "Invalid credentials" one, so one
    // is pending.
    signIn(QString(), QString());
    EXPECT_EQ(shell->notices()->pendingCount(), 1);
    EXPECT_TRUE(showing("loginScreen"));
}

TEST_F(AppShellTest, HeaderNamesTheExamItsQuestionCountAndTheUser) {
    start();
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    // A new shell starts with an untitled, empty exam; the subtitle joins exam, question count and
    // user with bullets.
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 0 questions • Logged in as Admin"));
}

TEST_F(AppShellTest, StudentCannotOpenTheBuilderFromTheRail) {
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    // Destination 0 is the builder; a student stays on import, and the rail keeps index 1
    // selected.
    click("railDestination0");
    EXPECT_TRUE(showing("importView"));
    EXPECT_EQ(find<NavigationRail>("navigationRail")->selectedIndex(), 1);
    click("railDestination3");
    EXPECT_TRUE(showing("resultsPage"));
    EXPECT_EQ(headerTitle(), QStringLiteral("Results"));
    click("railDestination4");
    EXPECT_TRUE(showing("settingsPage"));
}

// The limit is strict: 1100 pixels shows no labels, 1101 shows them.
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

    // Upper-case TXT is accepted; the picker is offered the txt and exam extensions.
    fake.filePicker.pickBytes("bank.TXT", kBank);
    click("importFileButton");
    EXPECT_EQ(notice(), QStringLiteral("Imported bank.TXT"));
    EXPECT_EQ(fake.filePicker.lastExtensions, (std::vector<std::string>{"txt", "exam"}));
    EXPECT_EQ(headerSubtitle(), QStringLiteral("Untitled Exam • 2 questions • Logged in as ann"));
    EXPECT_TRUE(showing("importView"));

    // A csv pick adds no questions; its notice queues behind the one still shown.
    fake.filePicker.pickBytes("bank.csv", kBank);
    click("importFileButton");
    EXPECT_EQ(shell->notices()->pendingCount(), 1); // waits behind the first notice
    EXPECT_EQ(shell->state().exam.questions.size(), 2u);

    // Cancelling still opens the picker once but changes nothing and raises no notice.
    fake.filePicker.cancelNext();
    const int before = fake.filePicker.pickCount;
    click("importFileButton");
    EXPECT_EQ(fake.filePicker.pickCount, before + 1);
    EXPECT_EQ(shell->state().exam.questions.size(), 2u);
    EXPECT_EQ(shell->notices()->pendingCount(), 1); // a cancel adds no notice
}

// The exam belongs to the shell state rather than the user, so ann sees tom's two imported
// questions after logout, while the username field is cleared.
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

// The exam view takes over the window without rail or header; its exit goes back to the start page
// of the signed-in role.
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

// The login screen and the signed-in shell each have their own exit button; each click adds one
// exit request on the fake platform.
TEST_F(AppShellTest, ExitButtonsEndTheApplication) {
    start();
    find<QAbstractButton>("exitButton")->click();
    EXPECT_EQ(fake.exitRequests, 1);
    signIn(QStringLiteral("Admin"), QString::fromLatin1(kOwnerPassword));
    click("shellExitButton");
    EXPECT_EQ(fake.exitRequests, 2);
}

TEST_F(AppShellTest, ThemeSwitchRestylesWithoutTouchingTheSession) {
    // Binds the application's palette to the theme choice for the length of the test.
    ThemeBinding binding(*qApp);
    start();
    signIn(QStringLiteral("ann"), QStringLiteral("ann-pw"));
    click("railDestination3");
    // Changing the theme must not reset the user or the page; the test sets "normal" again at the
    // end so later tests start from that theme.
    appThemeName().set("pink");
    settle();
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight),
              toQColor(themeColorScheme("pink").primary));
    EXPECT_EQ(shell->state().currentUser, "ann");
    EXPECT_TRUE(showing("resultsPage"));
    appThemeName().set("normal");
}

TEST_F(AppShellTest, StoredResultsAreLoadedAtStart) {
    // Results are read from the "results" preference, a JSON string, when the shell is
    // constructed.
    fake.preferences.setString("results",
                               R"([{"username":"ann","exam_title":"Quiz","score":1,"total":2}])");
    start();
    ASSERT_EQ(shell->state().results.size(), 1u);
    EXPECT_EQ(shell->state().results.front().examTitle, "Quiz");
}

TEST(MobileExamShellTest, WindowChangesRerunTheWindowSetUp) {
    int calls = 0;
    // The constructor runs the set-up callback once; the check is that a later resize of the shown
    // window runs it again.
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
