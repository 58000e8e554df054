#include "app/ui/fonts.h"
#include "app/ui/theme.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(Fonts, TheBuildShipsRobotoAndTheIconFont) {
    ASSERT_EQ(loadBundledFonts(QStringLiteral(ORVANTA_FONT_DIR)), 5);
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QString::fromUtf8(kTextFontFamily))) << "Roboto";
    EXPECT_TRUE(families.contains(QString::fromUtf8(kIconFontFamily))) << "icon font";

    // The icon font really holds the icons (this Debian version maps them from
    // U+F001 on; U+F1C0 is "delete").
    const QRawFont icons = QRawFont::fromFont(QFont(QString::fromUtf8(kIconFontFamily)));
    EXPECT_TRUE(icons.supportsCharacter(char32_t{0xF1C0}));
}

TEST(Fonts, AMissingFolderLoadsNothing) {
    EXPECT_EQ(loadBundledFonts(QDir::temp().filePath(QStringLiteral("no-such-orvanta-fonts"))), 0);
}

} // namespace
} // namespace orvanta
