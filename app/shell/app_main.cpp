// The application library's entry: what the engine runs once the host's window
// and plug-ins are ready.
#include "app/accounts/app_config.h"
#include "app/exam/attempt_journal_store.h"
#include "app/model/exam_draft_store.h"
#include "app/platform/atomic_file.h"
#include "app/platform/background_preferences_store.h"
#include "app/platform/biometric_verifier.h"
#include "app/platform/data_locations.h"
#include "app/platform/engine_binding.h"
#include "app/platform/exit_application.h"
#include "app/platform/file_saver.h"
#include "app/platform/instance_lock.h"
#include "app/platform/json_file_preferences_store.h"
#include "app/platform/keychain_credential_store.h"
#include "app/platform/memory_tuning.h"
#include "app/platform/platform.h"
#include "app/platform/plugin_registrar.h"
#include "app/platform/qt_file_picker.h"
#include "app/platform/unsupported_biometric_verifier.h"
#include "app/platform/window_manager.h"
#include "app/shell/app_shell.h"
#include "app/shell/mobile_exam_shell.h"
#include "app/shell/orvanta_app.h"
#include "app/ui/fonts.h"
#include "app/ui/keyboard_auto_scroll.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

#if defined(_WIN32)
#define ORVANTA_APP_EXPORT extern "C" __declspec(dllexport)
#else
#define ORVANTA_APP_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace orvanta {
namespace {

// A notice in the window's shell, wherever the host put it.
void tellTheShell(const QString& text) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* shell = qobject_cast<AppShell*>(window);
        if (shell == nullptr) {
            shell = window->findChild<AppShell*>();
        }
        if (shell != nullptr) {
            shell->_snack(text);
            return;
        }
    }
}

// Stand-ins for plug-ins that did not register, so the screens can rely on
// every facility being there.
class NoFileSaver final : public FileSaver {
public:
    SavedFile save(std::span<const std::uint8_t>, std::string_view, std::string_view) override {
        return {false, "Saving files is not available"};
    }
};

// Everything the shell works with, alive for the whole run.
struct Services {
    std::shared_ptr<BiometricVerifier> biometrics;
    std::shared_ptr<FileSaver> fileSaver;
    std::shared_ptr<WindowManager> windowManager;
    std::unique_ptr<QtFilePicker> filePicker;
    std::unique_ptr<PreferencesStore> preferences;
    std::unique_ptr<ExamDraftStore> drafts;
    std::unique_ptr<AttemptJournalStore> journal;
    std::unique_ptr<KeychainCredentialStore> credentials;
    std::unique_ptr<Platform> platform;
};

// Each facility is set up on its own; one that fails is reported on the debug
// output and start-up goes on without it.
template <typename Setup> void registerFacility(const char* name, Setup setup) {
    try {
        setup();
    } catch (const std::exception& error) {
        qDebug().noquote() << "Could not register" << name << ":" << error.what();
    }
}

Services* registerFacilities(EngineBinding& binding) {
    auto* services = new Services;
    const PluginRegistrar& plugins = binding.plugins();
    registerFacility("the file picker", [&] {
        services->filePicker = std::make_unique<QtFilePicker>(binding.view());
    });
    registerFacility("biometric authentication", [&] {
        services->biometrics = plugins.find<BiometricVerifier>();
        if (!services->biometrics) {
            throw std::runtime_error("the biometric plug-in is not registered");
        }
    });
    registerFacility("the preferences store", [&] {
        // Results and logins are nobody else's business on a shared computer.
        makePrivate(dataDirectory());
        // Written by a thread of its own: a sign-in never waits for the disk.
        services->preferences = std::make_unique<BackgroundPreferencesStore>(
            std::make_unique<JsonFilePreferencesStore>(JsonFilePreferencesStore::defaultFile()),
            [] {
                QMetaObject::invokeMethod(qApp, [] {
                    tellTheShell(QStringLiteral(
                        "Could not save the settings: the data folder cannot be written."));
                });
            });
        services->drafts = std::make_unique<ExamDraftStore>(ExamDraftStore::defaultFile());
        services->journal =
            std::make_unique<AttemptJournalStore>(AttemptJournalStore::defaultFile());
    });
    if (!services->biometrics) {
        services->biometrics = std::make_shared<UnsupportedBiometricVerifier>();
    }
    if (!services->filePicker) {
        services->filePicker = std::make_unique<QtFilePicker>(nullptr);
    }
    services->fileSaver = plugins.find<FileSaver>();
    if (!services->fileSaver) {
        services->fileSaver = std::make_shared<NoFileSaver>();
    }
    services->windowManager = plugins.find<WindowManager>();
    services->credentials = std::make_unique<KeychainCredentialStore>();
    return services;
}

