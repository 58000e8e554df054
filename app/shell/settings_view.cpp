/*
 * Builds the Settings page as one scrolling column inside a card: a theme drop-down, a button that
 * asks the host to create a local login, an optional extra-time section, text fields for the
 * exam's description, time limit, passing score and question range, and four switches. Each
 * exam-settings edit updates the view's own copy settings_, hands the whole value to onChanged and
 * then calls rebuild, which re-syncs only the switches and the extra-time selector. A theme pick
 * goes straight into the theme's choice, and an extra-time pick goes to onExtraTime for the chosen
 * login.
 */
#include "app/shell/settings_view.h"

#include "app/theme/app_theme.h"
#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/drop_down.h"
#include "app/ui/icons.h"
#include "app/ui/keyboard_auto_scroll.h"
#include "app/ui/page_parts.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/switch.h"
#include "app/ui/text_field.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace orvanta {

namespace {

// Room kept below a focused field, so the field after it shows too.
constexpr int kFieldScrollMargin = 260;

// Pairs a drop-down label with the theme name kept in the theme's choice; the array order is the
// drop-down's item order, so a drop-down index indexes this array directly.
struct ThemeEntry {
    const char* label;
    std::string_view name;
};
constexpr std::array<ThemeEntry, 5> kThemeEntries = {{
    {"Normal Theme", kNormalThemeName},
    {"Pink Theme", kPinkThemeName},
    {"Turquoise Theme", kTurquoiseThemeName},
    {"Orange and Blue", kOrangeBlueThemeName},
    {"High Contrast", kHighContrastThemeName},
}};

// Makes a labelled field named for lookup, pre-filled with text, and with kFieldScrollMargin
// pixels of room kept below it when it gets focus.
TextField* field(const QString& label, const QString& text, const char* name, QWidget* parent) {
    auto* result = new TextField(label, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setText(text);
    setScrollBottomMargin(result, kFieldScrollMargin);
    return result;
}

} // namespace

SettingsView::SettingsView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), settings_(inputs_.settings),
      selectedTheme_(inputs_.theme.choice().value()) {
    setObjectName(QStringLiteral("settingsView"));
    // Read only while building, to seed the fields' starting text; the handlers below write to
    // settings_ itself.
    const ExamSettings& exam = settings_;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(headingLabel(QStringLiteral("Settings"), 24, body));
    column->addSpacing(16);
    column->addWidget(headingLabel(QStringLiteral("Application Theme"), 16, body));
    column->addSpacing(8);

    theme_ = new DropDown(inputs_.theme, QStringLiteral("Theme"), body);
    theme_->setObjectName(QStringLiteral("themeSelector"));
    QStringList labels;
    int current = 0;
    // Preselects the entry whose name matches the current theme; if none matches, index 0 stays
    // selected.
    for (std::size_t i = 0; i < kThemeEntries.size(); ++i) {
        labels << QString::fromLatin1(kThemeEntries[i].label);
        if (kThemeEntries[i].name == selectedTheme_) {
            current = static_cast<int>(i);
        }
    }
    theme_->setItems(labels);
    theme_->setCurrentIndex(current);
    // activated is emitted on a user's pick, not on the setCurrentIndex above, so building the
    // page does not write the theme choice back.
    connect(theme_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(kThemeEntries.size())) {
            return;
        }
        selectedTheme_ = std::string(kThemeEntries[static_cast<std::size_t>(index)].name);
        inputs_.theme.choice().set(selectedTheme_);
    });
    column->addWidget(theme_);
    column->addSpacing(22);

    column->addWidget(headingLabel(QStringLiteral("Local Login"), 16, body));
    column->addSpacing(18);
    auto* create = new FilledButton(QStringLiteral("Create once-off local UserID/password"), body);
    create->setObjectName(QStringLiteral("createLoginButton"));
    create->setIcon(glyphIcon(glyph::kAccountPlus, QPalette::HighlightedText));
    create->setIconSize(QSize(20, 20));
    create->setMinimumHeight(44);
    connect(create, &QPushButton::clicked, this, [this] {
        if (inputs_.onCreateLocalLogin) {
            inputs_.onCreateLocalLogin();
        }
    });
    column->addWidget(create, 0, Qt::AlignLeft);
    column->addSpacing(28);

    // Without logins, extraTimeLogin_ and extraTime_ stay null, which rebuild checks before
    // touching them.
    if (!inputs_.extraTimes.empty()) {
        column->addWidget(headingLabel(QStringLiteral("Extra Time"), 16, body));
        column->addSpacing(12);
        extraTimeLogin_ = new DropDown(inputs_.theme, QStringLiteral("Login"), body);
        extraTimeLogin_->setObjectName(QStringLiteral("extraTimeLoginSelector"));
        QStringList logins;
        for (const auto& [login, percent] : inputs_.extraTimes) {
            logins << QString::fromStdString(login);
        }
        extraTimeLogin_->setItems(logins);
        // The first login starts selected; rebuild at the end of construction shows its stored
        // percent.
        extraTimeLogin_->setCurrentIndex(0);
        column->addWidget(extraTimeLogin_);
        column->addSpacing(12);
        QStringList factors;
        // Labels follow kExtraTimePercents in order, so a selector index maps straight to a
        // percent: 100 gives "None", 125 "x1.25", 150 "x1.5", 200 "x2" ('g' drops trailing zeros).
        for (const std::int64_t percent : kExtraTimePercents) {
            factors << (percent == 100
                            ? QStringLiteral("None")
                            : QStringLiteral("x") +
                                  QString::number(static_cast<double>(percent) / 100.0, 'g', 4));
        }
        extraTime_ = new SegmentedSelector(inputs_.theme, factors, body);
        extraTime_->setObjectName(QStringLiteral("extraTimeSelector"));
        extraTime_->setAccessibleName(QStringLiteral("Extra time on every attempt"));
        column->addWidget(extraTime_, 0, Qt::AlignLeft);
        auto* extraHint =
            new QLabel(QStringLiteral("Applies to every attempt of the chosen login"), body);
        extraHint->setContentsMargins(16, 4, 0, 0);
        extraHint->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(extraHint);
        // Changing the login only re-syncs the selector to that login's stored percent.
        connect(extraTimeLogin_, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
        connect(extraTime_, &SegmentedSelector::selectionChanged, this, [this](int index) {
            const int login = extraTimeLogin_->currentIndex();
            // A login index of -1 means the drop-down has no current item.
            if (login < 0 || index < 0 ||
                static_cast<std::size_t>(index) >= std::size(kExtraTimePercents)) {
                return;
            }
            // The structured binding refers into inputs_.extraTimes, so the new percent is stored
            // there and rebuild shows it the next time this login is selected; e.g. index 2 for
            // login 0 stores 150 and calls onExtraTime(user, 150).
            auto& [user, percent] = inputs_.extraTimes[static_cast<std::size_t>(login)];
            const std::int64_t chosen = kExtraTimePercents[static_cast<std::size_t>(index)];
            // Selecting the factor already stored notifies nobody.
            if (chosen == percent) {
                return;
            }
            percent = chosen;
            if (inputs_.onExtraTime) {
                inputs_.onExtraTime(user, chosen);
            }
        });
        column->addSpacing(28);
    }

    column->addWidget(headingLabel(QStringLiteral("Exam Settings"), 16, body));
    column->addSpacing(12);

    auto* description = field(QStringLiteral("Description"),
                              QString::fromStdString(exam.description), "descriptionField", body);
    connect(description, &TextField::textChanged, this, [this](const QString& text) {
        settings_.description = text.toStdString();
        settingsChanged();
    });
    column->addWidget(description);
    column->addSpacing(12);

    auto* timeLimit = field(QStringLiteral("Time limit in minutes, 0 = none"),
                            QString::number(exam.timeLimitMinutes), "timeLimitField", body);
    timeLimit->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(timeLimit, &TextField::textChanged, this, [this](const QString& text) {
        // The typed text is converted on each change, but rebuild never rewrites text fields, so
        // the field keeps exactly what was typed whatever value is stored.
        settings_.timeLimitMinutes = timeLimitFromText(text.toStdString());
        settingsChanged();
    });
    column->addWidget(timeLimit);
    column->addSpacing(12);

    auto* passMark = field(QStringLiteral("Passing score %"),
                           QString::number(exam.passingScorePercent), "passingScoreField", body);
    passMark->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(passMark, &TextField::textChanged, this, [this](const QString& text) {
        settings_.passingScorePercent = passingScoreFromText(text.toStdString());
        settingsChanged();
    });
    column->addWidget(passMark);
    column->addSpacing(12);

    auto* range = field(QStringLiteral("Take Exam question range"),
                        QString::fromStdString(exam.questionRange), "questionRangeField", body);
    // Stored as raw text; nothing here checks the range format.
    connect(range, &TextField::textChanged, this, [this](const QString& text) {
        settings_.questionRange = text.toStdString();
        settingsChanged();
    });
    column->addWidget(range);
    auto* hint = new QLabel(QStringLiteral("Example: 1-50 or 1,3,5-10"), body);
    hint->setObjectName(QStringLiteral("questionRangeHint"));
    hint->setContentsMargins(16, 4, 0, 8);
    hint->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(hint);

    // One lambda serves every switch through a pointer to an ExamSettings bool member; clicked
    // carries the new state and, unlike setChecked, comes only from the user, so rebuild's
    // setChecked calls do not loop back here.
    const auto addSwitch = [&](const QString& text, const char* name, bool ExamSettings::*member) {
        auto* toggle = new Switch(inputs_.theme, text, body);
        toggle->setObjectName(QString::fromLatin1(name));
        connect(toggle, &QAbstractButton::clicked, this, [this, member](bool checked) {
            settings_.*member = checked;
            settingsChanged();
        });
        column->addSpacing(6);
        column->addWidget(toggle);
        return toggle;
    };
    shuffleQuestions_ = addSwitch(QStringLiteral("Shuffle questions"), "shuffleQuestionsSwitch",
                                  &ExamSettings::shuffleQuestions);
    shuffleChoices_ = addSwitch(QStringLiteral("Shuffle choices"), "shuffleChoicesSwitch",
                                &ExamSettings::shuffleChoices);
    randomQuestions_ = addSwitch(QStringLiteral("Random questions on Take Exam"),
                                 "randomQuestionsSwitch", &ExamSettings::randomQuestions);
    examMode_ = addSwitch(QStringLiteral("Exam mode: no Show Answer, no Reset"), "examModeSwitch",
                          &ExamSettings::examMode);
    // The stretch keeps the content at the top when it is shorter than the card.
    column->addStretch(1);

    // The card fills the page and its content scrolls inside it.
    auto* scroll = transparentScrollArea(body);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    auto* card = new AppCard(scroll, QMargins(24, 24, 24, 24));
    card->setObjectName(QStringLiteral("settingsCard"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addWidget(card);

    // Puts the starting settings on the switches and the first login's extra time on the selector.
    rebuild();
}

// Leaves the text fields and theme drop-down untouched. The selector shows the index of the
// login's stored percent; a percent not in kExtraTimePercents, such as 175, falls back to index 0
// ("None").
void SettingsView::rebuild() {
    shuffleQuestions_->setChecked(settings_.shuffleQuestions);
    shuffleChoices_->setChecked(settings_.shuffleChoices);
    randomQuestions_->setChecked(settings_.randomQuestions);
    examMode_->setChecked(settings_.examMode);
    if (extraTime_ != nullptr) {
        const int login = extraTimeLogin_->currentIndex();
        int shown = 0;
        if (login >= 0) {
            const std::int64_t percent = inputs_.extraTimes[static_cast<std::size_t>(login)].second;
            for (std::size_t i = 0; i < std::size(kExtraTimePercents); ++i) {
                if (kExtraTimePercents[i] == percent) {
                    shown = static_cast<int>(i);
                }
            }
        }
        // Blocked so that a programmatic selection never reaches the selectionChanged handler;
        // otherwise the fallback to index 0 for 175 would store 100 and call onExtraTime.
        const QSignalBlocker quiet(extraTime_);
        extraTime_->setSelectedIndex(shown);
    }
}

// The host gets the new value first; the controls are re-synced after.
void SettingsView::settingsChanged() {
    if (inputs_.onChanged) {
        inputs_.onChanged(settings_);
    }
    rebuild();
}

} // namespace orvanta
