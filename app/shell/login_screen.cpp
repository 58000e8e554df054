/*
 * Builds the sign-in screen: a scrollable row with an intro panel (heading, logo, subtitle and
 * feature pills) beside a fixed-width card holding the username and password fields and the Login,
 * biometric and Exit buttons. Every resize recomputes sizes from LoginLayout through applyLayout,
 * while rebuild refreshes only the state-driven parts: password visibility and the biometric
 * button. Sign-in goes through the onLogin callback, either from the typed fields or after a
 * biometric check. Biometric support is checked once after construction, and an asynchronous
 * answer is ignored if the screen is no longer shown by then.
 */
#include "app/shell/login_screen.h"

#include "app/accounts/biometric_sign_in.h"
#include "app/platform/biometric_verifier.h"
#include "app/shell/feature_pill.h"
#include "app/text/text_util.h"
#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/flow_layout.h"
#include "app/ui/icons.h"
#include "app/ui/keyboard_auto_scroll.h"
#include "app/ui/page_parts.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>

namespace orvanta {

namespace {

// Room kept below a focused field so that the button under it shows as well.
constexpr int kFieldScrollMargin = 420;
constexpr int kFieldHeight = 50;

// Makes an icon-font glyph label tinted with the palette's highlight colour.
QLabel* glyphLabel(char16_t glyph, int size, QWidget* parent) {
    auto* label = new QLabel(glyphText(glyph), parent);
    QFont font(QString::fromLatin1(kIconFontFamily));
    font.setPixelSize(size);
    label->setFont(font);
    label->setForegroundRole(QPalette::Highlight);
    return label;
}

// Fixes the button's height and lets it stretch across the card's column, then returns it so it
// can be used inline.
QPushButton* fullWidth(QPushButton* button, int height) {
    button->setFixedHeight(height);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

LoginScreen::LoginScreen(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("loginScreen"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    // The content widget is created without a parent and is handed to the scroll area below.
    auto* content = new QWidget;
    page_ = new QHBoxLayout(content);
    // A stretch of 1 gives the intro panel all the width that the fixed-width card column leaves.
    page_->addWidget(buildIntroPanel(), 1);

    cardColumn_ = new QWidget(content);
    auto* column = new QVBoxLayout(cardColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(buildLoginCard());
    column->addStretch(1);
    page_->addWidget(cardColumn_);
    auto* scroll = transparentScrollArea(content, this);
    scroll->setObjectName(QStringLiteral("loginScroll"));
    // Narrow windows scroll down, never sideways: the intro panel gives way.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // rebuild needs the password field and biometric button from buildLoginCard, and applyLayout
    // needs the spacers and labels from buildIntroPanel, so both calls must come after the panels
    // are built.
    rebuild();
    applyLayout();
    // Once the screen is up: whether biometric sign-in can be offered here.
    QTimer::singleShot(0, this, [this] { _checkBiometricSupport(); });
}

QWidget* LoginScreen::buildIntroPanel() {
    intro_ = new QWidget(this);
    intro_->setObjectName(QStringLiteral("loginIntro"));
    auto* column = new QVBoxLayout(intro_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);

    heading_ = new QLabel(QStringLiteral("Orvanta"), intro_);
    heading_->setObjectName(QStringLiteral("loginHeading"));
    heading_->setAlignment(Qt::AlignCenter);
    // The heading shrinks to fit instead of holding the panel wide.
    heading_->setMinimumWidth(1);
    column->addWidget(heading_);
    // The 34 and 36 px gaps match LoginLayout's non-compact values; applyLayout resets them for
    // the actual size.
    gapAfterHeading_ = new QSpacerItem(0, 34, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(gapAfterHeading_);

    logo_ = new QLabel(intro_);
    logo_->setObjectName(QStringLiteral("loginLogo"));
    logo_->setAlignment(Qt::AlignCenter);
    column->addWidget(logo_);
    gapAfterLogo_ = new QSpacerItem(0, 36, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(gapAfterLogo_);

    subtitle_ = new QLabel(intro_);
    subtitle_->setObjectName(QStringLiteral("loginSubtitle"));
    subtitle_->setAlignment(Qt::AlignCenter);
    // Rich text keeps the fixed line break and the 122 % line height.
    subtitle_->setTextFormat(Qt::RichText);
    subtitle_->setWordWrap(true);
    subtitle_->setText(QStringLiteral(
        "<div style=\"line-height:122%\">Professional exam builder, importer, test<br>"
        "runner and results manager.</div>"));
    subtitle_->setStyleSheet(QStringLiteral("color: #4b5563;"));
    column->addWidget(subtitle_);
    gapAfterSubtitle_ = new QSpacerItem(0, 36, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(gapAfterSubtitle_);

    auto* pills = new QWidget(intro_);
    pills->setObjectName(QStringLiteral("loginFeatures"));
    auto* flow = new FlowLayout(14, 12, pills);
    // Room for the pills' shadows.
    flow->setContentsMargins(8, 8, 8, 8);
    flow->addWidget(new FeaturePill(glyph::kNoteText, QStringLiteral("Question Builder"), pills));
    flow->addWidget(new FeaturePill(glyph::kTimer, QStringLiteral("Timed Exams"), pills));
    flow->addWidget(new FeaturePill(glyph::kChartLine, QStringLiteral("Saved Results"), pills));
    column->addWidget(pills);
    column->addStretch(1);
    return intro_;
}

QWidget* LoginScreen::buildLoginCard() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* school = glyphLabel(glyph::kSchool, 54, body);
    school->setObjectName(QStringLiteral("loginSchoolIcon"));
    column->addWidget(school, 0, Qt::AlignLeft);
    column->addSpacing(18);

    auto* heading = headingLabel(QStringLiteral("Sign in"), 34, body);
    heading->setObjectName(QStringLiteral("signInHeading"));
    column->addWidget(heading);
    column->addSpacing(26);

    _usernameController = new TextField(QStringLiteral("Username"), body);
    _usernameController->setObjectName(QStringLiteral("usernameField"));
    _usernameController->setLeadingIcon(glyph::kAccountOutline);
    _usernameController->setFixedHeight(kFieldHeight);
    setScrollBottomMargin(_usernameController, kFieldScrollMargin);
    column->addWidget(_usernameController);
    column->addSpacing(16);

    _passwordController = new TextField(QStringLiteral("Password"), body);
    _passwordController->setObjectName(QStringLiteral("passwordField"));
    _passwordController->setLeadingIcon(glyph::kLockOutline);
    _passwordController->setFixedHeight(kFieldHeight);
    // rebuild, called at the end of the constructor, sets the final mode from _showPassword.
    _passwordController->setPasswordMode(true);
    setScrollBottomMargin(_passwordController, kFieldScrollMargin);
    IconButton* toggle = _passwordController->setTrailingButton(glyphText(glyph::kEye),
                                                                QStringLiteral("Show password"));
    toggle->setObjectName(QStringLiteral("passwordVisibility"));
    // The click only flips the flag; rebuild then swaps the echo mode, the eye glyph and the
    // tooltip.
    connect(toggle, &QToolButton::clicked, this, [this] {
        _showPassword = !_showPassword;
        rebuild();
    });
    column->addWidget(_passwordController);
    column->addSpacing(26);

    login_ = fullWidth(new FilledButton(QStringLiteral("Login"), body), 56);
    login_->setObjectName(QStringLiteral("loginButton"));
    connect(login_, &QPushButton::clicked, this, [this] {
        // The username is trimmed but the password is passed exactly as typed, so leading or
        // trailing spaces stay part of it.
        if (inputs_.onLogin) {
            inputs_.onLogin(text::trim(_usernameController->text().toStdString()),
                            _passwordController->text().toStdString());
        }
    });
    column->addWidget(login_);

    biometricGap_ = new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(biometricGap_);
    // Text and icon start empty; rebuild fills them from the busy state and shows the button only
    // once biometrics are found available.
    biometric_ = fullWidth(new OutlinedButton(QString(), body), 54);
    biometric_->setObjectName(QStringLiteral("biometricButton"));
    connect(biometric_, &QPushButton::clicked, this, [this] { _loginWithBiometrics(); });
    column->addWidget(biometric_);

    column->addSpacing(10);
    auto* exit = fullWidth(new OutlinedButton(QStringLiteral("Exit"), body), 54);
    exit->setObjectName(QStringLiteral("exitButton"));
    exit->setIcon(glyphIcon(glyph::kPower, QPalette::ButtonText));
    exit->setIconSize(QSize(20, 20));
    connect(exit, &QPushButton::clicked, this, [this] {
        if (inputs_.onExit) {
            inputs_.onExit();
        }
    });
    column->addWidget(exit);

    // The card wraps the column with 34 px of padding on every side, and it is the card, not the
    // body, that goes into the layout.
    card_ = new AppCard(body, QMargins(34, 34, 34, 34), this);
    card_->setObjectName(QStringLiteral("loginCard"));
    return card_;
}

// The shell hides a sign-in screen as it replaces it, and deletes it later.
bool LoginScreen::isStillShown(const QPointer<LoginScreen>& screen) {
    return screen != nullptr && screen->isVisible();
}

void LoginScreen::_checkBiometricSupport() {
    // Without all three of these, no check runs, and nothing in this file sets
    // _biometricAvailable.
    if (inputs_.biometrics == nullptr || inputs_.preferences == nullptr ||
        inputs_.credentials == nullptr) {
        return;
    }
    // The screen may be replaced before the device answers; the answer then
    // changes nothing. The verifier outlives every sign-in screen, and so do
    // the stores.
    inputs_.biometrics->checkSupport([self = QPointer<LoginScreen>(this),
                                      preferences = inputs_.preferences,
                                      credentials = inputs_.credentials](BiometricSupport support) {
        if (!isStillShown(self)) {
            return;
        }
        // Reading the keychain waits for it, and the screen can go meanwhile.
        const bool available = biometricSignInAvailable(support, *preferences, *credentials);
        if (isStillShown(self)) {
            self->_biometricAvailable = available;
            self->rebuild();
        }
    });
}

void LoginScreen::_loginWithBiometrics() {
    if (_biometricBusy || inputs_.biometrics == nullptr || inputs_.preferences == nullptr ||
        inputs_.credentials == nullptr) {
        return;
    }
    // Setting busy first disables the button, so a second click during the keychain read or the
    // prompt returns at the top.
    _biometricBusy = true;
    rebuild();
    QPointer<LoginScreen> self(this);
    // Reads the login remembered for biometric use. With no login there is nothing to verify, and
    // the outcome, with its notice, is finished at once.
    BiometricSignInOutcome remembered =
        rememberedBiometricLogin(*inputs_.preferences, *inputs_.credentials);
    // The keychain read can wait, and the screen may be replaced in the meantime.
    if (!isStillShown(self)) {
        return;
    }
    if (!remembered.login) {
        finishBiometricAttempt(remembered);
        return;
    }
    // The prompt stays open for as long as the user takes. Somebody may sign
    // in with a password meanwhile, or the window may close: a screen that is
    // gone by then must not sign anybody in.
    auto done = [self, login = *remembered.login](VerificationOutcome verification) {
        if (isStillShown(self)) {
            self->finishBiometricAttempt(verifiedBiometricLogin(login, verification));
        }
    };
    // A verifier that throws instead of calling back still ends the attempt, as a failure carrying
    // the error text, so the button does not stay busy.
    try {
        inputs_.biometrics->authenticate(kBiometricReason, biometricVerificationOptions(), done);
    } catch (const std::exception& error) {
        done(VerificationOutcome::failed(error.what()));
    }
}

void LoginScreen::finishBiometricAttempt(const BiometricSignInOutcome& outcome) {
    // The guard is taken before calling out, because onNotice or onLogin can replace this screen
    // and delete it.
    QPointer<LoginScreen> self(this);
    if (!outcome.notice.empty() && inputs_.onNotice) {
        inputs_.onNotice(outcome.notice);
    }
    if (outcome.login && inputs_.onLogin) {
        // The sign-in replaces this screen; the callback must outlive it.
        const auto onLogin = inputs_.onLogin;
        onLogin(outcome.login->userId, outcome.login->password);
    }
    // Only a screen that still exists resets its busy state; after a successful sign-in it may
    // already be gone.
    if (self) {
        _biometricBusy = false;
        rebuild();
    }
}

void LoginScreen::rebuild() {
    QLineEdit* edit = _passwordController->lineEdit();
    // The cursor position is saved before the password mode changes and restored after, so
    // toggling visibility leaves the caret where it was.
    const int cursor = edit->cursorPosition();
    _passwordController->setPasswordMode(!_showPassword);
    edit->setCursorPosition(cursor);
    IconButton* toggle = _passwordController->trailingButton();
    toggle->setText(glyphText(_showPassword ? glyph::kEyeOff : glyph::kEye));
    toggle->setToolTip(_showPassword ? QStringLiteral("Hide password")
                                     : QStringLiteral("Show password"));

    biometric_->setVisible(_biometricAvailable);
    // The gap above the biometric button collapses to 0 when the button is hidden, so no empty
    // strip is left below Login.
    biometricGap_->changeSize(0, _biometricAvailable ? 10 : 0, QSizePolicy::Minimum,
                              QSizePolicy::Fixed);
    biometric_->setEnabled(!_biometricBusy);
    biometric_->setText(_biometricBusy ? QStringLiteral("Checking...")
                                       : QStringLiteral("Login with Biometrics / Windows Hello"));
    biometric_->setIcon(
        glyphIcon(_biometricBusy ? glyph::kTimerSand : glyph::kFingerprint, QPalette::ButtonText));
    biometric_->setIconSize(QSize(20, 20));
    // Invalidating the card body's layout makes it pick up the new spacer size and the shown or
    // hidden button.
    if (QLayout* layout = biometric_->parentWidget()->layout()) {
        layout->invalidate();
    }
}

// Whoever starts typing at the sign-in screen types their user id, at start
// and after every logout.
void LoginScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only shows the application triggers itself, such as showing the screen again after logout,
    // move focus; a show coming from the window system leaves focus alone.
    if (!event->spontaneous()) {
        _usernameController->setFocus(Qt::OtherFocusReason);
    }
}

void LoginScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void LoginScreen::applyLayout() {
    // Sizes follow this widget's own size, so every resize recomputes all of them.
    layout_ = LoginLayout::forSize(width(), height());
    const auto px = [](double value) { return static_cast<int>(std::lround(value)); };

    page_->setContentsMargins(px(layout_.horizontalMargin), px(layout_.verticalMargin),
                              px(layout_.horizontalMargin), px(layout_.verticalMargin));
    page_->setSpacing(px(layout_.introCardGap));
    cardColumn_->setFixedWidth(px(layout_.cardWidth));

    gapAfterHeading_->changeSize(0, px(layout_.gapAfterHeading), QSizePolicy::Minimum,
                                 QSizePolicy::Fixed);
    gapAfterLogo_->changeSize(0, px(layout_.gapAfterLogo), QSizePolicy::Minimum,
                              QSizePolicy::Fixed);
    gapAfterSubtitle_->changeSize(0, px(layout_.gapAfterSubtitle), QSizePolicy::Minimum,
                                  QSizePolicy::Fixed);

    QFont subtitleFont = subtitle_->font();
    subtitleFont.setPixelSize(px(layout_.subtitleFontSize));
    subtitleFont.setWeight(QFont::Normal);
    subtitle_->setFont(subtitleFont);

    const int logoHeight = px(layout_.logoHeight);
    // A null logo leaves the label empty, but its height is still reserved below.
    if (!inputs_.logo.isNull()) {
        // The logo is scaled to its height times the device pixel ratio and then tagged with that
        // ratio. On a 2× display, a 300 px logo is drawn from 600 device pixels and stays sharp.
        const qreal ratio = devicePixelRatioF();
        QPixmap scaled = inputs_.logo.scaledToHeight(static_cast<int>(logoHeight * ratio),
                                                     Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        logo_->setPixmap(scaled);
    }
    logo_->setFixedHeight(logoHeight);

    fitHeading();
    // The layout does not notice spacer size changes on its own; invalidating it makes the intro
    // column measure again.
    intro_->layout()->invalidate();
}

// The heading keeps its size unless the panel is too narrow for it, and then
// shrinks to fit; it never grows beyond its size.
void LoginScreen::fitHeading() {
    // Each call starts from the layout's size, so a narrow panel shrinks the heading and a wider
    // one lets it grow back up to that size.
    QFont font = heading_->font();
    font.setWeight(QFont::ExtraBold);
    font.setPixelSize(std::max(1, static_cast<int>(layout_.headingFontSize)));
    // The intro panel gets whatever width is left after both margins, the gap and the card. At
    // 1400 px wide: margins of 77 each, a gap of 49 and a card of 560 leave 637.
    const double panelWidth =
        width() - 2 * layout_.horizontalMargin - layout_.introCardGap - layout_.cardWidth;
    const int textWidth = QFontMetrics(font).horizontalAdvance(heading_->text());
    // The font shrinks in proportion: a heading 700 px wide in a 350 px panel gets half its font
    // size. A panel of 0 or less, which happens when the window is narrower than the card and
    // margins, keeps the full size.
    if (panelWidth > 0 && textWidth > panelWidth) {
        font.setPixelSize(
            std::max(1, static_cast<int>(layout_.headingFontSize * panelWidth / textWidth)));
    }
    heading_->setFont(font);
    heading_->setFixedHeight(QFontMetrics(font).height()); // line height 1.0
}

} // namespace orvanta
