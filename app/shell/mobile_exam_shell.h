#pragma once

#include <QWidget>

#include <functional>

namespace orvanta {

// Hosts the application shell and re-runs the platform's window set-up
// whenever the window's size, screen or pixel ratio changes.
class MobileExamShell final : public QWidget {
    Q_OBJECT

public:
    MobileExamShell(QWidget* shell, std::function<void()> configureWindowMode,
                    QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();

    std::function<void()> configureWindowMode_;
    QWidget* watchedWindow_ = nullptr;
};

} // namespace orvanta
