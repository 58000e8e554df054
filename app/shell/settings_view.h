#pragma once

#include <QWidget>

#include <functional>
#include <string>

namespace orvanta {

class DropDown;
class Switch;
class TextField;
struct Exam;
class Theme;

// The Settings page: the application theme, creating a further login, and the
// exam-wide settings. Every change takes effect at once.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        Exam& exam;
        Theme& theme;
        std::function<void()> onChanged;
        std::function<void()> onCreateLocalLogin;
    };

    explicit SettingsView(Inputs inputs, QWidget* parent = nullptr);

    // Shows the exam's switches as they are now.
    void rebuild();

    const std::string& selectedTheme() const { return selectedTheme_; }

private:
    void examChanged();

    Inputs inputs_;
    std::string selectedTheme_;
    DropDown* theme_ = nullptr;
    Switch* shuffleQuestions_ = nullptr;
    Switch* shuffleChoices_ = nullptr;
    Switch* randomQuestions_ = nullptr;
};

} // namespace orvanta