// A start that cannot go on: the reason on the console and in a message box,
// since the program may have been started without a console.
[[noreturn]] void failStart(const QString& reason) {
    std::fprintf(stderr, "Orvanta: %s\n", reason.toLocal8Bit().constData());
    std::fflush(nullptr);
    // On top: the program's own window may show behind it while it waits.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Orvanta"), reason, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    std::_Exit(1);
}

// Two programs working in one data folder would overwrite each other's draft
// and stores, so a second start goes before it has touched anything there.
// The lock is held until the process ends.
void lockDataFolder() {
    static const InstanceLock lock = InstanceLock::acquire(dataDirectory());
    switch (lock.outcome()) {
    case InstanceLock::Outcome::Acquired:
        return;
    case InstanceLock::Outcome::HeldElsewhere:
        failStart(QStringLiteral("Orvanta is already running."));
    case InstanceLock::Outcome::Failed:
        // A file system without locks keeps nobody from working; a folder
        // that cannot be used at all is reported by the stores.
        qDebug().noquote() << "Could not lock the data folder:"
                           << QString::fromStdString(lock.error());
        return;
    }
}

// Where the owner password and the users key come from; the path is printed
// so that the owner can find the password.
AppConfig loadConfiguration() {
    try {
        const AppConfig::Loaded loaded = AppConfig::loadOrCreate(AppConfig::defaultPath());
        if (loaded.created) {
            std::printf("Orvanta: created the configuration file %s (readable by you only).\n"
                        "Sign in as \"Admin\" with the owner_account_password it holds.\n",
                        loaded.path.string().c_str());
        } else {
            std::printf("Orvanta: configuration file %s\n", loaded.path.string().c_str());
        }
        std::fflush(stdout);
        return loaded.config;
    } catch (const AppConfigError& error) {
        failStart(QString::fromUtf8(error.what()));
    }
}

// Nothing to set up on the platforms this program runs on; the window needs
// no further care when its size or screen changes.
void configurePlatformWindowMode() {}

void runApplication(EngineBinding& binding) {
    keepFreedMemoryForReuse();
    lockDataFolder();
    Services* services = registerFacilities(binding);
    if (!services->preferences) {
        failStart(QStringLiteral("The data folder %1 cannot be used.")
                      .arg(QString::fromStdString(dataDirectory().string())));
    }
    const AppConfig config = loadConfiguration();
    loadBundledFonts(QString::fromStdString((binding.dataFolder() / "fonts").string()));

    installGlobalKeyboardAutoScroll(*qApp);
    WindowManager* windowManager = services->windowManager.get();
    if (windowManager != nullptr) {
        windowManager->ensureInitialized();
    }
    configurePlatformWindowMode();

    services->platform = std::make_unique<Platform>(
        Platform{*services->preferences, *services->credentials, *services->biometrics,
                 *services->filePicker, *services->fileSaver, [] { exitApplication(); }});
    const QPixmap logo(
        QString::fromStdString((binding.assetFolder() / "assets" / "logo.png").string()));

    QWidget* view = binding.view();
    auto* root = new OrvantaApp(
        [&](Theme& theme, QWidget* parent) {
            AppShell::Inputs inputs{*services->platform, theme, config.ownerAccountPassword,
                                    config.localUsersKey, logo};
            inputs.drafts = services->drafts.get();
            inputs.journal = services->journal.get();
            inputs.resultsDatabase = dataDirectory() / "results.sqlite";
            auto* shell = new AppShell(std::move(inputs));
            return new MobileExamShell(shell, configurePlatformWindowMode, parent);
        },
        view);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root);

    binding.addPostFrameCallback([windowManager] {
        if (windowManager == nullptr) {
            return;
        }
        windowManager->waitUntilReadyToShow();
        windowManager->setFullScreen(true);
        windowManager->show();
        windowManager->focus();
    });
}

} // namespace
} // namespace orvanta

ORVANTA_APP_EXPORT void orvantaAppMain(orvanta::EngineBinding& binding) {
    orvanta::runApplication(binding);
}
