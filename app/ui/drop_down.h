#pragma once

#include <QComboBox>
#include <QStringList>

namespace orvanta {

class Theme;

// A filled Material drop-down, drawn like TextField: a rounded fill without a border
// line, a label that floats above the chosen item (and rests in the middle while none
// is chosen), and a chevron at the end. The list opens as a Material menu.
class DropDown final : public QComboBox {
    Q_OBJECT

public:
    explicit DropDown(const Theme& theme, const QString& label, QWidget* parent = nullptr);

    QString label() const { return label_; }
    // Replaces the items; the first becomes current (none for an empty list).
    void setItems(const QStringList& items);

    bool isLabelFloating() const { return currentIndex() >= 0; }
    bool isPopupOpen() const { return popupOpen_; }

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Theme& theme_;
    QString label_;
    bool popupOpen_ = false;
};

} // namespace orvanta
