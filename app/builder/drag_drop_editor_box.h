#pragma once

#include "app/dragdrop/drag_drop_regions.h"
#include "app/text/json.h"
#include "app/text/shared_text.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;

namespace orvanta {

class FilePicker;
class PictureField;
class RegionPictureArea;
class RegionList;
class SegmentedSelector;
class Theme;
class WrappingLabel;

// Where the author of a drag-and-drop question picks its picture and marks the source
// and target regions on it by dragging rectangles, then moves, resizes and names them. It shows the
// picture the exam page shows for the same data (app/model/question_picture.h). The editor owns its
// picture and region lists from construction on and hands copies of all four to its host after
// every change; every item it hands over carries the picture data.
class DragDropEditorBox final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        FilePicker& picker;
        std::string imagePath;
        SharedText imageData;
        std::vector<Json> sources;
        std::vector<Json> targets;
        // picture path, picture data, sources, targets — after every change
        std::function<void(const std::string&, const SharedText&, const std::vector<Json>&,
                           const std::vector<Json>&)>
            onChanged;
        // Messages that belong in the window's notices.
        std::function<void(const QString&)> onNotice = {};
    };

    explicit DragDropEditorBox(Inputs inputs, QWidget* parent = nullptr);
    ~DragDropEditorBox() override;

    const std::string& imagePath() const { return imagePath_; }
    const SharedText& imageData() const { return imageData_; }
    const std::vector<Json>& sources() const { return sources_; }
    const std::vector<Json>& targets() const { return targets_; }
    bool drawsSources() const { return drawSources_; }
    bool pictureLoaded() const { return !image_.isNull(); }
    // A picture is being checked, read or decoded.
    bool pictureLoading() const;

    // For tests: the painted picture area, the editor scale of its last layout, and the
    // rows of the two region lists.
    QWidget* pictureArea() const;
    double scale() const;
    QStringList listRows(bool sources) const;
    QAbstractButton* deleteButton(bool source, std::size_t index) const;
    QLineEdit* nameField(bool source, std::size_t index) const;
    bool listShowsNoneYet(bool sources) const;

    // A region by its list and place in it.
    struct RegionRef {
        bool source = true;
        std::size_t index = 0;
        bool operator==(const RegionRef&) const = default;
    };
    // The region selected on the picture, which the keys and handles act on.
    std::optional<RegionRef> selectedRegion() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class RegionPictureArea;

    // A checked picture the author chose, or none once removed: the regions go with
    // the old picture.
    void pictureChosen(const std::string& path, const SharedText& data);
    void loadImage();
    void finishDraw(dragdrop::Point start, dragdrop::Point end, double scale);
    void deleteRegion(bool source, std::size_t index);
    void renameRegion(bool source, std::size_t index, const std::string& name);
    const Json* regionAt(RegionRef region) const;
    void select(std::optional<RegionRef> region);
    void selectNext(bool forward);
    // A moved or resized region; reported once, when its coords changed.
    void setRegionRect(RegionRef region, const dragdrop::IntRect& rect);
    void notify();
    void rebuild();

    const Theme& theme_;
    FilePicker& picker_;
    std::function<void(const std::string&, const SharedText&, const std::vector<Json>&,
                       const std::vector<Json>&)>
        onChanged_;

    std::string imagePath_;
    SharedText imageData_;
    std::vector<Json> sources_;
    std::vector<Json> targets_;
    bool drawSources_ = true;
    std::optional<RegionRef> selected_;
    QImage image_;
    int pendingLoads_ = 0;
    std::uint64_t loads_ = 0; // loads started

    PictureField* picture_ = nullptr;
    SegmentedSelector* modes_ = nullptr;
    WrappingLabel* hint_ = nullptr;
    QProgressBar* busy_ = nullptr;
    RegionPictureArea* area_ = nullptr;
    RegionList* sourceList_ = nullptr;
    RegionList* targetList_ = nullptr;
};

} // namespace orvanta
