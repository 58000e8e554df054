#include "plugins/file_save/file_save_plugin.h"

#include "app/platform/atomic_file.h"
#include "app/platform/file_saver.h"
#include "app/platform/plugin_registrar.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <filesystem>

namespace orvanta {
namespace {

// A name that stays inside the downloads folder on every system: no folder
// part, nothing Windows forbids in a file name, and no trailing dot or blank,
// which Windows would drop and so write a different file.
bool isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c)) {
            return false;
        }
    }
    return true;
}

std::filesystem::path nativePath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString downloadsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath() + QStringLiteral("/Downloads");
    }
    return folder;
}

class DownloadsFileSaver final : public FileSaver {
public:
    ExistingFile existing(std::string_view fileName) override {
        const QString name =
            QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
        if (!isPlainFileName(name)) {
            return {};
        }
        QFile file(QDir(downloadsFolder()).filePath(name));
        if (!file.exists()) {
            return {};
        }
        ExistingFile found{true, std::nullopt};
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                found.content = bytes.toStdString();
            }
        }
        return found;
    }

    SavedFile save(std::span<const std::uint8_t> bytes, std::string_view fileName,
                   std::string_view) override {
        const QString name =
            QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
        if (!isPlainFileName(name)) {
            return {false, "The file name is not a plain file name"};
        }
        const QString folder = downloadsFolder();
        if (!QDir().mkpath(folder)) {
            return {false, "Cannot create the downloads folder " + folder.toStdString()};
        }
        const QString path = QDir(folder).filePath(name);
        // The new content goes to a file beside the old one and replaces it
        // only once it is on disk, so a crash leaves the old file whole. The
        // file is the user's to share, so it gets their usual permissions.
        const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!writeFileAtomically(nativePath(path), content, FileAccess::AsUserDefault)) {
            return {false, "Cannot write " + path.toStdString()};
        }
        return {true, path.toStdString()};
    }
};

} // namespace
} // namespace orvanta

void orvantaRegisterFileSavePlugin(orvanta::PluginRegistrar* registrar) {
    registrar->publish<orvanta::FileSaver>(std::make_shared<orvanta::DownloadsFileSaver>());
}
