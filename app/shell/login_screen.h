#pragma once

#include "app/shell/login_layout.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class QBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QWidget;

namespace orvanta {

class AppCard;
class BiometricVerifier;
class CredentialStore;
class PreferencesStore;
class TextField;
struct BiometricSignInOutcome;

// The only screen while nobody is signed in: an intro panel presenting the
// product beside the sign-in card. The credentials are checked by the shell.
class LoginScreen final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        // Given the trimmed user id and the password exactly as typed.
        std::function<void(const std::string& userId, const std::string& password)> onLogin;
        std::function<void()> onExit;
        // Shows a notice in the window.
        std::function<void(const std::string& text)> onNotice;
        QPixmap logo;
        // Biometric sign-in is offered only with all three.
        BiometricVerifier* biometrics = nullptr;
        const PreferencesStore* preferences = nullptr;
        CredentialStore* credentials = nullptr;
    };

    explicit LoginScreen(Inputs inputs, QWidget* parent = nullptr);

    bool biometricAvailable() const { return _biometricAvailable; }
    bool biometricBusy() const { return _biometricBusy; }

    const LoginLayout& currentLayout() const { return layout_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static bool isStillShown(const QPointer<LoginScreen>& screen);
    void _checkBiometricSupport();
    void _loginWithBiometrics();
    void finishBiometricAttempt(const BiometricSignInOutcome& outcome);
    QWidget* buildIntroPanel();
    QWidget* buildLoginCard();
    void applyLayout();
    void fitHeading();
    void rebuild();

    Inputs inputs_;
    LoginLayout layout_;
    bool _biometricAvailable = false;
    bool _biometricBusy = false;
    bool _showPassword = false;

    QBoxLayout* page_ = nullptr;
    QWidget* intro_ = nullptr;
    QWidget* cardColumn_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QSpacerItem* gapAfterHeading_ = nullptr;
    QSpacerItem* gapAfterLogo_ = nullptr;
    QSpacerItem* gapAfterSubtitle_ = nullptr;
    AppCard* card_ = nullptr;
    TextField* _usernameController = nullptr;
    TextField* _passwordController = nullptr;
    QPushButton* login_ = nullptr;
    QPushButton* biometric_ = nullptr;
    QSpacerItem* biometricGap_ = nullptr;
};

} // namespace orvanta
