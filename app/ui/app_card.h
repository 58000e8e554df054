#pragma once

#include <QMargins>
#include <QWidget>

class QVBoxLayout;

namespace orvanta {

// A white, flat card with rounded corners, holding one content widget inside a
// padding.
class AppCard final : public QWidget {
    Q_OBJECT

public:
    explicit AppCard(QWidget* parent = nullptr);
    AppCard(QWidget* content, const QMargins& padding, QWidget* parent = nullptr);

    // The card takes ownership of the content; a previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    void setPadding(const QMargins& padding);
    QMargins padding() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};

} // namespace orvanta
