/*
 * Checks how AppCard draws and lays out its content. Placed on a tinted page, the card paints a
 * white surface with rounded corners and nothing around it. Its padding sets where the content
 * sits. `setContent` destroys the previous content widget and takes ownership of the new one.
 */
#include "app/theme/app_theme.h"
#include "app/ui/app_card.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// The page gets its own window colour so that any pixel the card does not paint can be told apart
// from the card's white.
TEST(AppCardTest, WhiteRoundedFlatSurfaceOnThePage) {
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, toQColor(0xFFFFEEF6));
    page.setPalette(palette);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* card = new AppCard(new QLabel("Import questions"), QMargins(24, 24, 24, 24), &page);
    layout->addWidget(card);
    page.resize(400, 300);
    page.show();

    const QImage image = page.grab().toImage();
    const QRect r = card->geometry();
    const QColor white(Qt::white);
    const QColor background = toQColor(0xFFFFEEF6);
    // A point just inside the left edge, above the bottom corner, is white card surface.
    EXPECT_EQ(image.pixelColor(r.left() + 4, r.bottom() - 30), white);
    EXPECT_EQ(image.pixelColor(r.left(), r.center().y()), white);
    // The exact corner pixels show the page, because the corners are rounded.
    EXPECT_EQ(image.pixelColor(r.topLeft()), background);
    EXPECT_EQ(image.pixelColor(r.topRight()), background);
    // Flat: nothing is drawn around the card.
    EXPECT_EQ(image.pixelColor(r.left() - 2, r.center().y()), background);
    EXPECT_EQ(image.pixelColor(r.center().x(), r.bottom() + 2), background);
}

TEST(AppCardTest, PaddingPlacesTheContentAndNewContentReplacesTheOld) {
    AppCard card(new QLabel("first"), QMargins(24, 16, 24, 16));
    card.resize(300, 120);
    card.show();
    card.layout()->activate();
    // QPointer clears itself when its widget is destroyed, so it can show whether `setContent`
    // deleted the old label.
    QPointer<QWidget> first = card.content();
    EXPECT_EQ(first->geometry().topLeft(), QPoint(24, 16));
    // QRect's right() is inclusive: 300 wide minus 24 of right padding gives an edge at x = 275.
    EXPECT_EQ(first->geometry().right(), 300 - 24 - 1);

    auto* second = new QLabel("second");
    card.setContent(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(card.content(), second);
    EXPECT_EQ(second->parentWidget(), &card);

    card.setPadding(QMargins(8, 8, 8, 8));
    // Like any widget added to a visible layout, the new content shows on the next pass
    // of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->isVisible(); }));
    // Forces the layout to apply the new 8-pixel padding now, instead of on a later event, before
    // the geometry is read.
    card.layout()->activate();
    EXPECT_EQ(second->geometry().topLeft(), QPoint(8, 8));
}

} // namespace
} // namespace orvanta
