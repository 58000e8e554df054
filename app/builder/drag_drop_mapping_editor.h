#pragma once

#include "app/model/label_map.h"
#include "app/text/json.h"

#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace orvanta {

class MapBox;
class MappingTargetEntry;
class Theme;
class WrappingLabel;

// Where the author records the correct answer of a drag-and-drop question: the sources
// are listed on the left and the targets on the right; dragging a source onto a target
// maps it there, and a chip in the target removes the mapping again. Works on labels;
// a region that has a name shows it in place of its label. An entry that names a region
// no longer listed is drawn in the error colour and can still be removed. The working mapping is
// taken from the inputs once; the region lists are the latest ones handed in.
class DragDropMappingEditor final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        std::vector<Json> sources;
        std::vector<Json> targets;
        LabelMap mapping;                               // app/model/label_map.h
        std::function<void(const LabelMap&)> onChanged; // a copy after every change
    };

    explicit DragDropMappingEditor(Inputs inputs, QWidget* parent = nullptr);
    ~DragDropMappingEditor() override;

    // The dialog hands in its current region lists whenever they change (read at every build).
    void setRegions(std::vector<Json> sources, std::vector<Json> targets);
    const LabelMap& mapping() const { return mapping_; }

    // For tests: what shows, by label (the first listed item with it), in this
    // widget's coordinates where a place is asked for.
    bool showsEmptyText() const;
    QWidget* sourceBox(const std::string& label) const;
    QWidget* targetBox(const std::string& label) const;
    QString sourceText(const std::string& label) const;
    // The source labels of the chips in a target, in order; empty when "Drop source
    // here" shows.
    QStringList chipsOf(const std::string& target) const;
    QWidget* chip(const std::string& target, const std::string& source) const;
    bool showsDropHint(const std::string& target) const;
    QAbstractButton* chipDeleteButton(const std::string& target, const std::string& source) const;
    // The copy that follows the pointer while a source is dragged, or nullptr.
    QWidget* floatingBox() const;

private:
    friend class MapBox;

    void changeMapping(const std::function<void(LabelMap&)>& change);
    void rebuild();

    void beginDrag(MapBox* box, QPointF grabOffset);
    void dragTo(QPointF at);
    void endDrag(QPointF at);
    void cancelDrag();
    int targetAt(QPointF at) const;
    void setHovered(int target);

    const Theme& theme_;
    std::vector<Json> sources_;
    std::vector<Json> targets_;
    LabelMap mapping_;
    std::function<void(const LabelMap&)> onChanged_;

    WrappingLabel* emptyText_ = nullptr;
    QWidget* frame_ = nullptr;
    QWidget* sourceColumn_ = nullptr;
    QWidget* targetColumn_ = nullptr;
    std::vector<MapBox*> sourceBoxes_;
    std::vector<MappingTargetEntry*> targetEntries_;

    MapBox* dragged_ = nullptr;
    MapBox* floating_ = nullptr;
    QPointF grabOffset_;
};

} // namespace orvanta
