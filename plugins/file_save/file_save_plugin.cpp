#include "plugins/file_save/file_save_plugin.h"

#include "app/platform/file_saver.h"
#include "app/platform/plugin_registrar.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace orvanta {
namespace {

bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(u'\0'));
}

class DownloadsFileSaver final : public FileSaver {
public:
    SavedFile save(std::span<const std::uint8_t> bytes, std::string_view fileName,
                   std::string_view) override {
        const QString name =
            QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
        if (!isPlainFileName(name)) {
            return {false, "The file name is not a plain file name"};
        }
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (folder.isEmpty()) {
            folder = QDir::homePath() + QStringLiteral("/Downloads");
        }
        if (!QDir().mkpath(folder)) {
            return {false, "Cannot create the downloads folder " + folder.toStdString()};
        }
        const QString path = QDir(folder).filePath(name);
        // QSaveFile writes beside the target and renames at commit, so a
        // failed write never leaves half a file.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return {false, file.errorString().toStdString()};
        }
        const auto* data = reinterpret_cast<const char*>(bytes.data());
        if (file.write(data, static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()) ||
            !file.commit()) {
            return {false, file.errorString().toStdString()};
        }
        return {true, path.toStdString()};
    }
};

} // namespace
} // namespace orvanta

void orvantaRegisterFileSavePlugin(orvanta::PluginRegistrar* registrar) {
    registrar->publish<orvanta::FileSaver>(std::make_shared<orvanta::DownloadsFileSaver>());
}
