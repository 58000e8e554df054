#pragma once

#include "app/ui/state_layer.h"

#include <QAbstractButton>

#include <chrono>

class QVariantAnimation;

namespace orvanta {

class Theme;

// How long the thumb takes to slide to the other end.
inline constexpr std::chrono::milliseconds kSwitchAnimation{180};

// A Material 3 switch: a painted track and thumb, with an optional text beside it
// (clicking the text toggles too). Space toggles it from the keyboard.
class Switch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit Switch(const Theme& theme, QWidget* parent = nullptr);
    explicit Switch(const Theme& theme, const QString& text, QWidget* parent = nullptr);

    // 0 while the thumb rests off, 1 while it rests on; in between while it slides.
    double thumbPosition() const { return position_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void slideTo(bool on);

    const Theme& theme_;
    QVariantAnimation* slide_;
    double position_ = 0.0;
    KeyboardFocus keyboardFocus_;
};

} // namespace orvanta
