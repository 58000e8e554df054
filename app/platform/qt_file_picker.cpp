#include "app/platform/qt_file_picker.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

namespace orvanta {

namespace {

constexpr qint64 kChunkBytes = 4 * 1024 * 1024;

// Reads the file in chunks on whichever thread calls next(). The file is opened
// there, on the first call, so that the QFile belongs to the reading thread.
class QtFileReadStream final : public FileReadStream {
public:
    explicit QtFileReadStream(QString path) : path_(std::move(path)) {}

    StreamEvent next() override {
        if (!file_) {
            file_ = std::make_unique<QFile>(path_);
            if (!file_->open(QIODevice::ReadOnly)) {
                return StreamError{file_->errorString().toStdString()};
            }
        }
        StreamChunk chunk;
        chunk.bytes.resize(static_cast<std::size_t>(kChunkBytes));
        const qint64 read = file_->read(reinterpret_cast<char*>(chunk.bytes.data()), kChunkBytes);
        if (read < 0) {
            return StreamError{file_->errorString().toStdString()};
        }
        if (read == 0) {
            return StreamEnd{};
        }
        chunk.bytes.resize(static_cast<std::size_t>(read));
        return chunk;
    }

    void cancel() override { file_.reset(); }

private:
    QString path_;
    std::unique_ptr<QFile> file_;
};

} // namespace

QtFilePicker::QtFilePicker(QWidget* parent) : parent_(parent), lastFolder_(QDir::homePath()) {
    lastSaveFolder_ = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (lastSaveFolder_.isEmpty()) {
        lastSaveFolder_ = QDir::homePath();
    }
}

std::optional<std::filesystem::path> QtFilePicker::chooseSaveFile(std::string_view suggestedName) {
    const QString name =
        QString::fromUtf8(suggestedName.data(), static_cast<qsizetype>(suggestedName.size()));
    const QString extension = QFileInfo(name).suffix();
    const QString filter =
        extension.isEmpty() ? QString() : QStringLiteral("Exam files (*.%1)").arg(extension);
    QFileDialog dialog(parent_, QStringLiteral("Save exam as"), lastSaveFolder_, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog asks before it lets the user pick a file that exists.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    lastSaveFolder_ = QFileInfo(path).absolutePath();
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

std::optional<PickedFile> QtFilePicker::pickFile(const std::vector<std::string>& extensions) {
    // Both cases, since file systems here tell "Bank.TXT" from "bank.txt".
    QStringList patterns;
    for (const std::string& extension : extensions) {
        const QString lower = QString::fromStdString(extension).toLower();
        patterns << QStringLiteral("*.") + lower << QStringLiteral("*.") + lower.toUpper();
    }
    const QString filter =
        QStringLiteral("Question files (%1)").arg(patterns.join(QLatin1Char(' ')));
    const QString path = QFileDialog::getOpenFileName(parent_, QStringLiteral("Import questions"),
                                                      lastFolder_, filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo info(path);
    lastFolder_ = info.absolutePath();

    PickedFile picked;
    picked.name = info.fileName().toStdString();
    picked.path = info.absoluteFilePath().toStdString();
    // A file that cannot be opened comes back without content, as the callers
    // expect of an unreadable file; opening it costs no read.
    if (QFile file(path); file.open(QIODevice::ReadOnly)) {
        picked.stream = std::make_unique<QtFileReadStream>(info.absoluteFilePath());
    }
    return picked;
}

} // namespace orvanta
