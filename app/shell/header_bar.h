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
    QString title() const;
    QString subtitle() const;

private:
    ElidedLabel* title_;
    ElidedLabel* subtitle_;
};

} // namespace orvanta
