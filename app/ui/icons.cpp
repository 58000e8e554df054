/*
 * Builds icons from one glyph of the icon font. glyphIcon wraps an engine that holds the code
 * point and a palette role. The engine draws the glyph as text when asked, either onto a given
 * painter or into a new transparent pixmap.
 */
#include "app/ui/icons.h"

#include "app/ui/theme.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

namespace orvanta {
namespace {

class GlyphIconEngine final : public QIconEngine {
public:
    GlyphIconEngine(char16_t codePoint, QPalette::ColorRole role)
        : codePoint_(codePoint), role_(role) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QFont font(QString::fromLatin1(kIconFontFamily));
        // The glyph fills the rect's height, and its colour is read from the application palette
        // at each paint.
        font.setPixelSize(rect.height());
        QColor color = QApplication::palette().color(role_);
        // Disabled icons keep their colour but drop to 38% opacity.
        if (mode == QIcon::Disabled) {
            color.setAlphaF(0.38f);
        }
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(rect, Qt::AlignCenter, glyphText(codePoint_));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return result;
    }

    QIconEngine* clone() const override { return new GlyphIconEngine(codePoint_, role_); }

private:
    char16_t codePoint_;
    QPalette::ColorRole role_;
};

} // namespace

QIcon glyphIcon(char16_t codePoint, QPalette::ColorRole role) {
    return QIcon(new GlyphIconEngine(codePoint, role));
}

} // namespace orvanta
