#include "app/platform/qt_file_picker.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace orvanta {

QtFilePicker::QtFilePicker(QWidget* parent) : parent_(parent), lastFolder_(QDir::homePath()) {}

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
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            picked.bytes.emplace(bytes.begin(), bytes.end());
        }
    }
    return picked;
}

} // namespace orvanta
