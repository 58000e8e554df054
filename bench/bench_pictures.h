#pragma once

// Pictures for the benchmarks that show them: a PNG of the given size in a colour
// of its own, with its number drawn on it, as Base64 text.

#include "app/text/base64.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <string>
#include <string_view>

inline std::string numberedPicture(int seed, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 120, 230));
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(seed));
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return orvanta::base64Encode(
        std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
}
