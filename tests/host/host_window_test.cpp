/*
 * Tests for the Qt host window, run against a test application that builds one label from the
 * engine's arguments and sets properties on it. Each test builds a HostWindow from a project over
 * the test data folder, calls create, and then either waits for the window to show or fetches
 * plug-ins through the engine's registrar. The plug-in test works through the biometric verifier's
 * callbacks and the window manager's full-screen toggling. The file-saver test points HOME and
 * XDG_CONFIG_HOME at a temporary folder for its run and restores them at the end.
 */
#include "app/platform/biometric_verifier.h"
#include "app/platform/file_saver.h"
#include "app/platform/plugin_registrar.h"
#include "app/platform/screen_info.h"
#include "app/platform/window_manager.h"
#include "host/host_window.h"
#include "tests/support/temp_folder.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace orvanta {
namespace {

EngineProject testProject() {
    EngineProject project = EngineProject::forDataFolder(ORVANTA_TEST_APP_DATA_DIR);
    // The arguments include a non-ASCII one and an empty one, to show that both reach the
    // application unchanged.
    project.entrypointArguments = {"--first", "zweite ä", ""};
    return project;
}

TEST(HostWindowTest, StartsTheApplicationAndShowsTheWindowAfterItsFirstFrame) {
    HostWindow window(testProject());
    // create returns false when the application library cannot be loaded (see the last HostWindow
    // test), so the rest of the test depends on it.
    ASSERT_TRUE(window.create(QStringLiteral("orvanta"), QPoint(10, 10), QSize(1280, 720)));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("orvanta"));
    EXPECT_EQ(window.size(), QSize(1280, 720));
    // Hidden until the application has drawn.
    EXPECT_FALSE(window.isVisible());

    // The window appears only after the application's first frame, so the test pumps events for up
    // to 5000 ms instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 5000));
    auto* root = window.findChild<QLabel*>(QStringLiteral("testAppRoot"));
    ASSERT_NE(root, nullptr);
    // The test application joins its arguments with '|', so the empty third argument shows up as a
    // trailing bar.
    EXPECT_EQ(root->text(), QStringLiteral("--first|zweite ä|"));
    EXPECT_TRUE(root->property("hasWindowManager").toBool());
    // The test application sets this property from a post-frame callback, so it can become true
    // after the window is already visible.
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("afterFirstFrame").toBool(); }, 5000));
}

TEST(HostWindowTest, RegistersTheFourPlugins) {
    HostWindow window(testProject());
    ASSERT_TRUE(window.create(QStringLiteral("orvanta"), QPoint(10, 10), QSize(640, 480)));
    // The name passed is arbitrary; the test expects this one registrar to expose the host window
    // and all four plug-ins.
    const PluginRegistrar& registrar = window.viewController()->engine()->registrarForPlugin("any");
    EXPECT_EQ(registrar.hostWindow(), &window);
    EXPECT_NE(registrar.find<FileSaver>(), nullptr);
    EXPECT_NE(registrar.find<ScreenInfo>(), nullptr);
    EXPECT_FALSE(registrar.find<ScreenInfo>()->screens().empty());

    // Off Windows the device never offers biometric verification.
    auto biometrics = registrar.find<BiometricVerifier>();
    ASSERT_NE(biometrics, nullptr);
    std::optional<BiometricSupport> support;
    // The answer comes through the callback, possibly later, so support stays empty until the wait
    // below sees it set.
    biometrics->checkSupport([&](BiometricSupport answer) { support = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return support.has_value(); }, 1000));
    // Both flags must be false: the device offers no support, and biometrics cannot be used.
    EXPECT_FALSE(support->deviceSupported || support->biometricsUsable);
    std::optional<VerificationOutcome> outcome;
    biometrics->authenticate("Unlock Orvanta", {},
                             [&](VerificationOutcome answer) { outcome = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 1000));
    // Without support, a verification request is answered Declined rather than being left without
    // an answer.
    EXPECT_EQ(outcome->status, VerificationOutcome::Status::Declined);

    auto windows = registrar.find<WindowManager>();
    ASSERT_NE(windows, nullptr);
    // The manager is made ready before show and the full-screen calls, the same order a caller
    // follows.
    windows->waitUntilReadyToShow();
    windows->show();
    windows->setFullScreen(true);
    EXPECT_TRUE(window.isFullScreen());
    windows->setFullScreen(false);
    // windowState is checked here because leaving full screen has to clear that state flag.
    EXPECT_FALSE(window.windowState().testFlag(Qt::WindowFullScreen));
}

