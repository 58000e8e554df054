#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace orvanta {

class ThemeBinding;

// The root of the application's UI: it keeps the whole application styled
// after the chosen theme and shows the shell.
class OrvantaApp final : public QWidget {
    Q_OBJECT

public:
    // `makeHome` builds what the app shows (the shell host); it runs once.
    explicit OrvantaApp(const std::function<QWidget*(QWidget* parent)>& makeHome,
                        QWidget* parent = nullptr);
    ~OrvantaApp() override;

    QWidget* home() const { return home_; }

private:
    std::unique_ptr<ThemeBinding> theme_;
    QWidget* home_;
};

} // namespace orvanta
