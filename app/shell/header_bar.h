#pragma once

#include <QWidget>

class QLabel;

namespace orvanta {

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
    QLabel* title_;
    QLabel* subtitle_;
};

} // namespace orvanta
