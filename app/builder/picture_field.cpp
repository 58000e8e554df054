/*
 * Provides a row for choosing one picture by file picker, paste or drag-and-drop, showing its
 * preview, file name, a problem text, and buttons to scale it down or remove it. Every new picture
 * goes through check(), which records a Shown, increments generation_ and runs checkAsync on the
 * thread pool. checked() applies a result only if its generation is still current, so a later
 * pick, paste, removal, scale-down or host update makes pending results stale. rebuild() derives
 * everything visible from shown_ alone. hostPath_ and hostData_ hold the last picture from the
 * host or accepted from the user, and onChanged is called only for accepted user pictures and
 * removals.
 */
#include "app/builder/picture_field.h"

#include "app/platform/file_picker.h"
#include "app/platform/picture_check.h"
#include "app/platform/when_ready.h"
#include "app/theme/app_theme.h"
#include "app/ui/buttons.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QShortcut>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>
#include <vector>

namespace orvanta {

namespace {

// Extensions passed to the file picker as its filter.
const std::vector<std::string> kPictureExtensions{"bmp", "gif", "jpeg", "jpg", "png"};
// The preview is scaled to fit within 72 by 40 pixels, keeping its aspect ratio.
constexpr QSize kPreviewSize{72, 40};

// A picture path names its file after the last separator; Windows paths use
// backslashes, Qt's file dialog forward slashes.
QString fileNameOf(const std::string& path) {
    // Example: "C:\pics\cat.png" and "/home/pics/cat.png" both give "cat.png"; "cat.png" with no
    // separator is returned whole.
    const std::size_t cut = path.find_last_of("\\/");
    return QString::fromStdString(cut == std::string::npos ? path : path.substr(cut + 1));
}

// Builds a glyph in the icon font at 22 px, coloured through a style sheet from a packed colour
// value.
QLabel* glyphLabel(char16_t glyph, std::uint32_t colour, QWidget* parent) {
    auto* label = new QLabel(glyphText(glyph), parent);
    QFont font(QString::fromLatin1(kIconFontFamily));
    font.setPixelSize(22);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(toQColor(colour).name()));
    return label;
}

// Returns nullopt when the file cannot be opened or the read reports an error; an empty file gives
// empty Bytes, not nullopt.
std::optional<Bytes> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return Bytes(content.begin(), content.end());
}

} // namespace

// The picture on show: the host's, or a pick that was refused.
struct PictureField::Shown {
    std::string path;
    SharedText data;
    // Stays true from check() or scaleDown() until checked() accepts a result for the current
    // generation.
    bool checking = true;
    // Empty when the picture is usable; otherwise it is the text shown in place of the preview.
    QString problem;
    bool canScaleDown = false;
    // Kept while the picture is refused, for scaling it down.
    std::shared_ptr<const Bytes> bytes;
    QPixmap preview;
};

