#pragma once

#include "app/model/exam_settings.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {

class DropDown;
class SegmentedSelector;
class Switch;
class TextField;
class Theme;

// The Settings page: the application theme, creating a further login, and the
// exam-wide settings. Every change takes effect at once.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        // The current exam's settings when the page opens.
        ExamSettings settings;
        Theme& theme;
        // Every edit hands the host the whole new value.
        std::function<void(const ExamSettings&)> onChanged;
        std::function<void()> onCreateLocalLogin;
        // The logins the signed-in user may give extra time, each with its extra
        // time in percent (100: none); empty hides the section.
        std::vector<std::pair<std::string, std::int64_t>> extraTimes = {};
        std::function<void(const std::string&, std::int64_t)> onExtraTime = {};
    };

    // The extra times offered, in percent, and their labels.
    static constexpr std::int64_t kExtraTimePercents[] = {100, 125, 150, 200};

    explicit SettingsView(Inputs inputs, QWidget* parent = nullptr);

    // Shows the switches as the settings are now.
    void rebuild();

    const ExamSettings& settings() const { return settings_; }

    const std::string& selectedTheme() const { return selectedTheme_; }

private:
    void settingsChanged();

    Inputs inputs_;
    ExamSettings settings_;
    std::string selectedTheme_;
    DropDown* theme_ = nullptr;
    Switch* shuffleQuestions_ = nullptr;
    Switch* shuffleChoices_ = nullptr;
    Switch* randomQuestions_ = nullptr;
    Switch* examMode_ = nullptr;
    DropDown* extraTimeLogin_ = nullptr;
    SegmentedSelector* extraTime_ = nullptr;
};

} // namespace orvanta
