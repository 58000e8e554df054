#pragma once

#include <QWidget>

namespace orvanta {

class ElidedLabel;

// The title of the shown page with a muted subtitle below it.
class HeaderBar final : public QWidget {
    Q_OBJECT

public:
    HeaderBar(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // The subtitle's colour; black at 54 % until set.
    void setSubtitleInk(const QColor& ink);
    QString title() const;
    QString subtitle() const;

private:
    ElidedLabel* title_;
    ElidedLabel* subtitle_;
};

} // namespace orvanta
