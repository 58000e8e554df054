#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace orvanta {

class Theme;

// The root of the application's UI: it owns the application's theme, which
// keeps the whole application styled after the chosen one, and shows the shell.
class OrvantaApp final : public QWidget {
    Q_OBJECT

public:
    // `makeHome` builds what the app shows (the shell host) with the theme it lives
    // in; it runs once.
    explicit OrvantaApp(const std::function<QWidget*(Theme& theme, QWidget* parent)>& makeHome,
                        QWidget* parent = nullptr);
    ~OrvantaApp() override;

    QWidget* home() const { return home_; }

private:
    std::unique_ptr<Theme> theme_;
    QWidget* home_;
};

} // namespace orvanta
