#include "app/shell/settings_view.h"

#include "app/model/exam.h"
#include "app/text/text_util.h"
#include "app/theme/app_theme.h"
#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/drop_down.h"
#include "app/ui/icons.h"
#include "app/ui/keyboard_auto_scroll.h"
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

struct ThemeEntry {
    const char* label;
    std::string_view name;
};
constexpr std::array<ThemeEntry, 4> kThemeEntries = {{
    {"Normal Theme", kNormalThemeName},
    {"Pink Theme", kPinkThemeName},
    {"Turquoise Theme", kTurquoiseThemeName},
    {"Orange and Blue", kOrangeBlueThemeName},
}};

QLabel* boldLabel(const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

TextField* field(const QString& label, const QString& text, const char* name, QWidget* parent) {
    auto* result = new TextField(label, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setText(text);
    setScrollBottomMargin(result, kFieldScrollMargin);
    return result;
}

} // namespace

SettingsView::SettingsView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), selectedTheme_(inputs_.theme.choice().value()) {
    setObjectName(QStringLiteral("settingsView"));
    Exam& exam = inputs_.exam;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(boldLabel(QStringLiteral("Settings"), 24, body));
    column->addSpacing(16);
    column->addWidget(boldLabel(QStringLiteral("Application Theme"), 16, body));
    column->addSpacing(8);

    theme_ = new DropDown(inputs_.theme, QStringLiteral("Theme"), body);
    theme_->setObjectName(QStringLiteral("themeSelector"));
    QStringList labels;
    int current = 0;
    for (std::size_t i = 0; i < kThemeEntries.size(); ++i) {
        labels << QString::fromLatin1(kThemeEntries[i].label);
        if (kThemeEntries[i].name == selectedTheme_) {
            current = static_cast<int>(i);
        }
    }
    theme_->setItems(labels);
    theme_->setCurrentIndex(current);
    connect(theme_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(kThemeEntries.size())) {
            return;
        }
        selectedTheme_ = std::string(kThemeEntries[static_cast<std::size_t>(index)].name);
        inputs_.theme.choice().set(selectedTheme_);
    });
    column->addWidget(theme_);
    column->addSpacing(22);

    column->addWidget(boldLabel(QStringLiteral("Local Login"), 16, body));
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

    column->addWidget(boldLabel(QStringLiteral("Exam Settings"), 16, body));
    column->addSpacing(12);

    auto* description = field(QStringLiteral("Description"),
                              QString::fromStdString(exam.description), "descriptionField", body);
    connect(description, &TextField::textChanged, this, [this](const QString& text) {
        inputs_.exam.description = text.toStdString();
        examChanged();
    });
    column->addWidget(description);
    column->addSpacing(12);

    auto* timeLimit = field(QStringLiteral("Time limit in minutes, 0 = none"),
                            QString::number(exam.timeLimitMinutes), "timeLimitField", body);
    timeLimit->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(timeLimit, &TextField::textChanged, this, [this](const QString& text) {
        inputs_.exam.timeLimitMinutes = text::parseWholeNumber(text.toStdString()).value_or(0);
        examChanged();
    });
    column->addWidget(timeLimit);
    column->addSpacing(12);

    auto* passMark = field(QStringLiteral("Passing score %"),
                           QString::number(exam.passingScorePercent), "passingScoreField", body);
    passMark->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(passMark, &TextField::textChanged, this, [this](const QString& text) {
        inputs_.exam.passingScorePercent = text::parseWholeNumber(text.toStdString()).value_or(70);
        examChanged();
    });
    column->addWidget(passMark);
    column->addSpacing(12);

    auto* range = field(QStringLiteral("Take Exam question range"),
                        QString::fromStdString(exam.questionRange), "questionRangeField", body);
    connect(range, &TextField::textChanged, this, [this](const QString& text) {
        inputs_.exam.questionRange = text.toStdString();
        examChanged();
    });
    column->addWidget(range);
    auto* hint = new QLabel(QStringLiteral("Example: 1-50 or 1,3,5-10"), body);
    hint->setObjectName(QStringLiteral("questionRangeHint"));
    hint->setContentsMargins(16, 4, 0, 8);
    hint->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(hint);

    const auto addSwitch = [&](const QString& text, const char* name, bool Exam::*member) {
        auto* toggle = new Switch(inputs_.theme, text, body);
        toggle->setObjectName(QString::fromLatin1(name));
        connect(toggle, &QAbstractButton::clicked, this, [this, member](bool checked) {
            inputs_.exam.*member = checked;
            examChanged();
        });
        column->addSpacing(6);
        column->addWidget(toggle);
        return toggle;
    };
    shuffleQuestions_ = addSwitch(QStringLiteral("Shuffle questions"), "shuffleQuestionsSwitch",
                                  &Exam::shuffleQuestions);
    shuffleChoices_ =
        addSwitch(QStringLiteral("Shuffle choices"), "shuffleChoicesSwitch", &Exam::shuffleChoices);
    randomQuestions_ = addSwitch(QStringLiteral("Random questions on Take Exam"),
                                 "randomQuestionsSwitch", &Exam::randomQuestions);
    column->addStretch(1);

    // The card fills the page and its content scrolls inside it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(body);
    // The scroll area fills its widget with the window colour; the card shows through instead.
    body->setAutoFillBackground(false);
    auto* card = new AppCard(scroll, QMargins(24, 24, 24, 24));
    card->setObjectName(QStringLiteral("settingsCard"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addWidget(card);

    rebuild();
}

void SettingsView::rebuild() {
    const Exam& exam = inputs_.exam;
    shuffleQuestions_->setChecked(exam.shuffleQuestions);
    shuffleChoices_->setChecked(exam.shuffleChoices);
    randomQuestions_->setChecked(exam.randomQuestions);
}

void SettingsView::examChanged() {
    if (inputs_.onChanged) {
        inputs_.onChanged();
    }
    rebuild();
}

} // namespace orvanta
