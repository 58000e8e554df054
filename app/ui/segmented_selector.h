#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QPainterPath;

namespace orvanta {

class SegmentButton;
class Theme;

// A Material 3 segmented button row with single selection: an outlined pill split into
// equal segments; the selected one is filled and shows a check before its text.
// Exactly one segment is selected once there are segments (the first at the start),
// unless the owner clears the selection; the user cannot.
class SegmentedSelector final : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedSelector(const Theme& theme, const QStringList& segments,
                               QWidget* parent = nullptr);

    int count() const { return static_cast<int>(segments_.size()); }
    // An index out of range is ignored: the selection never goes empty.
    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }
    // No segment selected (-1) until one is chosen; emits nothing.
    void clearSelection();

    QSize sizeHint() const override;

signals:
    // On every change of the selection, by the user or by setSelectedIndex.
    void selectionChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class SegmentButton;
    QPainterPath outlinePath() const;

    const Theme& theme_;
    QButtonGroup* group_;
    std::vector<SegmentButton*> segments_;
    int selected_ = -1;
};

} // namespace orvanta