// Builds the row from left to right: pick button, preview, name, problem text, check mark,
// scale-down button and remove button. A picture handed in by the host is checked with reporting
// off, so loading it never calls onChanged.
PictureField::PictureField(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(inputs_.namePrefix + QStringLiteral("Row"));
    setAcceptDrops(true);

    pickButton_ = new OutlinedButton(inputs_.buttonText, this);
    pickButton_->setObjectName(inputs_.buttonName);
    pickButton_->setIcon(glyphIcon(inputs_.buttonGlyph, QPalette::Highlight));
    pickButton_->setIconSize(QSize(20, 20));
    connect(pickButton_, &QPushButton::clicked, this, [this] { pick(); });

    preview_ = new QLabel(this);
    preview_->setObjectName(inputs_.namePrefix + QStringLiteral("Preview"));
    preview_->setFixedSize(kPreviewSize);
    preview_->setAlignment(Qt::AlignCenter);

    name_ = new ElidedLabel(QString(), this);
    name_->setObjectName(inputs_.namePrefix + QStringLiteral("Name"));

    problem_ = new QLabel(this);
    problem_->setObjectName(inputs_.namePrefix + QStringLiteral("Problem"));
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    // An ignored horizontal size policy lets a long problem text wrap within the space it is given
    // instead of widening the row.
    problem_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    loaded_ = glyphLabel(glyph::kCheck, kPictureLoadedGreen, this);
    loaded_->setObjectName(inputs_.namePrefix + QStringLiteral("Loaded"));

    scaleDown_ = new TextButton(QStringLiteral("Scale down"), this);
    scaleDown_->setObjectName(inputs_.namePrefix + QStringLiteral("ScaleDownButton"));
    connect(scaleDown_, &QPushButton::clicked, this, [this] { scaleDown(); });

    remove_ = new IconButton(glyphText(glyph::kClose), QStringLiteral("Remove picture"), this);
    remove_->setObjectName(inputs_.namePrefix + QStringLiteral("RemoveButton"));
    connect(remove_, &QAbstractButton::clicked, this, [this] { remove(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(pickButton_);
    row->addWidget(preview_);
    row->addWidget(name_, 1);
    row->addWidget(problem_, 2);
    row->addWidget(loaded_);
    row->addWidget(scaleDown_);
    row->addWidget(remove_);

    // Ctrl+V anywhere in the field, the pick button included.
    auto* pasteKey = new QShortcut(QKeySequence::Paste, this);
    // The shortcut fires while focus is on the field or any of its children.
    pasteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(pasteKey, &QShortcut::activated, this, [this] { paste(); });

    hostPath_ = inputs_.path;
    hostData_ = inputs_.data;
    if (!hostPath_.empty() || !hostData_.empty()) {
        check(hostPath_, nullptr, hostData_, false);
    } else {
        rebuild();
    }
}

PictureField::~PictureField() = default;

// Empty while checking or when no picture is shown, even if an older problem is still stored.
QString PictureField::problem() const {
    return shown_ && !shown_->checking ? shown_->problem : QString();
}

bool PictureField::isChecking() const {
    return shown_ && shown_->checking;
}

// A path and data equal to the current host picture are ignored, so a host passing back what
// onChanged just reported does not restart the check. Clearing both drops the picture and, through
// the generation bump, any pending result, without calling onChanged.
void PictureField::setPicture(const std::string& path, const SharedText& data) {
    if (path == hostPath_ && data == hostData_) {
        return;
    }
    hostPath_ = path;
    hostData_ = data;
    if (path.empty() && data.empty()) {
        ++generation_;
        shown_.reset();
        rebuild();
        return;
    }
    // Host pictures are checked with reporting off.
    check(path, nullptr, data, false);
}

// Returns nullopt when the picker throws FilePickerError or nothing is chosen. Bytes from the
// picker are moved into a shared buffer; without bytes, the picture is later read from the path.
std::optional<PictureField::PickedPicture> PictureField::pickPicture(FilePicker& picker) {
    std::optional<PickedFile> file;
    try {
        file = picker.pickFile(kPictureExtensions);
    } catch (const FilePickerError&) {
        return std::nullopt;
    }
    if (!file) {
        return std::nullopt;
    }
    if (file->stream) {
        // Only the bytes or the path are used; the stream is let go unread.
        file->stream->cancel();
    }
    PickedPicture picked{file->path, file->name, nullptr};
    if (file->bytes) {
        picked.bytes = std::make_shared<const Bytes>(std::move(*file->bytes));
    }
    return picked;
}

void PictureField::pick() {
    if (std::optional<PickedPicture> picked = pickPicture(inputs_.picker)) {
        // The path is preferred; the picker's name stands in when no path is given. The picture is
        // reported once it is accepted.
        check(picked->path.empty() ? picked->name : picked->path, std::move(picked->bytes), {},
              true);
    }
}

void PictureField::paste() {
    if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData()) {
        takeMime(*mime);
    }
}

void PictureField::takeMime(const QMimeData& mime) {
    // Only the first URL counts, and only when it is a local file. A remote URL with no image data
    // falls through to the notice.
    if (mime.hasUrls() && !mime.urls().isEmpty() && mime.urls().first().isLocalFile()) {
        check(mime.urls().first().toLocalFile().toStdString(), nullptr, {}, true);
        return;
    }
    if (mime.hasImage()) {
        // An image is encoded as PNG and checked with an empty path, so it shows as "Pasted
        // picture". An image that is null or fails to encode also ends in the notice.
        const QImage image = qvariant_cast<QImage>(mime.imageData());
        // A pasted picture has no file; it is kept as PNG.
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!image.isNull() && image.save(&out, "PNG")) {
            check({}, std::make_shared<const Bytes>(png.begin(), png.end()), {}, true);
            return;
        }
    }
    if (inputs_.onNotice) {
        inputs_.onNotice(QStringLiteral("There is no picture to paste"));
    }
}

// The drag is accepted for image data or a first URL that is a local file, the cases takeMime
// handles. Anything else is left unaccepted, so no drop arrives.
void PictureField::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime->hasImage() ||
        (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile())) {
        event->acceptProposedAction();
    }
}

