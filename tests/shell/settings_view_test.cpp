/*
 * Builds a SettingsView from the fixture's exam settings and theme, with callbacks that store the
 * last reported ExamSettings and count changes and create-login requests. Each test edits widgets
 * found by object name and checks what the page reported. Number fields parse text with fallbacks,
 * each switch flips one flag, and the theme selector changes the application theme without any
 * exam report. The extra-time section exists only when the inputs list logins.
 */
#include "app/model/exam_settings.h"
#include "app/shell/settings_view.h"
#include "app/theme/app_theme.h"
#include "app/ui/drop_down.h"
#include "app/ui/segmented_selector.h"
#include "app/ui/switch.h"
#include "app/ui/text_field.h"
#include "tests/support/themed_test.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// theme comes from ThemedTest and is passed to every view built here.
class SettingsViewTest : public ThemedTest {
protected:
    // Reads exam when called, so tests set exam fields before calling it; calling it again
    // replaces the view.
    SettingsView& make() {
        view = std::make_unique<SettingsView>(
            SettingsView::Inputs{exam, theme,
                                 [this](const ExamSettings& settings) {
                                     reported = settings;
                                     ++changes;
                                 },
                                 [this] { ++createRequests; }});
        view->resize(900, 900);
        view->show();
        return *view;
    }
    template <typename T = QWidget> T* find(const char* name) const {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const { return find<TextField>(name)->lineEdit(); }

    // What the host hands in, and the last value the page reported back.
    ExamSettings exam;
    // Stays default-constructed until the page reports its first change.
    ExamSettings reported;
    int changes = 0;
    int createRequests = 0;
    std::unique_ptr<SettingsView> view;
};

// Owners and admins get the logins to give extra time; the selector follows
// the chosen login and every choice goes to the host at once.
TEST_F(SettingsViewTest, ExtraTimeFollowsTheChosenLoginAndIsReported) {
    std::vector<std::pair<std::string, std::int64_t>> given;
    // Built by hand because make() supplies no extraTimes; the settings and create callbacks do
    // nothing here.
    SettingsView::Inputs inputs{exam, theme, [](const ExamSettings&) {}, [] {}};
    // Percentages map to segments: 100 is index 0, 150 index 2, and the test shows index 3 giving
    // 200.
    inputs.extraTimes = {{"ann", 100}, {"bob", 150}};
    inputs.onExtraTime = [&given](const std::string& user, std::int64_t percent) {
        given.emplace_back(user, percent);
    };
    view = std::make_unique<SettingsView>(std::move(inputs));
    view->resize(900, 900);
    view->show();
    auto* login = find<DropDown>("extraTimeLoginSelector");
    auto* factor = find<SegmentedSelector>("extraTimeSelector");
    ASSERT_NE(login, nullptr);
    ASSERT_NE(factor, nullptr);
    EXPECT_EQ(factor->count(), 4);
    EXPECT_EQ(factor->selectedIndex(), 0);
    login->setCurrentIndex(1);
    EXPECT_EQ(factor->selectedIndex(), 2) << "bob has x1.5";
    factor->setSelectedIndex(3);
    // Emitting selectionChanged stands in for a user's choice; given ends with one entry, so
    // moving between logins reports nothing.
    emit factor->selectionChanged(3);
    login->setCurrentIndex(0);
    // Returning to bob shows index 3, not his starting 150, so the page keeps what it gave per
    // login.
    login->setCurrentIndex(1);
    EXPECT_EQ(factor->selectedIndex(), 3) << "the page remembers what it gave";
    EXPECT_EQ(given, (std::vector<std::pair<std::string, std::int64_t>>{{"bob", 200}}));

    // The rebuilt view has no extraTimes, so findChild finds no selector and returns null.
    make();
    EXPECT_EQ(find<SegmentedSelector>("extraTimeSelector"), nullptr)
        << "no logins to give extra time: no section";
}

TEST_F(SettingsViewTest, FieldsStartFromTheSettingsAndReportEveryChange) {
    exam.description = "Mock";
    exam.timeLimitMinutes = 30;
    exam.passingScorePercent = 80;
    exam.questionRange = "1-5";
    make();
    EXPECT_EQ(find<TextField>("descriptionField")->text(), QStringLiteral("Mock"));
    EXPECT_EQ(find<TextField>("timeLimitField")->text(), QStringLiteral("30"));
    EXPECT_EQ(find<TextField>("passingScoreField")->text(), QStringLiteral("80"));
    EXPECT_EQ(find<TextField>("questionRangeField")->text(), QStringLiteral("1-5"));

    QLineEdit* limit = edit("timeLimitField");
    // An empty time limit reports 0; each keystroke then reports, giving 4 and then 45.
    limit->clear();
    EXPECT_EQ(reported.timeLimitMinutes, 0);
    QTest::keyClick(limit, Qt::Key_4);
    EXPECT_EQ(reported.timeLimitMinutes, 4);
    QTest::keyClick(limit, Qt::Key_5);
    EXPECT_EQ(reported.timeLimitMinutes, 45);

    QTest::keyClicks(edit("descriptionField"), " exam");
    EXPECT_EQ(reported.description, "Mock exam");
    edit("questionRangeField")->setText(QStringLiteral("oops"));
    // The range is not checked here; any text is stored as typed.
    EXPECT_EQ(reported.questionRange, "oops"); // read when an attempt starts
    // At least five reports: the clear, two keys, and one per typed character, with no cap on
    // repeats.
    EXPECT_GE(changes, 5);
    // Each report carries the whole value, earlier edits included.
    EXPECT_EQ(reported.timeLimitMinutes, 45);
    EXPECT_EQ(reported.passingScorePercent, 80);
    // settings() returns the same value the last report carried.
    EXPECT_EQ(view->settings(), reported);
}

TEST_F(SettingsViewTest, NumbersThatDoNotReadFallBack) {
    make();
    const struct {
        const char* field;
        const char* text;
        std::int64_t ExamSettings::*member;
        std::int64_t expected;
    } cases[] = {
        {"timeLimitField", "", &ExamSettings::timeLimitMinutes, 0},
        {"timeLimitField", "abc", &ExamSettings::timeLimitMinutes, 0},
        {"timeLimitField", " -5 ", &ExamSettings::timeLimitMinutes, -5},
        {"timeLimitField", "1.5", &ExamSettings::timeLimitMinutes, 0},
        {"passingScoreField", "", &ExamSettings::passingScorePercent, 70},
        {"passingScoreField", "abc", &ExamSettings::passingScorePercent, 70},
        {"passingScoreField", "+150", &ExamSettings::passingScorePercent, 150},
        {"passingScoreField", "99999999999999999999", &ExamSettings::passingScorePercent, 70},
    };
    // Setting "1" first makes each case's text a real change, so a report follows even when two
    // cases share text.
    for (const auto& c : cases) {
        edit(c.field)->setText(QStringLiteral("1"));
        edit(c.field)->setText(QString::fromLatin1(c.text));
        // Time limit falls back to 0, passing score to 70; " -5 " and "+150" read as signed whole
        // numbers, while "1.5" and the 20-digit value overflowing int64 fall back.
        EXPECT_EQ(reported.*(c.member), c.expected) << c.field << " '" << c.text << "'";
    }
}

TEST_F(SettingsViewTest, SwitchesFollowAndReportTheSettings) {
    exam.shuffleChoices = true;
    make();
    const struct {
        const char* name;
        bool ExamSettings::*member;
    } switches[] = {{"shuffleQuestionsSwitch", &ExamSettings::shuffleQuestions},
                    {"shuffleChoicesSwitch", &ExamSettings::shuffleChoices},
                    {"randomQuestionsSwitch", &ExamSettings::randomQuestions},
                    {"examModeSwitch", &ExamSettings::examMode}};
    for (const auto& s : switches) {
        auto* toggle = find<Switch>(s.name);
        EXPECT_EQ(toggle->isChecked(), exam.*(s.member)) << s.name;
        // Read from the page, not from exam, because earlier iterations may have changed the
        // settings.
        const bool before = view->settings().*(s.member);
        const int changesBefore = changes;
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(reported.*(s.member), !before) << s.name;
        EXPECT_EQ(toggle->isChecked(), !before);
        // One click reports exactly once and flips only this switch's flag.
        EXPECT_EQ(changes, changesBefore + 1);
    }
}

TEST_F(SettingsViewTest, ThemeSelectorSetsTheApplicationTheme) {
    theme.choice().set("turquoise");
    // The choice is set before the view is built, so the selector starts on the matching entry.
    make();
    auto* selector = find<DropDown>("themeSelector");
    EXPECT_EQ(selector->currentText(), QStringLiteral("Turquoise Theme"));
    QStringList items;
    for (int i = 0; i < selector->count(); ++i) {
        items << selector->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"Normal Theme", "Pink Theme", "Turquoise Theme",
                                  "Orange and Blue", "High Contrast"}));
    selector->setCurrentIndex(1);
    // Qt's activated signal fires only on user interaction, not on setCurrentIndex, so the test
    // emits it to apply the choice.
    emit selector->activated(1);
    EXPECT_EQ(theme.choice().value(), "pink");
    EXPECT_EQ(theme.scheme(), themeColorScheme("pink"));
    EXPECT_EQ(view->selectedTheme(), "pink");
    emit selector->activated(3);
    // Index 3 stores orangeBlue and index 4 highContrast, which also selects that color scheme.
    EXPECT_EQ(theme.choice().value(), "orangeBlue");
    emit selector->activated(4);
    EXPECT_EQ(theme.choice().value(), "highContrast");
    EXPECT_EQ(theme.scheme(), themeColorScheme("highContrast"));
    EXPECT_EQ(changes, 0); // the theme is not part of the exam
}

TEST_F(SettingsViewTest, CreateLoginButtonAsksTheShell) {
    make();
    QTest::mouseClick(find<QWidget>("createLoginButton"), Qt::LeftButton);
    EXPECT_EQ(createRequests, 1);
}

} // namespace
} // namespace orvanta
