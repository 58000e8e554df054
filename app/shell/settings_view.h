#pragma once

#include "app/model/exam_settings.h"

#include <QWidget>

#include <functional>
#include <string>

namespace orvanta {

class DropDown;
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
    };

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
};

} // namespace orvanta
