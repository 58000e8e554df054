#include "app/ui/keyboard_auto_scroll.h"

#include <QApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace {

constexpr char kMarginProperty[] = "orvantaScrollBottomMargin";
constexpr char kInstalledProperty[] = "orvantaKeyboardAutoScroll";
constexpr char kAnimationName[] = "keyboardAutoScroll";

// The margin found from `widget` up to, not beyond, `area`.
int marginWithin(const QWidget* widget, const QWidget* area) {
    for (const QWidget* w = widget; w != nullptr && w != area; w = w->parentWidget()) {
        const QVariant value = w->property(kMarginProperty);
        if (value.isValid()) {
            return value.toInt();
        }
    }
    return 0;
}

void animateTo(QScrollBar* bar, int target) {
    auto* running = bar->findChild<QPropertyAnimation*>(QLatin1String(kAnimationName),
                                                        Qt::FindDirectChildrenOnly);
    if (running != nullptr) {
        // An earlier attempt already heads at least as far: let it finish smoothly.
        if (running->state() == QAbstractAnimation::Running &&
            running->endValue().toInt() >= target) {
            return;
        }
        delete running;
    }
    auto* scroll = new QPropertyAnimation(bar, "value", bar);
    scroll->setObjectName(QLatin1String(kAnimationName));
    scroll->setDuration(static_cast<int>(kAutoScrollAnimation.count()));
    scroll->setEasingCurve(QEasingCurve::OutCubic);
    scroll->setStartValue(bar->value());
    scroll->setEndValue(target);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void bringIntoView(QWidget* widget) {
    if (widget == nullptr || !widget->isVisible() || !widget->window()->isVisible()) {
        return;
    }
    // The widget's extended rectangle, in the coordinates of the viewport being handled
    // and as it will lie once the inner areas have finished their own scrolling.
    QRect extent;
    const QWidget* from = widget;
    bool first = true;
    for (QWidget* p = widget->parentWidget(); p != nullptr; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(widget)) {
            continue;
        }
        QWidget* viewport = area->viewport();
        if (first) {
            const int margin = marginWithin(widget, area);
            extent = QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size())
                         .adjusted(0, 0, 0, margin);
            first = false;
        } else {
            extent.translate(from->mapTo(viewport, QPoint(0, 0)));
        }
        QScrollBar* bar = area->verticalScrollBar();
        const int overflow = extent.bottom() + 1 - viewport->height();
        int moved = 0;
        if (overflow > 0) {
            const int target = std::clamp(bar->value() + overflow, bar->minimum(), bar->maximum());
            moved = target - bar->value();
            if (moved > 0) {
                animateTo(bar, target);
            }
        }
        // What the outer areas must show is the part left visible in this viewport.
        extent = extent.translated(0, -std::max(moved, 0)).intersected(viewport->rect());
        if (extent.isEmpty()) {
            return;
        }
        from = viewport;
    }
}

} // namespace

void installGlobalKeyboardAutoScroll(QApplication& app) {
    if (app.property(kInstalledProperty).toBool()) {
        return;
    }
    app.setProperty(kInstalledProperty, true);
    QObject::connect(&app, &QApplication::focusChanged, &app, [&app](QWidget*, QWidget* now) {
        if (now == nullptr) {
            return;
        }
        const QPointer<QWidget> target(now);
        // Every attempt runs: a later focus change does not cancel earlier ones, which
        // at worst scroll a little further down.
        for (const std::chrono::milliseconds delay : kAutoScrollDelays) {
            QTimer::singleShot(delay, &app, [target] { bringIntoView(target.data()); });
        }
    });
}

void setScrollBottomMargin(QWidget* widget, int margin) {
    widget->setProperty(kMarginProperty, margin);
}

int scrollBottomMargin(const QWidget* widget) {
    return marginWithin(widget, nullptr);
}

} // namespace orvanta
