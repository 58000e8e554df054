/*
 * Registers each .ttf and .otf file in name order with Qt's font database and counts those
 * accepted, since a negative id means refused.
 */
#include "app/ui/fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace orvanta {

int loadBundledFonts(const QString& folder) {
    int loaded = 0;
    const QDir dir(folder);
    const auto files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0) {
            ++loaded;
        }
    }
    return loaded;
}

} // namespace orvanta
