#pragma once

#include <QWidget>

namespace orvanta {

// A white, fully rounded label with an icon and a soft shadow, as wide as its
// content.
class FeaturePill final : public QWidget {
    Q_OBJECT

public:
    FeaturePill(char16_t glyph, const QString& label, QWidget* parent = nullptr);

    QString label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};

} // namespace orvanta
