#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace orvanta {

class ExpandableRowHeader;
class Theme;

// A list row that opens to show more: a header with a leading widget, a title, a
// subtitle, a trailing widget and a chevron, and below it a body. The body is built by
// a factory the first time the row opens, and kept, so a long list only pays for the
// rows the user actually opens. The header toggles on a click, Space or Enter.
class ExpandableRow final : public QWidget {
    Q_OBJECT

public:
    explicit ExpandableRow(const Theme& theme, QWidget* parent = nullptr);

    // The row owns these; a second call deletes the previous widget.
    void setLeading(QWidget* widget);
    void setTrailing(QWidget* widget);
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QString title() const;
    QString subtitle() const;

    // A new factory drops a body already built; the body is built again from it when
    // the row is (or next gets) open.
    void setBodyFactory(std::function<QWidget*()> factory);

    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }
    // Null until the row has been opened once (or when the factory gave nothing).
    QWidget* body() const { return body_; }

signals:
    void expandedChanged(bool expanded);

private:
    void replace(QWidget*& slot, QWidget* widget, int position);
    void buildBody();

    ExpandableRowHeader* header_;
    QHBoxLayout* headerRow_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* chevron_;
    QVBoxLayout* layout_;
    QWidget* leading_ = nullptr;
    QWidget* trailing_ = nullptr;
    QWidget* body_ = nullptr;
    // Holds the body with the indent that lines it up with the header content.
    QWidget* bodyHolder_ = nullptr;
    std::function<QWidget*()> factory_;
    bool bodyBuilt_ = false;
    bool expanded_ = false;
};

} // namespace orvanta