void PictureField::dropEvent(QDropEvent* event) {
    takeMime(*event->mimeData());
    // The drop is accepted even when takeMime ends in the notice.
    event->acceptProposedAction();
}

// The generation bump makes a pending check stale. The host picture is cleared as well, so
// setPicture with empty values afterwards is a no-op. onChanged gets an empty path and empty data.
void PictureField::remove() {
    ++generation_;
    shown_.reset();
    hostPath_.clear();
    hostData_.clear();
    rebuild();
    if (inputs_.onChanged) {
        inputs_.onChanged({}, {});
    }
}

void PictureField::scaleDown() {
    // Works only on a refused picture that reported it can be scaled and whose bytes were kept by
    // checked().
    if (!shown_ || shown_->checking || !shown_->canScaleDown || !shown_->bytes) {
        return;
    }
    const std::shared_ptr<const Bytes> source = shown_->bytes;
    // The path is kept, so the name stays; checking is set and the generation advanced before the
    // work starts, so rebuild shows the checking text and older results are dropped.
    shown_->checking = true;
    const std::uint64_t generation = ++generation_;
    rebuild();
    whenReady(
        QtConcurrent::run([source]() -> Checked {
            std::optional<Bytes> scaled;
            try {
                // A failed or throwing scale gives the problem "could not be scaled down". Scaled
                // bytes are checked with empty data, so checkBytes encodes fresh Base64 text from
                // them.
                scaled = scaledDownPicture(*source);
            } catch (const std::exception&) {
            }
            if (!scaled) {
                Checked failed;
                failed.problem = QStringLiteral("could not be scaled down");
                return failed;
            }
            return checkBytes(std::make_shared<const Bytes>(std::move(*scaled)), {}, kPreviewSize);
        }),
        this, [this, generation](const Checked& result) { checked(generation, result, true); });
}

// Replaces shown_ with a fresh Shown in the checking state, dropping the old preview and problem.
// rebuild then shows "Checking the picture…" until checked() runs for this generation.
void PictureField::check(std::string path, std::shared_ptr<const Bytes> bytes, SharedText data,
                         bool report) {
    auto shown = std::make_unique<Shown>();
    shown->path = path;
    shown->data = data;
    shown_ = std::move(shown);
    const std::uint64_t generation = ++generation_;
    rebuild();
    whenReady(
        checkAsync(std::move(path), std::move(bytes), std::move(data), kPreviewSize), this,
        [this, generation, report](const Checked& result) { checked(generation, result, report); });
}

// Picks the bytes to check in order: the given bytes, then the decoded data text, then the file at
// the path. A file that cannot be read gives "cannot be read" without calling checkBytes.
QFuture<PictureField::Checked> PictureField::checkAsync(std::string path,
                                                        std::shared_ptr<const Bytes> bytes,
                                                        SharedText data, QSize previewSize) {
    return QtConcurrent::run([path = std::move(path), bytes = std::move(bytes),
                              data = std::move(data), previewSize]() -> Checked {
        std::shared_ptr<const Bytes> source = bytes;
        if (!source && !data.empty()) {
            std::optional<Bytes> decoded = imageBytesFromBase64(data.str());
            // Text that is no Base64 is checked as bytes that are no picture.
            source = std::make_shared<const Bytes>(decoded ? std::move(*decoded) : Bytes{'?'});
        }
        if (!source) {
            std::optional<Bytes> read = readWholeFile(QString::fromStdString(path));
            if (!read) {
                Checked unreadable;
                unreadable.problem = QStringLiteral("cannot be read");
                return unreadable;
            }
            source = std::make_shared<const Bytes>(std::move(*read));
        }
        return checkBytes(std::move(source), data, previewSize);
    });
}

