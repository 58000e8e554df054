#pragma once

#include "app/text/base64.h"
#include "app/text/shared_text.h"

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QMimeData;
class QPushButton;

namespace orvanta {

class ElidedLabel;
class FilePicker;
class IconButton;
class Theme;

// One picture of a question: a button that picks a file, then a preview with the
// file's name, or the reason the picture cannot be used. A picture can also be
// pasted (Ctrl+V while the field has the focus) or dropped onto the field. Every
// picture is checked off the UI thread before the host hears of it: the host only
// ever receives a usable picture, or none after "Remove picture".
class PictureField final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        FilePicker& picker;
        QString buttonText;
        char16_t buttonGlyph;
        // Shown in place of a file name while there is no picture.
        QString emptyText;
        // Object names: the pick button's, and the prefix of every other part's.
        QString buttonName;
        QString namePrefix;
        std::string path;
        SharedText data;
        // A new picture (path and Base64 data), or two empty texts once removed.
        std::function<void(const std::string& path, const SharedText& data)> onChanged;
        // Messages that belong in the window's notices.
        std::function<void(const QString& text)> onNotice;
    };

    explicit PictureField(Inputs inputs, QWidget* parent = nullptr);
    ~PictureField() override;

    // The host's picture; checked again only when it differs from the last one.
    void setPicture(const std::string& path, const SharedText& data);

    // Why the picture shown cannot be used; empty when it can or while checking.
    QString problem() const;
    bool isChecking() const;

    // A picture from the clipboard or a drop: a local file, or image data.
    void takeMime(const QMimeData& mime);

    // What a worker found out about a picture.
    struct Checked {
        // Base64 of a usable picture: the host's own text when it had one.
        SharedText data;
        // Empty when the picture can be used.
        QString problem;
        bool canScaleDown = false;
        // The bytes checked, kept for scaling a refused picture down.
        std::shared_ptr<const Bytes> bytes;
        // The usable picture, scaled to fit the preview size asked for.
        QImage preview;
    };
    // A picture file the user chose: its path (empty where the platform gives
    // none), its name, and the bytes when the picker handed them over.
    struct PickedPicture {
        std::string path;
        std::string name;
        std::shared_ptr<const Bytes> bytes;
    };
    // Opens the picker for one picture file; nothing when the user cancels or the
    // picker fails.
    static std::optional<PickedPicture> pickPicture(FilePicker& picker);

    // Reads and checks a picture on a worker: `bytes` when given, else the Base64
    // `data`, else the file at `path`.
    static QFuture<Checked> checkAsync(std::string path, std::shared_ptr<const Bytes> bytes,
                                       SharedText data, QSize previewSize);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Shown;

    void pick();
    void paste();
    void scaleDown();
    void remove();
    // Checks the picture on a worker; `bytes` (else the file at `path`, else the
    // Base64 `data`) is what is checked. `report` hands a usable one to the host.
    void check(std::string path, std::shared_ptr<const Bytes> bytes, SharedText data, bool report);
    void checked(std::uint64_t generation, const Checked& result, bool report);
    static Checked checkBytes(std::shared_ptr<const Bytes> bytes, SharedText data,
                              QSize previewSize);
    void rebuild();

    Inputs inputs_;
    std::unique_ptr<Shown> shown_;
    // The host's picture as last set or reported.
    std::string hostPath_;
    SharedText hostData_;
    // Counts the checks started, so that only the newest one's result is used.
    std::uint64_t generation_ = 0;

    QPushButton* pickButton_ = nullptr;
    QLabel* preview_ = nullptr;
    ElidedLabel* name_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* loaded_ = nullptr;
    QPushButton* scaleDown_ = nullptr;
    IconButton* remove_ = nullptr;
};

} // namespace orvanta
