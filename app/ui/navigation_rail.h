#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace orvanta {

class RailDestinationButton;
class Theme;

struct RailDestination {
    QString label;
    QString outlinedGlyph;
    QString filledGlyph;
};

// A Material navigation rail: a column of destinations between an optional leading
// widget at the top and a trailing one at the bottom. Compact, it shows only icons
// (the label is the tooltip); extended, each icon has its label beside it. The
// selected destination shows its filled glyph on a pill indicator.
//
// A click only reports the destination: the rail does not select it by itself,
// because the host may refuse some pages; it calls setSelectedIndex when it agrees.
class NavigationRail final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCompactWidth = 80;
    static constexpr int kExtendedWidth = 256;

    explicit NavigationRail(const Theme& theme, QWidget* parent = nullptr);

    // Replaces the destinations; the selection is cleared.
    void setDestinations(const std::vector<RailDestination>& destinations);
    int count() const { return static_cast<int>(buttons_.size()); }

    // -1 (or any index out of range) selects nothing.
    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }

    void setExtended(bool extended);
    bool isExtended() const { return extended_; }

    // The rail owns these; a second call deletes the previous widget.
    void setLeading(QWidget* widget);
    void setTrailing(QWidget* widget);
    QWidget* leading() const { return leading_; }
    QWidget* trailing() const { return trailing_; }

signals:
    void destinationSelected(int index);

private:
    void replaceSlot(QWidget*& slot, QWidget* holder, QWidget* widget);
    void applyMode();

    const Theme& theme_;
    QVBoxLayout* layout_;
    QVBoxLayout* destinationsLayout_;
    std::vector<RailDestinationButton*> buttons_;
    // Leading and trailing widgets sit in holders that keep them on the icon column.
    QWidget* leadingHolder_;
    QWidget* trailingHolder_;
    QWidget* leading_ = nullptr;
    QWidget* trailing_ = nullptr;
    int selected_ = -1;
    bool extended_ = false;
};

} // namespace orvanta