void PictureField::checked(std::uint64_t generation, const Checked& result, bool report) {
    // Results for an older generation, or arriving after the picture was cleared, are dropped.
    if (generation != generation_ || !shown_) {
        return;
    }
    Shown& shown = *shown_;
    shown.checking = false;
    shown.problem = result.problem;
    shown.canScaleDown = result.canScaleDown;
    // Bytes are kept only for a refused picture, where scaleDown needs them. The data text is
    // replaced only when the picture is usable, so a refused host picture keeps its original data.
    shown.bytes = result.problem.isEmpty() ? nullptr : result.bytes;
    shown.preview = QPixmap::fromImage(result.preview);
    const bool usable = result.problem.isEmpty();
    if (usable) {
        shown.data = result.data;
    }
    rebuild();
    // Only user-initiated, usable pictures become the host picture and are reported; a refused
    // pick leaves hostPath_ and hostData_ as they were.
    if (report && usable) {
        hostPath_ = shown.path;
        hostData_ = shown.data;
        if (inputs_.onChanged) {
            inputs_.onChanged(hostPath_, hostData_);
        }
    }
}

void PictureField::rebuild() {
    // Four states: none (empty text only), checking (name and checking text), refused (name,
    // problem in the error colour, remove, and scale-down when possible), and usable (name,
    // preview, check mark and remove).
    const bool has = shown_ != nullptr;
    const bool checking = has && shown_->checking;
    const bool refused = has && !checking && !shown_->problem.isEmpty();
    const bool usable = has && !checking && !refused;

    if (!has) {
        name_->setText(inputs_.emptyText);
    } else {
        // Any shown picture without a path, including host data that came with no path, is named
        // "Pasted picture".
        name_->setText(shown_->path.empty() ? QStringLiteral("Pasted picture")
                                            : fileNameOf(shown_->path));
    }
    preview_->setPixmap(usable ? shown_->preview : QPixmap());
    // A usable picture with a null preview shows no preview box.
    preview_->setVisible(usable && !shown_->preview.isNull());
    problem_->setVisible(checking || refused);
    if (checking) {
        problem_->setText(QStringLiteral("Checking the picture…"));
        problem_->setStyleSheet(QString());
    } else if (refused) {
        problem_->setText(shown_->problem);
        problem_->setStyleSheet(
            QStringLiteral("color: %1;").arg(toQColor(inputs_.theme.scheme().error).name()));
    }
    loaded_->setVisible(usable);
    scaleDown_->setVisible(refused && shown_->canScaleDown);
    // Remove is hidden while checking, so removal only happens once a check has finished.
    remove_->setVisible(has && !checking);
}

// Runs on a worker thread. checkPicture decides the problem and whether scaling can help. On
// success, the preview is scaled to previewSize keeping its aspect ratio, and the data is the
// given text, or, when that is empty, the Base64 encoding of the bytes. Any std::exception becomes
// "not a picture". The bytes are returned in every case.
PictureField::Checked PictureField::checkBytes(std::shared_ptr<const Bytes> bytes, SharedText data,
                                               QSize previewSize) {
    PictureField::Checked result;
    try {
        PictureCheck check = checkPicture(*bytes);
        result.problem = std::move(check.problem);
        result.canScaleDown = check.canScaleDown;
        if (result.problem.isEmpty()) {
            result.preview =
                check.image.scaled(previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            result.data = data.empty() ? SharedText(base64Encode(bytes->data(), bytes->size()))
                                       : std::move(data);
        }
    } catch (const std::exception&) {
        result.problem = QStringLiteral("not a picture");
    }
    result.bytes = std::move(bytes);
    return result;
}

} // namespace orvanta