TEST(HostWindowTest, CreationFailsWithoutTheApplicationLibrary) {
    test_support::TempFolder empty;
    HostWindow window(EngineProject::forDataFolder(empty.path()));
    EXPECT_FALSE(window.create(QStringLiteral("orvanta"), QPoint(10, 10), QSize(1280, 720)));
    // A failed create leaves no view controller behind.
    EXPECT_EQ(window.viewController(), nullptr);
}

TEST(FileSavePluginTest, WritesIntoDownloadsAndRefusesFolderNames) {
    test_support::TempFolder home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // With HOME and the config folder inside the temporary folder, the saver's Downloads folder
    // resolves to home/Downloads, as the checks below expect.
    qputenv("HOME", QByteArray::fromStdString(home.path().string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home.path() / ".config").string()));

    HostWindow window(testProject());
    ASSERT_TRUE(window.create(QStringLiteral("orvanta"), QPoint(10, 10), QSize(640, 480)));
    auto saver = window.viewController()->engine()->registrarForPlugin("any").find<FileSaver>();
    const std::vector<std::uint8_t> bytes = {'{', '}', '\n'};
    const SavedFile saved = saver->save(bytes, "My Exam.exam", "application/json");
    ASSERT_TRUE(saved.saved) << saved.pathOrError;
    // On success pathOrError holds the written path; on failure it holds the error text that the
    // ASSERT prints.
    EXPECT_EQ(std::filesystem::path(saved.pathOrError), home.path() / "Downloads" / "My Exam.exam");
    EXPECT_EQ(test_support::readFile(home.path() / "Downloads" / "My Exam.exam"), "{}\n");

    // A second save under the same name replaces the file and leaves nothing beside it.
    const std::vector<std::uint8_t> newer = {'[', ']'};
    ASSERT_TRUE(saver->save(newer, "My Exam.exam", "application/json").saved);
    EXPECT_EQ(test_support::readFile(home.path() / "Downloads" / "My Exam.exam"), "[]");
    // Exactly one entry means no temporary or backup file was left next to the saved file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path() / "Downloads"),
                            std::filesystem::directory_iterator()),
              1);

    // Each of these names is refused: separators of either kind, parent references, an empty name,
    // a drive-like colon, a control character, a trailing dot or space, and '?'.
    for (const char* name : {"../escape.exam", "a/b.exam", "", "..", "a\\b.exam", "c:x.exam",
                             "tab\there.exam", "dot.", "blank ", "a?.exam"}) {
        EXPECT_FALSE(saver->save(bytes, name, "application/json").saved) << name;
    }
    // The refused "../escape.exam" must not have been written one level up, into the home folder.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "escape.exam"));

    // When the new content cannot be written, the old file stays whole: here
    // the place of the temporary file is taken by a folder.
    std::filesystem::create_directory(home.path() / "Downloads" / "My Exam.exam.tmp");
    // A folder at "My Exam.exam.tmp" blocks the temporary file, so this save must fail before it
    // touches the existing file.
    const SavedFile refused = saver->save(bytes, "My Exam.exam", "application/json");
    EXPECT_FALSE(refused.saved);
    EXPECT_FALSE(refused.pathOrError.empty());
    // The content "[]" from the second save is still there, so the failed write did not truncate
    // or replace the file.
    EXPECT_EQ(test_support::readFile(home.path() / "Downloads" / "My Exam.exam"), "[]");

    qputenv("HOME", oldHome);
    // isNull tells an unset variable from an empty one, so a variable that was unset before the
    // test is unset again afterwards.
    if (oldConfig.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
}

} // namespace
} // namespace orvanta
